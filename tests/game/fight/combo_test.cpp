// The combo counter's runs and its 0.8-second window, and the payout statistics read-out.
#include <gtest/gtest.h>

#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/label.h"
#include "game/fight/combo_manager.h"
#include "game/fight/debug_info_ui.h"
#include "game/ui/scene_manager.h"
#include "tests/game/rules/fight_test_support.h"

namespace {

using ComboTest = FightTest;

// The label shows the length of the run and, in brackets, the multiple passed in. Half a second
// between strokes keeps the run going, while the full second before the last one is past the
// window, so that stroke starts again at 1.
TEST_F(ComboTest, RunsLastWhileCountedStrokesComeWithinTheWindow) {
    struct Stroke {
        float after;  // seconds since the previous stroke
        int multiple;
        const char* text;
    };
    const Stroke strokes[] = {
        {0, 1, "1 combo(1)"}, {0.5f, 2, "2 combo(2)"}, {0.5f, 3, "3 combo(3)"}, {1.0f, 1, "1 combo(1)"}};
    ComboManager* combo = ComboManager::getInstance();
    for (const Stroke& s : strokes) {
        run(s.after);
        combo->showCombo(s.multiple);
        ASSERT_NE(combo->getLabel(), nullptr);
        EXPECT_EQ(combo->getLabel()->getString(), s.text);
        EXPECT_EQ(combo->getLabel()->getOpacity(), 255);
    }
    // The window is measured from the last stroke: 0.75 seconds is still inside it, and another
    // 0.1 makes 0.85, which ends the run.
    run(0.75f);
    EXPECT_EQ(combo->getCount(), 1) << "still inside the window";
    run(0.1f);
    EXPECT_EQ(combo->getCount(), 0);
    EXPECT_EQ(combo->getLabel()->getOpacity(), 0) << "the label stays, faded out";
}

TEST_F(ComboTest, LayerSitsInThePopupLayerAndGoesWithItsScene) {
    ComboManager* combo = ComboManager::getInstance();
    combo->showCombo(1);
    // The label is the only way in: its parent is the counter's layer, and that layer hangs
    // directly in the scene.
    engine::Node* comboLayer = combo->getLabel()->getParent();
    ASSERT_NE(comboLayer, nullptr);
    EXPECT_EQ(comboLayer->getParent(), scene.get());
    EXPECT_EQ(comboLayer->getZOrder(), SceneManager::getZOrderByType(Child_popup));
    EXPECT_EQ(comboLayer->getPosition(), engine::Vec2(568, 320));
    EXPECT_EQ(combo->getLabel()->getPosition(), engine::Vec2(568 - 240, 140));

    auto next = engine::Scene::create();
    // The layer goes with the old scene, and the manager must then drop both its label and its
    // count. The next stroke builds a new layer in the new scene and starts at 1, even though the
    // window has not run out.
    director()->replaceScene(next);
    run(kFrame);
    EXPECT_EQ(combo->getLabel(), nullptr);
    EXPECT_EQ(combo->getCount(), 0);
    combo->showCombo(2);
    EXPECT_EQ(combo->getLabel()->getParent()->getParent(), next.get());
    EXPECT_EQ(combo->getLabel()->getString(), "1 combo(2)");
}

TEST_F(ComboTest, StrokesCountOnlyWhenTheyReachASoldier) {
    makeRole();
    fight()->enterFight();
    // Clears the soldiers that came with the fight, so only the one placed below can be hit. They
    // leave the stage first, while the manager's list still leads to them.
    for (const NPCPtr& npc : npcs()->getAllNpc()) npc->removeFromParent();
    npcs()->removeAllNpc();
    ComboManager* combo = ComboManager::getInstance();

    fight()->roleAttack_new(1);
    EXPECT_EQ(combo->getCount(), 0) << "nobody under the stroke";
    placeNpc(10001, {60, -170});
    hitDie(10);  // a miss: nobody dies, the stroke still counts
    fight()->roleAttack_new(1);
    EXPECT_EQ(combo->getCount(), 1);
}

class DebugInfoTest : public FightTest {
  protected:
    void SetUp() override {
        FightTest::SetUp();
        makeRole();
        fight()->enterFight();  // an eating cycle
        for (const NPCPtr& npc : npcs()->getAllNpc()) npc->removeFromParent();
        npcs()->removeAllNpc();
        readout = DebugInfoUI::create();
        scene->addChild(readout);
    }
    // Shared ownership keeps the read-out alive after it is taken off the scene, so a test can put
    // the same object back.
    std::shared_ptr<DebugInfoUI> readout;
};

// The field is empty here, yet all three strokes are tallied: the read-out does not need a soldier
// under the stroke, as the combo counter does.
TEST_F(DebugInfoTest, TalliesEachStroke) {
    EXPECT_EQ(readout->getLabel()->getString(), "攻击后显示数据");
    struct Stroke {
        int die, bucket;
        DebugInfoUI::Counter tallied;
    };
    const Stroke strokes[] = {
        {10, 0, DebugInfoUI::Dodges},
        {0, 9000, DebugInfoUI::Score5},
        {0, 9999, DebugInfoUI::Hits}};  // the last draws −1: a hit without a score counter
    for (const Stroke& s : strokes) {
        hitDie(s.die);
        // Fixes the draw out of 10,000 that picks the score: 9000 gives 5 points and 9999 gives
        // -1.
        fixed[10000] = s.bucket;
        fight()->roleAttack_new(1);
    }
    EXPECT_EQ(readout->getCounter(DebugInfoUI::Hits), 2);
    EXPECT_EQ(readout->getCounter(DebugInfoUI::Dodges), 1);
    EXPECT_EQ(readout->getCounter(DebugInfoUI::Strokes), 3);
    EXPECT_EQ(readout->getCounter(DebugInfoUI::Score5), 1);
    int scored = 0;
    // Walks the score counters by number, so they must stay next to each other in the enum, from
    // Score1 to Score100. Only the second stroke adds to one of them.
    for (int c = DebugInfoUI::Score1; c <= DebugInfoUI::Score100; ++c)
        scored += readout->getCounter(static_cast<DebugInfoUI::Counter>(c));
    EXPECT_EQ(scored, 1) << "0 and −1 count in no score counter";
    const std::string& text = readout->getLabel()->getString();
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(text.rfind(" 周期状态:吃分\n 命中次数:2\n 闪避次数:1\n 攻击次数:3\n", 0), 0u) << text;
    // The leading space keeps the 5 from matching the end of a longer score such as 15.
    EXPECT_NE(text.find(" 5分次数:1\n"), std::string::npos);
    // The last two lines describe the latest stroke alone: a hit with a score of -1.
    EXPECT_NE(text.find(" 本次状态:命中\n 本次得分:-1"), std::string::npos);
}

TEST_F(DebugInfoTest, CountersStartAgainEachTimeItEnters) {
    hitDie(10);
    fight()->roleAttack_new(1);
    EXPECT_EQ(readout->getCounter(DebugInfoUI::Strokes), 1);
    // Off the stage the counter keeps its value but no longer grows. Entering again is what sets
    // it to zero, not leaving.
    readout->removeFromParent();
    fight()->roleAttack_new(1);
    EXPECT_EQ(readout->getCounter(DebugInfoUI::Strokes), 1) << "not listening off stage";
    scene->addChild(readout);
    EXPECT_EQ(readout->getCounter(DebugInfoUI::Strokes), 0);
}

}  // namespace
