// A headless tutorial fight: the fight stage of the fight tests with helpers to reach the HUD's widgets,
// drive the warrior to a screen point, press buttons with injected touches, step until the tutorial reaches a
// step, and read the player record's stored row.
#pragma once

#include <functional>
#include <string>

#include "game/data/joy_stick_command.h"
#include "game/data/notification_names.h"
#include "game/fight/fight_ui.h"
#include "game/guide/guide_manager.h"
#include "game/record/sql_manager.h"
#include "game/screens/screens_for_fight.h"
#include "tests/game/fight/fight_scene_test_support.h"
#include "tests/game/record/record_test_support.h"

class GuideTest : public FightSceneTest {
  protected:
    void SetUp() override {
        FightSceneTest::SetUp();
        // The script opens and closes the settings panel, as in the game.
        ScreensForFight::install();
    }

    static GuideManager* guide() { return GuideManager::getInstance(); }

    // The tutorial battlefield opened the way battlefield selection's "进入" does.
    FightScene* openTutorial() {
        guide()->setIsGuiding(true);
        return open(user()->getCurrentMoney());
    }

    static FightUI* hud() {
        for (const auto& child : scene()->getChildren()) {
            if (auto* ui = dynamic_cast<FightUI*>(child.get())) return ui;
        }
        return nullptr;
    }

    // Steps frames until the tutorial reaches the step, for at most the given game time, then one frame more
    // so the HUD has shown the step.
    static bool runUntilStep(GuideStep step, float seconds = 60) {
        const bool reached = runUntil([step] { return guide()->getCurrentStep() >= step; }, seconds);
        director()->step(kFrame);
        return reached;
    }
    static bool runUntil(const std::function<bool()>& done, float seconds) {
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames && !done(); ++i) director()->step(kFrame);
        return done();
    }

    // A press held for a few frames, as a finger does.
    static void press(const engine::Node* node) {
        const engine::Vec2 p = centreOf(node);
        director()->getTouchDispatcher()->touchBegan(0, p);
        run(0.1f);
        director()->getTouchDispatcher()->touchEnded(0, p);
        director()->step(kFrame);
    }

    // Walks the warrior with the joystick's states toward a window point until the step moves on.
    static bool walkWarriorTo(engine::Vec2 target, GuideStep untilStep) {
        BaseRole* role = FightSceneFacade::getInstance()->getRole();
        for (int i = 0; i < 60 * 20 && guide()->getCurrentStep() < untilStep; ++i) {
            const engine::Vec2 at = role->getParent()->convertToWorldSpace(role->getPosition());
            const float dx = target.x - at.x, dy = target.y - at.y;
            using C = JoyStickCommand;
            C command;
            if (dx > 4)
                command = dy > 4 ? C::rightUp : dy < -4 ? C::rightDown : C::right;
            else if (dx < -4)
                command = dy > 4 ? C::leftUp : dy < -4 ? C::leftDown : C::left;
            else
                command = dy > 0 ? C::up : C::down;
            engine::NotificationCenter::getInstance()->post(notification::kJoyStickStatus,
                                                            joyStickStateName(command));
            director()->step(kFrame);
        }
        engine::NotificationCenter::getInstance()->post(notification::kJoyStickStatus,
                                                        joyStickStateName(JoyStickCommand::none));
        return guide()->getCurrentStep() >= untilStep;
    }

    // Kills every soldier on the field that the filter picks.
    static void killWhere(const std::function<bool(NPC*)>& pick) {
        const std::vector<NPCPtr> all = npcs()->getAllNpc();
        for (const NPCPtr& npc : all) {
            if (!npc->getNpcIsDead() && pick(npc.get())) npc->playHurt(true);
        }
    }

    // The stored row of the player record, every column.
    static std::string storedRow() {
        return testsupport::sqliteCli(SQLManager::getInstance()->databasePath(), "SELECT * FROM roleTable");
    }
};
