// The fight layer, the warrior and the overlay hooks of the running fight.
#include "game/fight/fight_scene_facade.h"

#include "game/actors/base_role.h"
#include "game/actors/npc.h"

void FightSceneFacade::setFightScene(const std::shared_ptr<engine::Node>& layer,
                                     const std::shared_ptr<engine::Node>& mapNode) {
    layer_ = layer;
    mapNode_ = mapNode ? mapNode : layer;
}

engine::Node* FightSceneFacade::getFightScene() const { return layer_.lock().get(); }

void FightSceneFacade::clearFightScene() {
    layer_.reset();
    mapNode_.reset();
    role_.reset();
}

void FightSceneFacade::addNpcToScene(const std::shared_ptr<NPC>& npc) {
    if (!npc || layer_.expired()) return;
    if (auto map = mapNode_.lock()) map->addChild(npc);
}

void FightSceneFacade::setRole(const std::shared_ptr<BaseRole>& role) { role_ = role; }

BaseRole* FightSceneFacade::getRole() const { return role_.lock().get(); }

void FightSceneFacade::showSkillHit(int skillId) { FightSceneHooks::call(hooks_.showSkillHit, skillId); }

void FightSceneFacade::showAngerEffect(NPC* npc) {
    if (layer_.expired()) return;
    FightSceneHooks::call(hooks_.showAngerEffect, npc);
}
