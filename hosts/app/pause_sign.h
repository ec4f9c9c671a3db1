// What an unfocused desktop window shows: the game stands still while its window has no focus, and without a
// sign its last frame would look like a hang. The last frame, dimmed, with "游戏已暂停" and how to go on; the
// focus coming back resumes the game and the next frame draws over the sign.
#pragma once

#include <SDL.h>

#include "engine/backends/sdl/sdl_renderer.h"

class PauseSign {
  public:
    // Draws the running scene with the sign over it and presents the picture.
    static void show(engine::SdlRenderer& backend, SDL_Renderer* renderer);

    static constexpr const char* kTitle = "游戏已暂停";
    static constexpr const char* kHint = "回到游戏窗口即可继续";
};
