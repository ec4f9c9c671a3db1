// Entering and leaving full screen, and making the real X window match what SDL reports when nobody else
// did.
#include "full_screen.h"

#include <SDL_syswm.h>

#include "engine/core/log.h"

namespace {

// The real size of the window in the window system, where it can be asked (X11); false elsewhere.
bool nativeSize(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(TESSARIND_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attrs)) return false;
    w = attrs.width;
    h = attrs.height;
    return true;
#else
    (void)window, (void)w, (void)h;
    return false;
#endif
}

// Moves and sizes the X window over the display's bounds and raises it.
void coverDisplay(SDL_Window* window, const SDL_Rect& bounds) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(TESSARIND_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(display, info.info.x11.window);
    XSync(display, False);
#else
    (void)window, (void)bounds;
#endif
}

}  // namespace

FullScreen::FullScreen(SDL_Window* window, int windowedWidth, int windowedHeight)
    : window_(window),
      on_((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0),
      windowedWidth_(windowedWidth),
      windowedHeight_(windowedHeight) {
    if (!on_) SDL_GetWindowPosition(window, &windowedX_, &windowedY_);
    settle();
}

void FullScreen::set(bool on) {
    if (on == on_) return;
    if (on) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    }
    on_ = on;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    settle();
}

void FullScreen::settle() {
    int w = 0, h = 0, realW = 0, realH = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!nativeSize(window_, realW, realH)) return;
    if (on_) {
        SDL_Rect bounds;
        if ((realW == w && realH == h) ||
            SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0)
            return;
        ENGINE_LOG("Full screen was not carried out (the window is %dx%d); covering the display %dx%d", realW,
                   realH, bounds.w, bounds.h);
        coverDisplay(window_, bounds);
    } else if (realW != windowedWidth_ || realH != windowedHeight_ || w != windowedWidth_ ||
               h != windowedHeight_) {
        // Outside full screen SDL sizes the real window itself and then takes the size it got.
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
}
