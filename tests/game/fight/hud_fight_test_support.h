// The fight fixture of the HUD tests: the real fight on the baked assets with its HUD, the commands the
// joystick layer posts (one list entry per frame, read back from the posted state names), keyboard events as
// the desktop host delivers them, window taps, and the tutorial step set directly.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/input_listener.h"
#include "game/data/joy_stick_command.h"
#include "game/data/notification_names.h"
#include "game/fight/fight_scene_facade.h"
#include "game/fight/fight_ui.h"
#include "game/record/tutorial_state.h"
#include "game/record/user_data.h"
#include "game/rules/fight_guide.h"
#include "tests/game/fight/fight_scene_test_support.h"

class HudFightTest : public FightSceneTest {
  protected:
    void SetUp() override {
        FightSceneTest::SetUp();
        engine::NotificationCenter::getInstance()->addObserver(
            &states, notification::kJoyStickStatus, [this](const std::string& name) {
                const std::optional<JoyStickCommand> command = joyStickCommandOf(name);
                if (command) {
                    states.push_back(*command);
                } else {
                    ADD_FAILURE() << "posted state \"" << name << "\" is no joystick command";
                }
            });
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(&states);
        FightSceneTest::TearDown();
        TutorialState::uninstall(&guide);
        FightGuide::uninstall(&guide);
    }

    // Opens the fight and returns its HUD.
    FightUI* openHud(int gold = 1000, int battlefield = kBattlefield) {
        open(gold, battlefield);
        FightUI* found = hud();
        EXPECT_NE(found, nullptr);
        return found;
    }
    static FightUI* hud() {
        FightScene* layer = scene();
        if (!layer) return nullptr;
        for (const auto& child : layer->getChildren()) {
            if (auto* ui = dynamic_cast<FightUI*>(child.get())) return ui;
        }
        return nullptr;
    }
    static JoyStickLayer* controls() { return hud()->getJoyStickLayer(); }

    // The window point of a node's position (the centre of the centred widgets).
    static engine::Vec2 windowPoint(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // The window point of the stick's centre plus an offset.
    static engine::Vec2 stickPoint(engine::Vec2 offset = {}) {
        return controls()->getJoystick()->convertToWorldSpace(offset);
    }

    // A key or pad event as the desktop host delivers it.
    static void key(engine::Key k, bool down) {
        engine::InputEvent ev;
        ev.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        ev.key = k;
        director()->getInputDispatcher()->dispatch(ev);
    }
    static void padAxis(int axis, float value) {
        engine::InputEvent ev;
        ev.type = engine::InputEvent::Type::PadAxis;
        ev.axis = axis;
        ev.value = value;
        director()->getInputDispatcher()->dispatch(ev);
    }

    // Runs the tutorial at a step (the tutorial's state is read, not played).
    void guideAt(GuideStep step) {
        guide.step = step;
        TutorialState::install(&guide);
        FightGuide::install(&guide);
    }
    // The tutorial no longer runs (its step stays as it was).
    static void guideOff() { TutorialState::install(nullptr); }

    // The commands posted by the frames stepped since the last call.
    std::vector<JoyStickCommand> takeStates() {
        std::vector<JoyStickCommand> taken;
        taken.swap(states);
        return taken;
    }
    // One frame, then the commands it posted.
    std::vector<JoyStickCommand> frame() {
        states.clear();
        director()->step(kFrame);
        return takeStates();
    }

    std::vector<JoyStickCommand> states;

    // A tutorial that runs and stands at one step; advancing and registering points do nothing.
    struct SteadyGuide : TutorialState, FightGuide {
        bool getIsGuiding() const override { return true; }
        GuideStep getCurrentStep() const override { return step; }
        GuideStep step = GuideStep_begin;
    };
    SteadyGuide guide;
};

// Failures name a command by its state name.
inline void PrintTo(JoyStickCommand command, std::ostream* out) {
    *out << joyStickStateName(command);
}
