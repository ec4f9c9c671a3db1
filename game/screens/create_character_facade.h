// Opens warrior selection, the first screen of the game and the one battlefield selection's back button
// returns to.
#pragma once

#include <memory>

#include "game/data/singleton.h"
#include "game/screens/create_character.h"

class CreateCharacterFacade : public Singleton<CreateCharacterFacade> {
  public:
    bool init() {
        layer_.reset();
        return true;
    }
    // Builds the screen in a new scene; starts the engine with it at launch, replaces the scene afterwards.
    void openCreateCharacterScene();
    // The screen last opened while it exists, else null.
    CreateCharacter* getLayer() const { return layer_.lock().get(); }

  private:
    std::weak_ptr<CreateCharacter> layer_;
};
