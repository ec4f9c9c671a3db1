// The way into the running fight from the battle rules and the actors: the fight layer (whose map node holds
// the soldiers), the player's warrior, and the hooks into the fight's overlays. It holds the layer and the
// warrior weakly and forgets both when the layer leaves the stage, so nothing reaches a finished fight.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "game/app/singleton.h"
#include "game/battle/fight_scene_hooks.h"

class BaseRole;
class NPC;

class FightSceneFacade : public Singleton<FightSceneFacade> {
public:
    bool init() { return true; }

    // Registers the fight layer and the node soldiers and effects are added to (the layer itself when null).
    void setFightScene(const std::shared_ptr<engine::Node>& layer, const std::shared_ptr<engine::Node>& mapNode = {});
    // The fight layer, or null outside a fight.
    engine::Node* getFightScene() const;
    // Forgets the fight layer and the warrior; called when the fight layer leaves the stage.
    void clearFightScene();

    // Adds a soldier to the fight's map node; nothing without a fight layer.
    void addNpcToScene(const std::shared_ptr<NPC>& npc);
    // The warrior of the running fight.
    void setRole(const std::shared_ptr<BaseRole>& role);
    BaseRole* getRole() const;

    // Forwarded to the fight layer through the hooks.
    void showSkillHit(int skillId);
    void showAngerEffect(NPC* npc);

    // The calls into the fight's overlays; screens install their functions here.
    FightSceneHooks& getHooks() { return hooks_; }

private:
    std::weak_ptr<engine::Node> layer_;
    std::weak_ptr<engine::Node> mapNode_;
    std::weak_ptr<BaseRole> role_;
    FightSceneHooks hooks_;
};
