# The end-to-end tests run the real program on a private X display and read its window back through Xlib;
# they read its pictures with SDL_image and the player record with the SQLite API.
find_package(X11 REQUIRED)
target_link_libraries(${name} PRIVATE X11::X11 PkgConfig::SDL2 PkgConfig::SQLITE3)
add_dependencies(${name} tessarind assets)
# They time real mouse moves against the program's real clock, so they run alone rather than beside a full
# parallel test run that would starve the program of frames.
set(run_serial TRUE)
# Each test starts the real program in a process of its own and shares nothing in this one; they are not run
# whole a second time.
set(run_whole FALSE)
