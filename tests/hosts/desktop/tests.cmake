# The window tests run the real program on a private X display, which they reach through Xlib.
find_package(X11 REQUIRED)
target_link_libraries(${name} PRIVATE X11::X11)
