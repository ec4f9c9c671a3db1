// The general avatar strip.
#include "game/fight/boss_avatar_layer.h"

#include "game/fight/boss_avatar_facade.h"

// Checks that the facade still holds this strip, so an old one leaving late cannot wipe a newer
// one's registry.
void BossAvatarLayer::onExit() {
    engine::Layer::onExit();
    BossAvatarFacade* facade = BossAvatarFacade::getInstance();
    if (facade->getStrip() == this) facade->removeAll();
}
