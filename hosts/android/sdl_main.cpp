// The entry SDL's Android activity starts on its own thread once the surface exists: the whole game, through
// the same entry the desktop program runs.
#include <SDL.h>

#include "hosts/app/game_main.h"

extern "C" int SDL_main(int argc, char* argv[]) {
    // SDL's activity starts this itself, without the platform main SDL_Init otherwise expects.
    SDL_SetMainReady();
    return gameMain(argc, argv);
}
