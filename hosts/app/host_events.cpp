// HostEvents: the window's and the application's states folded into one background state.
#include "host_events.h"

HostEvents::Change HostEvents::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    unfocused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    unfocused_ = false;
                    break;
                default:
                    return Change::None;
            }
            break;
        // The drawing stops as soon as the system announces the pause: the surface may be gone once it is
        // done.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            paused_ = true;
            break;
        // Only once the application is back is there a surface to draw on again.
        case SDL_APP_DIDENTERFOREGROUND:
            paused_ = false;
            break;
        default:
            return Change::None;
    }
    const bool away = hidden_ || minimised_ || unfocused_ || paused_;
    if (away == background_) return Change::None;
    background_ = away;
    return away ? Change::ToBackground : Change::ToForeground;
}

bool HostEvents::endsTheGame(const SDL_Event& e) {
    return e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING;
}

bool HostEvents::asksForPicture(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}
