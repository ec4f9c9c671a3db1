// The guided tutorial played through the real fight, HUD and panels with injected touches: every step ended
// by the action that ends it, the overlays of the steps, the exit button at several steps, the tutorial
// started from the settings of a normal fight, the skill-soldier step, and the record left exactly as it was
// however the tutorial ends.
#include <gtest/gtest.h>

#include "game/screens/game_set.h"
#include "game/screens/game_set_facade.h"
#include "game/screens/help.h"
#include "game/ui/notice_box.h"
#include "tests/game/guide/guide_test_support.h"

using engine::Vec2;

namespace {

class TutorialTest : public GuideTest {
  protected:
    static constexpr int kRealGold = 1234;

    void SetUp() override {
        GuideTest::SetUp();
        user()->setCurrentMoney(kRealGold);
        before = storedRow();
        ASSERT_FALSE(before.empty());
    }

    // Performs what ends the current step and waits for the next one.
    void finishStep() {
        const GuideStep step = guide()->getCurrentStep();
        const float w = director()->getWinSize().width;
        FightUI* ui = hud();
        switch (step) {
            case GuideStep_begin:
            case GuideStep_firstWave:
            case GuideStep_gold:
            case GuideStep_secondWave:
                // The field check creates the waves and freezes the field by itself.
                break;
            case GuideStep_move:
                ASSERT_TRUE(walkWarriorTo(Vec2(w / 2 - 100, 200), GuideStep_strike));
                return;
            case GuideStep_strike:
                press(ui->getJoyStickLayer()->getAttackButton());
                break;
            case GuideStep_skillSoldier:
                killWhere([](NPC* npc) { return npc->getSkillId() != 0; });
                break;
            case GuideStep_skillRelease:
                killWhere([](NPC*) { return true; });
                break;
            case GuideStep_onlineReward:
                tap(centreOf(ui->getOnlineReward()->getFrame()));
                break;
            case GuideStep_settingsBar:
                press(ui->getSetBar()->getToggleButton());
                break;
            case GuideStep_settings:
                press(ui->getSetBar()->getSettingsButton());
                break;
            case GuideStep_helpButton:
                ASSERT_NE(GameSetFacade::getInstance()->getGameSet(), nullptr);
                press(GameSetFacade::getInstance()->getGameSet()->getWikiButton());
                break;
            case GuideStep_help:
                ASSERT_EQ(overlays<Help>().size(), 1u);
                press(overlays<Help>().front()->getBackButton());
                return;
            default:
                FAIL() << "no step " << step;
        }
        ASSERT_TRUE(runUntilStep(static_cast<GuideStep>(step + 1))) << "stuck at step " << step;
    }
    void playTo(GuideStep step) {
        while (guide()->getIsGuiding() && guide()->getCurrentStep() < step) {
            finishStep();
            if (HasFatalFailure()) return;
        }
    }

    // What holds after any end of the tutorial: off, the real gold back, nothing of it stored.
    void expectRecordUntouched() {
        EXPECT_FALSE(guide()->getIsGuiding());
        EXPECT_FALSE(UserData::isGuiding());
        EXPECT_EQ(user()->getCurrentMoney(), kRealGold);
        EXPECT_EQ(storedRow(), before);
    }

    std::string before;
};

TEST_F(TutorialTest, WholeScriptEndsWithTheClosingNoticeAndANormalFight) {
    openTutorial();
    EXPECT_TRUE(guide()->getIsGuiding());
    EXPECT_EQ(guide()->getCurrentStep(), GuideStep_begin);
    EXPECT_EQ(user()->getCurrentMoney(), 500);
    ASSERT_NE(guide()->getExitButton(), nullptr);
    EXPECT_EQ(guide()->getExitButton()->getParent(), director()->getRunningScene());

    ASSERT_TRUE(runUntilStep(GuideStep_move));
    EXPECT_TRUE(npcs()->getStop()) << "the first wave is frozen at the centre";
    // The move step points at the joystick, marks the target and keeps the attack button off.
    ASSERT_NE(guide()->getFinger(), nullptr);
    EXPECT_TRUE(guide()->getFinger()->isVisible());
    ASSERT_NE(guide()->getEffect(), nullptr);
    EXPECT_TRUE(guide()->getEffect()->isVisible());
    EXPECT_EQ(guide()->getTips()->getLabel()->getString(), GuideManager::getTipsContent(GuideStep_move));
    EXPECT_FALSE(hud()->getJoyStickLayer()->getAttackButton()->isEnabled());
    EXPECT_FALSE(hud()->getOnlineReward()->isVisible());
    EXPECT_FALSE(hud()->getSetBar()->isVisible());

    finishStep();
    EXPECT_FALSE(guide()->getEffect()->isVisible());
    EXPECT_TRUE(hud()->getJoyStickLayer()->getAttackButton()->isEnabled());
    finishStep();
    ASSERT_EQ(guide()->getCurrentStep(), GuideStep_gold);
    EXPECT_FALSE(npcs()->getStop()) << "step 4 releases the first wave";

    playTo(GuideStep_onlineReward);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(hud()->getOnlineReward()->isVisible());
    playTo(GuideStep_help);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(overlays<GameSet>().size(), 1u) << "the encyclopedia opens over the settings panel";

    finishStep();
    ASSERT_FALSE(HasFatalFailure());
    const auto notices = overlays<NoticeBox>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front()->getContentLabel()->getString(),
              "新手教程结束了，相信你已经初步了解了杀将技巧，现在就去征战沙场吧！");
    EXPECT_EQ(guide()->getExitButton(), nullptr);
    EXPECT_TRUE(fight()->getIsFighting());
    expectRecordUntouched();
    // What the script opened is gone, and the real fight waits under the closing notice.
    EXPECT_TRUE(overlays<GameSet>().empty()) << "the settings panel stayed over the real fight";
    EXPECT_EQ(GameSetFacade::getInstance()->getGameSet(), nullptr);
    EXPECT_TRUE(director()->getScheduler()->isTargetPaused(fight()));
    tap(centreOf(notices.front()->getButton()));
    director()->step(kFrame);
    EXPECT_FALSE(director()->getScheduler()->isTargetPaused(fight())) << "the real fight goes on";
    run(2);
    expectRecordUntouched();
    // The field the notice held is free again.
    EXPECT_FALSE(npcs()->getStop());
    EXPECT_FALSE(npcs()->isHeldForPause());
    for (const NPCPtr& npc : npcs()->getAllNpc()) EXPECT_FALSE(npc->getNpcIsFrozen());
}

class TutorialExitTest : public TutorialTest, public ::testing::WithParamInterface<GuideStep> {};

TEST_P(TutorialExitTest, ExitButtonRestoresTheRealGoldAndLeavesTheRecord) {
    openTutorial();
    playTo(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(guide()->getCurrentStep(), GetParam());
    ASSERT_NE(guide()->getExitButton(), nullptr);
    // The settings panel is modal and covers the exit button: it is closed first.
    if (GameSet* panel = GameSetFacade::getInstance()->getGameSet()) press(panel->getCloseButton());
    const std::vector<NPCPtr> practice = npcs()->getAllNpc();
    press(guide()->getExitButton());
    // No practice soldier is left to strike the warrior or to fall and pay into the real record.
    for (const NPCPtr& npc : practice) {
        EXPECT_EQ(npc->getParent(), nullptr);
        for (const NPCPtr& now : npcs()->getAllNpc()) EXPECT_NE(now, npc);
    }

    expectRecordUntouched();
    EXPECT_EQ(guide()->getExitButton(), nullptr);
    EXPECT_FALSE(npcs()->getStop());
    EXPECT_TRUE(fight()->getIsFighting()) << "a normal fight goes on";
    run(5);
    EXPECT_EQ(hud()->getShownGold(), kRealGold) << "the gold counter rolls back to the real gold";
    // The normal fight writes again.
    user()->setCurrentMoney(kRealGold + 1);
    EXPECT_NE(storedRow(), before);
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialExitTest,
                         ::testing::Values(GuideStep_begin, GuideStep_move, GuideStep_skillSoldier,
                                           GuideStep_settingsBar, GuideStep_helpButton));

TEST_F(TutorialTest, PracticeStrikesAndFallsUnderwayAtTheExitPayNothing) {
    openTutorial();
    playTo(GuideStep_gold);
    ASSERT_FALSE(HasFatalFailure());
    // Wave one is released and walks.
    const std::vector<NPCPtr> practice = npcs()->getAllNpc();
    ASSERT_GE(practice.size(), 2u);
    // One fell a while ago and is booked but still lying on the field; one falls just before the exit.
    practice[0]->playHurt(true);
    run(0.5f);
    ASSERT_NE(practice[0]->getParent(), nullptr);
    practice[1]->playHurt(true);
    // A strike that has not landed yet.
    hold(JoyStickCommand::attack, kFrame);
    ASSERT_TRUE(FightSceneFacade::getInstance()->getRole()->isAttacking());
    press(guide()->getExitButton());
    for (const NPCPtr& npc : practice) EXPECT_EQ(npc->getParent(), nullptr);
    run(1);
    expectRecordUntouched();
}

TEST_F(TutorialTest, TheMoveStepsRingIsDrawnWhereStandingEndsTheStep) {
    openTutorial();
    ASSERT_TRUE(runUntilStep(GuideStep_move));
    engine::Sprite* marker = guide()->getEffect();
    ASSERT_NE(marker, nullptr);
    const engine::Size frame = marker->getContentSize();
    // The rings' centre in the marker's art (40 % up the frame), in window coordinates.
    const Vec2 ring = marker->convertToWorldSpace({frame.width / 2, frame.height * 0.4f});
    const float w = director()->getWinSize().width;
    EXPECT_NEAR(ring.x, w / 2 - 100, 1);
    EXPECT_NEAR(ring.y, 200, 1);
    ASSERT_TRUE(walkWarriorTo(ring, GuideStep_strike)) << "standing on the ring did not end the step";
}

TEST_F(TutorialTest, LeavingTheFightOrClosingTheWindowKeepsTheRecord) {
    openTutorial();
    playTo(GuideStep_skillSoldier);
    ASSERT_FALSE(HasFatalFailure());
    // The whole stage torn down, as the desktop host does when its window closes.
    director()->reset();
    expectRecordUntouched();
}

TEST_F(TutorialTest, OnlyTheSkillSoldierEndsTheSkillSoldierStep) {
    openTutorial();
    playTo(GuideStep_skillSoldier);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(npcs()->getStop());
    EXPECT_NE(guide()->getStepPosition(GuideStep_skillSoldier), Vec2());

    int ordinary = 0;
    killWhere([&ordinary](NPC* npc) { return npc->getNpcId() == 10001 && ordinary++ < 3; });
    run(2);
    EXPECT_EQ(guide()->getCurrentStep(), GuideStep_skillSoldier);
    EXPECT_TRUE(npcs()->getStop());

    killWhere([](NPC* npc) { return npc->getNpcId() == 10004; });
    ASSERT_TRUE(runUntilStep(GuideStep_skillRelease, 3));
    EXPECT_FALSE(npcs()->getStop());
    EXPECT_TRUE(hud()->getJoyStickLayer()->getSkillButton()->isEnabled());
}

TEST_F(TutorialTest, ASkillSoldierFallingBeforeItsStepSkipsNothing) {
    openTutorial();
    playTo(GuideStep_gold);
    ASSERT_FALSE(HasFatalFailure());
    // A skill soldier still crossing the field from the fight the tutorial started in.
    NPC* leftover = placeNpc(10004, Vec2(200, -130));
    leftover->playHurt(true);
    run(2);
    EXPECT_LE(guide()->getCurrentStep(), GuideStep_secondWave);
}

TEST_F(TutorialTest, RestartFromTheSettingsPanelClearsTheOldStepsOverlays) {
    openTutorial();
    playTo(GuideStep_helpButton);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(guide()->getFinger()->isVisible());
    press(GameSetFacade::getInstance()->getGameSet()->getGuideButton());
    EXPECT_EQ(guide()->getCurrentStep(), GuideStep_begin);
    EXPECT_FALSE(guide()->getFinger()->isVisible());
    EXPECT_FALSE(guide()->getTips()->isVisible());
    EXPECT_EQ(user()->getCurrentMoney(), 500);
    ASSERT_TRUE(runUntilStep(GuideStep_move)) << "the script runs again";
}

TEST_F(TutorialTest, SettingsPanelRestartsTheTutorialInsideANormalFight) {
    open(kRealGold);
    ASSERT_FALSE(guide()->getIsGuiding());
    const int battlefield = user()->getCurrentSceneId();
    press(hud()->getSetBar()->getToggleButton());
    press(hud()->getSetBar()->getSettingsButton());
    GameSet* panel = GameSetFacade::getInstance()->getGameSet();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getWikiButton(), nullptr);

    press(panel->getGuideButton());
    EXPECT_EQ(GameSetFacade::getInstance()->getGameSet(), nullptr);
    EXPECT_TRUE(guide()->getIsGuiding());
    EXPECT_EQ(guide()->getCurrentStep(), GuideStep_begin);
    EXPECT_EQ(user()->getCurrentMoney(), 500);
    EXPECT_EQ(user()->getCurrentSceneId(), battlefield);
    EXPECT_NE(guide()->getExitButton(), nullptr);
    ASSERT_TRUE(runUntilStep(GuideStep_move)) << "the tutorial runs in the same fight";

    press(guide()->getExitButton());
    expectRecordUntouched();
}

TEST_F(TutorialTest, TipBubbleStaysOnScreenAndUnregisteredStepsShowNothing) {
    openTutorial();
    const float w = director()->getWinSize().width;
    guide()->registerPosition(GuideStep_move, Vec2(100, 300));
    EXPECT_EQ(guide()->getTipsPosition(GuideStep_move, engine::Size(200, 60)),
              Vec2(100 + 190, 300 + 30 + GuideManager::kTipsGap));
    guide()->registerPosition(GuideStep_move, Vec2(w - 100, 300));
    EXPECT_EQ(guide()->getTipsPosition(GuideStep_move, engine::Size(200, 60)),
              Vec2(w - 100 - 190, 300 + 30 + GuideManager::kTipsGap));
    guide()->registerPosition(GuideStep_move, Vec2(100, 600));
    EXPECT_EQ(guide()->getTipsPosition(GuideStep_move, engine::Size(200, 60)),
              Vec2(100 + 190, 600 - 30 - GuideManager::kTipsGap));

    EXPECT_EQ(guide()->getStepPosition(GuideStep_help), Vec2());
    guide()->showGuideFinger(GuideStep_help);
    guide()->showGuideTips(GuideStep_help);
    EXPECT_EQ(guide()->getFinger(), nullptr);
    EXPECT_EQ(guide()->getTips(), nullptr);

    // The finger hangs toward the window's middle: mirrored near the right edge.
    guide()->showGuideFinger(GuideStep_move);
    ASSERT_NE(guide()->getFinger(), nullptr);
    EXPECT_FALSE(guide()->getFinger()->isFlippedX());
    guide()->registerPosition(GuideStep_move, Vec2(w - 100, 100));
    guide()->showGuideFinger(GuideStep_move);
    EXPECT_TRUE(guide()->getFinger()->isFlippedX());
    EXPECT_EQ(guide()->getFinger()->getPosition(), Vec2(w - 100, 100));
    EXPECT_EQ(guide()->getFinger()->getScaleY(), 1);
    // Near the bottom edge it points down from above, so the hand is not cut off.
    guide()->registerPosition(GuideStep_move, Vec2(100, 40));
    guide()->showGuideFinger(GuideStep_move);
    EXPECT_EQ(guide()->getFinger()->getScaleY(), -1);
}

}  // namespace
