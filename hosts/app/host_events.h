// What the frame loop's SDL events mean to the host: when the game goes to the background and comes back
// (on the desktop the window hidden, minimised or without focus; on a phone the application paused by the
// system, as SDL's application events say) and which events end the game. Esc and a phone's back key reach
// the game as the Escape key, which closes the panel on top or asks the exit question.
#pragma once

#include <SDL.h>

class HostEvents {
  public:
    enum class Change { None, ToBackground, ToForeground };

    // Notes one event; says whether the game has just gone to the background or come back.
    Change handle(const SDL_Event& e);
    bool inBackground() const { return background_; }
    // In the background only for want of focus: the window still shows, and should say the game is paused.
    bool onlyUnfocused() const { return background_ && !hidden_ && !minimised_ && !paused_; }

    // The window was closed, or the system is ending the application.
    static bool endsTheGame(const SDL_Event& e);
    // The window system wants the window's picture again (uncovered or resized).
    static bool asksForPicture(const SDL_Event& e);

  private:
    bool hidden_ = false;
    bool minimised_ = false;
    bool unfocused_ = false;
    bool paused_ = false;  // between the application's entering the background and its coming back
    bool background_ = false;
};
