# The window tests run the real program on a private X display, which they reach through Xlib; they read its
# pictures with SDL_image, its JSON figures with nlohmann/json and its record with the SQLite API.
find_package(X11 REQUIRED)
target_link_libraries(${name} PRIVATE X11::X11 PkgConfig::SDL2 nlohmann_json::nlohmann_json PkgConfig::SQLITE3)
