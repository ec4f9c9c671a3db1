// What the desktop knows the game's window by: its title, its class (the desktop entry's StartupWMClass and
// the Wayland application id, so the desktop groups the window with its menu entry) and its icon, the same
// picture the menu entry shows.
#pragma once

struct SDL_Window;

inline constexpr const char* kWindowTitle = "Tessarind";
inline constexpr const char* kWindowClass = "com.korvane.tessarind";
// The baked icon the window carries, under the resource root.
inline constexpr const char* kWindowIconAsset = "icon/tessarind_128.png";

// Names the window class for SDL's X11 and Wayland drivers; call before SDL_Init. A class already set in
// the environment stays.
void setWindowClass();
// Sets the window's icon from the baked assets; logs and keeps the default when it cannot be read.
void setWindowIcon(SDL_Window* window);
