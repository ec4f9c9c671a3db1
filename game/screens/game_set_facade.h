// Opens and closes the settings panel. Opening it pauses a running fight; closing it resumes the fight.
#pragma once

#include <memory>

#include "game/data/singleton.h"

class GameSet;

class GameSetFacade : public Singleton<GameSetFacade> {
  public:
    // Holds no panel.
    bool init();

    // A new panel on the running scene's panel layer (inFight: with the encyclopedia button); pauses the
    // fight.
    void openGameSet(bool inFight);
    // Removes and forgets the held panel and resumes the fight it paused; nothing when no panel is held (the
    // fight may stand paused under another overlay).
    void closeGameSet();
    GameSet* getGameSet() const { return gameSet_.get(); }

  private:
    friend class Singleton<GameSetFacade>;
    GameSetFacade() = default;
    std::shared_ptr<GameSet> gameSet_;
};
