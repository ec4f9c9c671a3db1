// Turns SDL input events into the engine's: the left mouse button into touch 0 and fingers into touches
// 1, 2, … (through Director::windowToDesign and the TouchDispatcher), keys by scancode and game-controller
// stick and buttons into InputDispatcher events. Window coordinates are in points.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/core/geometry.h"
#include "engine/core/input_listener.h"
#include "engine/core/touch_dispatcher.h"

class SdlInput {
  public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Handles one event of a window of the given size; other events are ignored.
    void handle(const SDL_Event& event, engine::Size windowPoints);
    // Cancels every touch still down (the window lost focus, so their ends may never arrive).
    void cancelTouches();

    static engine::Key keyFor(SDL_Scancode code);
    static engine::PadButton buttonFor(int controllerButton);

  private:
    struct Finger {
        int id;
        engine::Vec2 at;  // design coordinates of the last event
    };
    void touch(engine::TouchDispatcher::Phase phase, int id, engine::Vec2 design);

    bool mouseDown_ = false;
    engine::Vec2 mouseAt_;
    std::map<SDL_FingerID, Finger> fingers_;
    int nextFingerId_ = 1;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};
