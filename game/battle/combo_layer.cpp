// The combo counter's layer.
#include "game/battle/combo_layer.h"

#include "game/app/game_utils.h"
#include "game/battle/combo_manager.h"

void ComboLayer::onEnter() {
    engine::Layer::onEnter();
    setPosition(GameUtils::getInstance()->getNodeCenterPosition(this));
}

void ComboLayer::onExit() {
    ComboManager::getInstance()->removeLayer();
    engine::Layer::onExit();
}
