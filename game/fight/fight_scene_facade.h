// The way into the running fight: opens the fight scene, and lets the battle rules and the actors reach the
// fight layer (whose map node holds the soldiers), the player's warrior, and the fight's overlays through the
// hooks. It holds the layer and the warrior weakly and forgets both when the layer leaves the stage, so
// nothing reaches a finished fight. Its set-up installs the fight layer, the warrior and the fight overlays
// of this folder into the rules' hooks.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/texture.h"
#include "game/data/singleton.h"
#include "game/rules/fight_scene_hooks.h"

class BaseRole;
class NPC;

class FightSceneFacade : public Singleton<FightSceneFacade> {
  public:
    // Installs the avatar, lottery, pop-up, coin, task, banner and fight-layer hooks.
    bool init();

    // A new scene holding a new fight layer replaces the running one (or starts the engine with it).
    void openFightScene();
    // Opens the fight on battlefield sceneId with warrior roleId (0: the current warrior, else the first free
    // one), as if both had been picked on the selection screens, without the loading screen. False, with a
    // log line, when either id is not in the tables.
    bool openFightDirect(int sceneId, int roleId);
    // Picks battlefield sceneId and warrior roleId (as openFightDirect reads them) in the record, so that the
    // loading screen opens that fight. False, with a log line, when either id is not in the tables.
    bool chooseFight(int sceneId, int roleId);

    // Registers the fight layer and the node soldiers and effects are added to (the layer itself when null).
    void setFightScene(const std::shared_ptr<engine::Node>& layer,
                       const std::shared_ptr<engine::Node>& mapNode = {});
    // The fight layer, or null outside a fight.
    engine::Node* getFightScene() const;
    // Forgets the fight layer, the warrior and the kept textures; called when the fight layer leaves the
    // stage.
    void clearFightScene();
    // Keeps the textures decoded ahead of the fight until it ends, so that a panel dropping unused textures
    // when it closes (the lottery, the settings) does not send them back to be decoded mid-fight.
    void keepTextures(std::vector<engine::TexturePtr> textures) { kept_ = std::move(textures); }

    // Adds a soldier to the fight's map node; nothing without a fight layer.
    void addNpcToScene(const std::shared_ptr<NPC>& npc);
    // The warrior of the running fight.
    void setRole(const std::shared_ptr<BaseRole>& role);
    BaseRole* getRole() const;

    // Forwarded to the fight layer through the hooks.
    void showAngerEffect(NPC* npc);

    // The calls the rules make into the fight; asking through the facade makes sure its overlays are
    // installed.
    FightSceneHooks& getHooks() { return *FightSceneHooks::getInstance(); }

  private:
    void installHooks();

    std::weak_ptr<engine::Node> layer_;
    std::weak_ptr<engine::Node> mapNode_;
    std::weak_ptr<BaseRole> role_;
    std::vector<engine::TexturePtr> kept_;
};
