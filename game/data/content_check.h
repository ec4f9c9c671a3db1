// ContentCheck: a look over the tables at start for values the game cannot play with (a bowl that cannot be
// filled, a strike that takes no time, a battlefield without tasks or with a bad task time, probabilities
// that do not add up). Each bad value gets one log line naming its table, record and field; the game plays
// on, with the fallbacks the rules have for such values.
#pragma once

class ContentCheck {
  public:
    // Checks every table and logs each bad value; returns how many there were.
    static int run();
};
