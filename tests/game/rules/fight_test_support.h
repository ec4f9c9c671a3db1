// A headless fight for the battle-rule and fight-actor tests: the fixture tables and sprite sheets of
// tests/fixtures/battle (model 1 is every soldier, model 2 every warrior, with known frame counts), a fresh
// player record, a manual clock, a running scene with a fight layer and map node registered with the fight
// facade, the fight's overlays recorded (the fixture stands in for the fight's view, its generals and its
// tasks), steerable draws, and the fixture standing in for the tutorial's step counter.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/notification_center.h"
#include "engine/core/scene.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/services/audio.h"
#include "game/data/game_utils.h"
#include "game/data/notification_names.h"
#include "game/fight/fight_scene_facade.h"
#include "game/record/tutorial_state.h"
#include "game/record/user_data.h"
#include "game/rules/base_role.h"
#include "game/rules/boss_view.h"
#include "game/rules/fight_guide.h"
#include "game/rules/fight_manager.h"
#include "game/rules/fight_view.h"
#include "game/rules/npc.h"
#include "game/rules/npc_manager.h"
#include "game/rules/task_view.h"
#include "tests/game/data/data_test_support.h"

namespace battletest {

// Puts count frames of stem into the sprite-frame cache, named stem_0000.png onward.
inline void addFrames(const std::string& stem, int count) {
    static engine::TexturePtr texture =
        std::make_shared<engine::Texture>(4, 4, std::vector<uint8_t>(64, 255), "battle-test-frames");
    for (int i = 0; i < count; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, "%s_%04d.png", stem.c_str(), i);
        auto frame = engine::SpriteFrame::fromTexture(texture, name);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }
}

}  // namespace battletest

class FightTest : public ::testing::Test,
                  public FightView,
                  public BossView,
                  public TaskView,
                  public FightGuide,
                  public TutorialState {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        testsupport::useRoots(std::string(TESSARIND_SOURCE_DIR) + "/tests/fixtures/battle/", temp.path());
        clock = std::make_shared<engine::ManualClock>();
        engine::Clock::install(clock);
        audio = std::make_shared<engine::NullAudio>();
        engine::Audio::install(audio);
        director()->setDesignResolutionSize({1136, 640});
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->step(0);

        layer = engine::Layer::create();
        layer->setPosition(568, 320);
        map = engine::Node::create();
        layer->addChild(map);
        scene->addChild(layer);
        FightSceneFacade::getInstance()->setFightScene(layer, map);

        UserData::getInstance()->setCurrentSceneId(40001);
        UserData::getInstance()->setCurrentRoleId(20001);
        GameUtils::getInstance()->setDrawOverride([this](int n) { return draw(n); });
        installStandIns();
        for (const char* name :
             {notification::kUpdateMoney, notification::kUpdateIntegral, notification::kDebugInfo,
              notification::kSkillShake, notification::kUpdatePot}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this, name, [this, name](const std::string&) { ++posts[name]; });
        }
    }

    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        GameUtils::getInstance()->setDrawOverride({});
        director()->reset();
        FightView::uninstall(this);
        BossView::uninstall(this);
        TaskView::uninstall(this);
        FightGuide::uninstall(this);
        TutorialState::uninstall(this);
        engine::Clock::install(nullptr);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static FightManager* fight() { return FightManager::getInstance(); }
    static NPCManager* npcs() { return NPCManager::getInstance(); }
    static UserData* user() { return UserData::getInstance(); }
    static FightSceneFacade* facade() { return FightSceneFacade::getInstance(); }

    // Steps the director for the given game time in frames of dt.
    static void run(float seconds, float dt = kFrame) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) director()->step(dt);
    }

    // --- Draws ---------------------------------------------------------------------------------------
    // getRandom(n) answers the next queued value for n, else the fixed value for n, else 0.
    int draw(int n) {
        auto q = queued.find(n);
        if (q != queued.end() && !q->second.empty()) {
            int v = q->second.front();
            q->second.pop_front();
            return v;
        }
        auto f = fixed.find(n);
        return f != fixed.end() ? f->second : 0;
    }
    void queue(int n, std::initializer_list<int> values) { queued[n].insert(queued[n].end(), values); }
    // The die of getRandomFromFloat: 0 always succeeds, 10 succeeds only for p ≥ 1.
    void hitDie(int value) { fixed[11] = value; }

    // --- Actors --------------------------------------------------------------------------------------
    // The warrior of the fight at a map point (replacing an earlier one).
    BaseRole* makeRole(engine::Vec2 at = {0, -170}, int roleId = 20001) {
        if (role) role->removeFromParent();
        role = BaseRole::create(roleId);
        role->setPosition(at);
        map->addChild(role);
        FightSceneFacade::getInstance()->setRole(role);
        return role.get();
    }
    // A soldier on the field at a map point, held in place (its walk animation runs, it does not move).
    NPC* placeNpc(int id, engine::Vec2 at, RoleDirection direction = RoleDirection::left,
                  TroopsType group = TroopsType::ordinary) {
        npcs()->createTroopsNPC(id, 0, direction, 0, group);
        NPC* npc = npcs()->getAllNpc().back().get();
        npc->stopMove();
        npc->setPosition(at);
        return npc;
    }

    // --- Stand-ins ----------------------------------------------------------------------------------
    // The fixture answers for the fight's overlays and the tutorial: every overlay but the chain read-out is
    // recorded or silenced, the fight's layer and warrior stay the facade's, and the tutorial is the
    // fixture's flag and step counter.
    void installStandIns() {
        FightView::install(this);
        BossView::install(this);
        TaskView::install(this);
        FightGuide::install(this);
        TutorialState::install(this);
    }
    void note(std::string text) { calls.push_back(std::move(text)); }

    engine::Node* getFightScene() const override { return facade()->getFightScene(); }
    BaseRole* getRole() const override { return facade()->getRole(); }
    void addNpcToScene(const std::shared_ptr<NPC>& npc) override { facade()->addNpcToScene(npc); }
    void showCombo(int multiple) override { facade()->showCombo(multiple); }
    void showSkillHit(int id) override { note("showSkillHit:" + std::to_string(id)); }
    void showMoney(engine::Vec2, int amount) override { note("showMoney:" + std::to_string(amount)); }
    void createReduceMoney(int amount) override { note("createReduceMoney:" + std::to_string(amount)); }
    void showGainGold(int gold) override { note("showGainGold:" + std::to_string(gold)); }
    void showGoldPot() override { note("showGoldPot"); }
    void showNotice(engine::Vec2, float, const std::string&, const std::string&, const std::string& text,
                    engine::Vec2) override {
        note("showNotice:" + text);
    }

    void setBossAvatar(int status) override { note("setBossAvatar:" + std::to_string(status)); }
    void showBossAvatar(int id, BossStatus status) override {
        note("showBossAvatar:" + std::to_string(id) + ":" + std::to_string(static_cast<int>(status)));
    }
    void resetBossStatus() override { note("resetBossStatus"); }
    void openBossLottery() override { note("openBossLottery"); }
    int getBossMultiple() const override { return bossMultiple; }
    void setBossMultiple(int multiple) override {
        bossMultiple = multiple;
        note("setBossMultiple:" + std::to_string(multiple));
    }

    bool getIsGuiding() const override { return guiding; }
    void setIsGuiding(bool on) override {
        guiding = on;
        if (on) guideStep = GuideStep_begin;
    }
    GuideStep getCurrentStep() const override { return guideStep; }
    void goToNext() override { guideStep = static_cast<GuideStep>(guideStep + 1); }

    // How many recorded overlay calls start with prefix.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    bool called(const std::string& text) const {
        for (const auto& c : calls) {
            if (c == text) return true;
        }
        return false;
    }

    testsupport::TempDir temp;
    testsupport::LogCapture logs;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::NullAudio> audio;
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Layer> layer;
    engine::NodePtr map;
    std::shared_ptr<BaseRole> role;

    std::map<int, std::deque<int>> queued;
    std::map<int, int> fixed;
    std::vector<std::string> calls;
    std::map<std::string, int> posts;
    int bossMultiple = 1;
    bool guiding = false;
    GuideStep guideStep = GuideStep_begin;
};
