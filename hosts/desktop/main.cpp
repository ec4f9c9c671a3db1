// The desktop program: a launcher over the game's one entry, the same one the Android library runs.
#include "hosts/app/game_main.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The image loaders' large buffers (files read, pixels decoded) live briefly on worker threads.
    // Per-thread heaps, and large blocks taken from a heap once the allocator raises its own threshold, kept
    // that memory resident after it was freed (about 30 MB of the peak); one heap and large blocks always
    // mapped apart give it back when freed.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    return gameMain(argc, argv);
}
