// The notice of a game that may not start (another game holds its data directory), shown in the game's own
// window with the game's box and face, so that it reads in the game's language whatever fonts the desktop's
// own message boxes have. Nothing of the game is started for it: no tables, no record.
#pragma once

#include <string>

// Makes a scene of the notice the one the director runs; its button, titled buttonTitle, ends the main loop.
void openRefusalNotice(const std::string& text, const std::string& buttonTitle);
