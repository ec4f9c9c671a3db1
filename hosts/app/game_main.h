// The game's one entry for every host: the desktop program's main calls it, and the Android library exports
// it as SDL_main, which SDL's activity starts on its own thread once the surface exists.
#pragma once

// Parses the options, sets up the log, files and settings, runs the windowed or the headless loop until the
// game ends, closes the record and returns the exit code.
int gameMain(int argc, char** argv);
