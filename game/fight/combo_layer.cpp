// The combo counter's layer.
#include "game/fight/combo_layer.h"

#include "game/data/game_utils.h"
#include "game/fight/combo_manager.h"

// Centres the layer on entering; on leaving, clears the combo manager's state before the base
// class finishes the exit.
void ComboLayer::onEnter() {
    engine::Layer::onEnter();
    setPosition(GameUtils::getInstance()->getNodeCenterPosition(this));
}

void ComboLayer::onExit() {
    ComboManager::getInstance()->removeLayer();
    engine::Layer::onExit();
}
