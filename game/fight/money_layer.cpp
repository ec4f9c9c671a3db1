// The fight's coin layer.
#include "game/fight/money_layer.h"

#include "game/fight/money_layer_manager.h"

// Resets the manager only if it still holds this layer, so a newer one stays known.
void MoneyLayer::onExit() {
    engine::Layer::onExit();
    MoneyLayerManager* manager = MoneyLayerManager::getInstance();
    if (manager->getLayer() == this) manager->removeLayer();
    removeAllChildren();
}
