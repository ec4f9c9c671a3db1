// A headless fight on the baked assets and the real tables: a fresh player record in a temporary directory, a
// manual clock, the null audio and renderer backends, steerable random draws, and the fight opened through
// its facade as the command line does. Touches go through the director's dispatcher and the warrior is driven
// with the joystick layer's notification.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/notification_center.h"
#include "engine/core/scene.h"
#include "engine/render/null_renderer.h"
#include "engine/resources/texture_cache.h"
#include "engine/services/audio.h"
#include "engine/widgets/bitmap_font.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/data/joy_stick_command.h"
#include "game/data/notification_names.h"
#include "game/fight/fight_scene.h"
#include "game/fight/fight_scene_facade.h"
#include "game/record/user_data.h"
#include "game/rules/base_role.h"
#include "game/rules/fight_manager.h"
#include "game/rules/npc.h"
#include "game/rules/npc_manager.h"
#include "tests/game/data/data_test_support.h"

class FightSceneTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr int kBattlefield = 40001;
    static constexpr int kWarrior = 20001;

    void SetUp() override {
        testsupport::useRoots(std::string(TESSARIND_ASSETS_DIR) + "/", temp.path());
        clock = std::make_shared<engine::ManualClock>();
        engine::Clock::install(clock);
        audio = std::make_shared<engine::NullAudio>();
        engine::Audio::install(audio);
        director()->setDesignResolutionSize({1136, 640});
        director()->setRenderer(&renderer);
        GameUtils::getInstance()->setDrawOverride([this](int n) { return draw(n); });
        for (const char* name : {notification::kUpdateMoney, notification::kUpdatePot,
                                 notification::kUpdateTask, notification::kUpdateIntegral}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this, name, [this, name](const std::string&) { ++posts[name]; });
        }
    }

    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        director()->reset();
        director()->setRenderer(nullptr);
        GameUtils::getInstance()->setDrawOverride({});
        engine::Audio::install(nullptr);
        engine::Clock::install(nullptr);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static FightManager* fight() { return FightManager::getInstance(); }
    static NPCManager* npcs() { return NPCManager::getInstance(); }
    static UserData* user() { return UserData::getInstance(); }

    // Opens the fight on the battlefield with the given gold and puts it on stage.
    FightScene* open(int gold = 1000, int battlefield = kBattlefield) {
        user()->setCurrentMoney(gold);
        // The loading screen has every bitmap font's pages decoded before a fight starts; so does this, or a
        // label of a font first used mid-fight (a level-up's or a blow's amount) would draw nothing until
        // its page happened to arrive.
        for (const char* font : assets::kFonts) engine::BitmapFont::fromFile(font);
        EXPECT_TRUE(FightSceneFacade::getInstance()->openFightDirect(battlefield, kWarrior));
        // The pages of the fight's bitmap fonts arrive from the texture loader with this step.
        engine::TextureCache::getInstance()->waitForLoads();
        director()->step(0);
        return scene();
    }
    static FightScene* scene() {
        return dynamic_cast<FightScene*>(FightSceneFacade::getInstance()->getFightScene());
    }

    // Steps the director for the given game time in frames.
    static void run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) director()->step(kFrame);
    }
    // Holds a joystick command for the given time, as the joystick layer posts it every frame.
    static void hold(JoyStickCommand command, float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            engine::NotificationCenter::getInstance()->post(notification::kJoyStickStatus,
                                                            joyStickStateName(command));
            director()->step(kFrame);
        }
    }
    // A tap (down and up) at a window point.
    static void tap(engine::Vec2 p) {
        director()->getTouchDispatcher()->touchBegan(0, p);
        director()->getTouchDispatcher()->touchEnded(0, p);
    }
    // The window point of a node's centre.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Empties the field of the opening wave.
    static void clearField() {
        for (const NPCPtr& npc : npcs()->getAllNpc()) npc->removeFromParent();
        npcs()->removeAllNpc();
    }
    // A soldier held still at a map point.
    static NPC* placeNpc(int id, engine::Vec2 at, RoleDirection direction = RoleDirection::left) {
        npcs()->createTroopsNPC(id, 0, direction, 0, TroopsType::ordinary);
        NPC* npc = npcs()->getAllNpc().back().get();
        npc->stopMove();
        npc->setPosition(at);
        return npc;
    }

    // The running scene's children of type T, in drawing order.
    template <typename T>
    static std::vector<T*> overlays() {
        std::vector<T*> found;
        for (const auto& child : director()->getRunningScene()->sortedChildren()) {
            if (auto* t = dynamic_cast<T*>(child.get())) found.push_back(t);
        }
        return found;
    }

    // getRandom(n) answers the next queued value for n, else the fixed value for n, else 0.
    int draw(int n) {
        auto q = queued.find(n);
        if (q != queued.end() && !q->second.empty()) {
            const int v = q->second.front();
            q->second.pop_front();
            return v;
        }
        auto f = fixed.find(n);
        return f != fixed.end() ? f->second : 0;
    }
    void queue(int n, std::initializer_list<int> values) { queued[n].insert(queued[n].end(), values); }

    testsupport::TempDir temp;
    testsupport::LogCapture logs;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::NullAudio> audio;
    engine::NullRenderer renderer;
    std::map<int, std::deque<int>> queued;
    std::map<int, int> fixed;
    std::map<std::string, int> posts;
};
