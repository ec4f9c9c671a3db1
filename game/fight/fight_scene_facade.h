// The way into the running fight: opens the fight scene, and answers what the battle rules and the actors ask
// of the fight above them (FightView: the fight layer, whose map node holds the soldiers, the warrior, the
// coins, pop-ups and effects; BossView: the general avatars and the lottery; TaskView: the daily tasks),
// handing each call to the overlay of this folder that shows it. It holds the layer and the warrior weakly
// and forgets both when the layer leaves the stage, so nothing reaches a finished fight. It installs itself
// as all three when it is made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/texture.h"
#include "game/data/singleton.h"
#include "game/rules/boss_view.h"
#include "game/rules/fight_view.h"
#include "game/rules/task_view.h"

class BaseRole;
class NPC;

class FightSceneFacade : public Singleton<FightSceneFacade>,
                         public FightView,
                         public BossView,
                         public TaskView {
  public:
    // Installs the facade as the fight's view, its generals' and its tasks'.
    bool init();
    ~FightSceneFacade() override;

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
    engine::Node* getFightScene() const override;
    // Forgets the fight layer, the warrior and the kept textures; called when the fight layer leaves the
    // stage.
    void clearFightScene();
    // Keeps the textures decoded ahead of the fight until it ends, so that a panel dropping unused textures
    // when it closes (the lottery, the settings) does not send them back to be decoded mid-fight.
    void keepTextures(std::vector<engine::TexturePtr> textures) { kept_ = std::move(textures); }

    // Adds a soldier to the fight's map node; nothing without a fight layer.
    void addNpcToScene(const std::shared_ptr<NPC>& npc) override;
    // The warrior of the running fight.
    void setRole(const std::shared_ptr<BaseRole>& role);
    BaseRole* getRole() const override;

    // The fight layer's effects; nothing without a fight layer.
    void showSkillHit(int skillId) override;
    void showAngerEffect(NPC* npc) override;

    // The coins and losses (MoneyLayerManager), the pop-ups (GainGoldFacade, GoldPotFacade), the chain
    // read-out (ComboManager) and the banners (NoticeManager).
    void showMoney(engine::Vec2 point, int amount) override;
    void createReduceMoney(int amount) override;
    void showLossAt(engine::Vec2 point, int amount) override;
    void showGainGold(int gold) override;
    void showGoldPot() override;
    void showCombo(int multiple) override;
    void showNotice(engine::Vec2 position, float delay, const std::string& background,
                    const std::string& font, const std::string& text, engine::Vec2 textOffset) override;

    // The general avatars (BossAvatarFacade) and the lottery (BossLotteryFacade).
    void setBossAvatar(int chapterStatus) override;
    void showBossAvatar(int soldierId, BossStatus status) override;
    void resetBossStatus() override;
    void pauseBossAvatars() override;
    void resumeBossAvatars() override;
    void openBossLottery() override;
    int getBossMultiple() const override;
    void setBossMultiple(int multiple) override;

    // The daily tasks (TaskFacade).
    void startTask() override;
    void cancelTaskTimers() override;
    void closeTask() override;
    void pauseTask() override;
    void resumeTask() override;
    void addFinishNum(int soldierId) override;

  private:
    std::weak_ptr<engine::Node> layer_;
    std::weak_ptr<engine::Node> mapNode_;
    std::weak_ptr<BaseRole> role_;
    std::vector<engine::TexturePtr> kept_;
};
