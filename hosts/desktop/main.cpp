// The desktop program: a launcher over the game's one entry, the same one the Android library runs.
#include "hosts/app/game_main.h"

int main(int argc, char** argv) {
    return gameMain(argc, argv);
}
