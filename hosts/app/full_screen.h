// Full screen for the desktop window, also where no window manager carries the request out (a kiosk, plain
// X, a manager that ignores it): there SDL takes the window for as large as the display while the X window
// keeps its old size, so the picture drawn for the display shows only its lower-left corner. After each
// change the real window is compared with SDL's idea of it and made to match.
#pragma once

#include <SDL.h>

class FullScreen {
  public:
    // For a window SDL has already shown, in full screen when it was created so; windowed is the size it
    // has (in points) outside full screen.
    FullScreen(SDL_Window* window, int windowedWidth, int windowedHeight);

    // Enters or leaves full screen.
    void set(bool on);
    bool isOn() const { return on_; }

  private:
    // Makes the real window as large as SDL takes it to be, where it is not.
    void settle();

    SDL_Window* window_;
    bool on_;
    int windowedX_ = SDL_WINDOWPOS_CENTERED, windowedY_ = SDL_WINDOWPOS_CENTERED;
    int windowedWidth_, windowedHeight_;
};
