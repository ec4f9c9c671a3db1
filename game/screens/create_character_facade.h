// Opens warrior selection, the first screen of the game.
#pragma once

#include "engine/core/layer.h"
#include "game/app/singleton.h"

class CreateCharacterFacade : public Singleton<CreateCharacterFacade> {
public:
    bool init() { return true; }
    // Builds the screen in a new scene; starts the engine with it at launch, replaces the scene afterwards.
    void openCreateCharacterScene();
    engine::Layer* getLayer() const { return layer_; }

private:
    engine::Layer* layer_ = nullptr;
};
