// Warrior selection's facade.
#include "game/screens/create_character_facade.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"

void CreateCharacterFacade::openCreateCharacterScene() {
    auto scene = engine::Scene::create();
    auto layer = CreateCharacter::create();
    layer_ = layer;
    if (layer) scene->addChild(layer);
    engine::Director* director = engine::Director::getInstance();
    if (!director->hasScene()) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
}
