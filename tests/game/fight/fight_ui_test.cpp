// The fight HUD: the rolling gold counter (its steps, a strike's cost netted with a payout, its flinch at a
// blow's loss), the gold gauge,
// the treasure bowl's count and colour, the level-up pop-up, what the tutorial shows, and the settings bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/bitmap_label.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "game/data/title_rule.h"
#include "game/fight/level_up.h"
#include "game/fight/money_layer_manager.h"
#include "game/rules/base_role.h"
#include "tests/game/fight/hud_fight_test_support.h"

using FightUITest = HudFightTest;

// moneyStep answers the change to make to the pending gold, so its sign is opposite to the pending
// amount and the label moves the other way. The cases sit on both sides of each threshold (50,
// 500, 5000, 50000), and no step is larger than the amount it is taken from: 50 gives 11 and 49
// gives 1, so a roll ends exactly on zero without swinging past it.
TEST(FightUIMoneyStep, StepsShrinkWithThePendingGold) {
    const struct {
        int pending, step;
    } cases[] = {
        {50000, -22222}, {49999, -2222}, {5000, -2222},  {4999, -111},    {500, -111},
        {499, -11},      {50, -11},      {49, -1},       {1, -1},         {0, 0},
        {-1, 1},         {-49, 1},       {-50, 11},      {-499, 11},      {-500, 111},
        {-4999, 111},    {-5000, 2222},  {-49999, 2222}, {-50000, 22222},
    };
    for (const auto& c : cases) EXPECT_EQ(FightUI::moneyStep(c.pending), c.step) << c.pending;
}

// The pending gold starts at 60 and loses 11 in the first frame, which leaves 49. Below 50 the
// step is 1, so 49 more frames follow and the roll takes 50 in all.
TEST_F(FightUITest, SixtyGoldCountUpInFiftyFrames) {
    FightUI* ui = openHud(1000);
    clearField();
    director()->step(kFrame);
    ASSERT_EQ(ui->getGoldLabel()->getString(), "1000");
    user()->addCurrentMoney(60, GoldFlow::taskReward);
    engine::NotificationCenter::getInstance()->post(notification::kUpdateMoney);
    std::vector<std::string> shown;
    // Two frames more than the roll needs, so that the last entries show a label at rest.
    for (int i = 0; i < 52; ++i) {
        director()->step(kFrame);
        shown.push_back(ui->getGoldLabel()->getString());
    }
    // One step of 11, then 49 single steps, then it rests.
    EXPECT_EQ(shown[0], "1011");
    EXPECT_EQ(shown[1], "1012");
    // Index 48 is the 49th frame: 1011 after the first, plus 48 single steps.
    EXPECT_EQ(shown[48], "1059");
    EXPECT_EQ(shown[49], "1060");
    EXPECT_EQ(shown[51], "1060");
    EXPECT_EQ(ui->getPendingGold(), 0);
}

// A charge and a payout booked before the next roll step are summed in the pending gold. With a
// charge of 1, for example, 3 - 1 = 2 is pending and the label climbs through 1001 to 1002 instead
// of first dropping to 999.
TEST_F(FightUITest, AStrikesCostFollowedAtOnceByAPayoutRollsOnlyTheNet) {
    FightUI* ui = openHud(1000);
    clearField();
    director()->step(kFrame);
    // A charge of -1 means that no strike has been seen yet. Both the observer's guard and the
    // stepping loop depend on it.
    int charged = -1, pendingAfter = 0;
    // The payout lands in the same instant as the strike's charge.
    engine::NotificationCenter::getInstance()->addObserver(this, notification::kDebugInfo,
                                                           [&](const std::string&) {
                                                               // A second payout would spoil the sums below, so
                                                               // posts after the first are ignored.
                                                               if (charged >= 0) return;
                                                               // The price is read off the record against the
                                                               // opening 1000 gold, so the test fixes no price of
                                                               // its own.
                                                               charged = 1000 - user()->getCurrentMoney();
                                                               fight()->addMoney(3, GoldFlow::falls);
                                                               pendingAfter = ui->getPendingGold();
                                                           });
    key(engine::Key::J, true);
    std::vector<int> shown;
    // The strike lands some time after the key goes down. The loop steps until the observer has
    // seen it and gives up after 90 frames, which is 1.5 seconds of game time.
    for (int i = 0; i < 90 && charged < 0; ++i) director()->step(kFrame);
    // Released before the sampling, so that a held key does not start further strikes during the
    // next ten frames.
    key(engine::Key::J, false);
    ASSERT_GT(charged, 0) << "the strike never landed";
    EXPECT_EQ(pendingAfter, 3 - charged);
    for (int i = 0; i < 10; ++i) {
        director()->step(kFrame);
        shown.push_back(std::stoi(ui->getGoldLabel()->getString()));
    }
    for (int v : shown) EXPECT_GE(v, 1000) << "the label never dips below the gold before the strike";
    EXPECT_EQ(shown.back(), 1003 - charged);
    // The observer holds references to this test's locals, so it has to go before they do. The
    // call also drops the counters that the fixture registered under the same owner.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// The percentage is the gold divided by 99.99, held at 100: 4999 gives 49.995, while 25000 would
// give about 250 and still shows 100.
TEST_F(FightUITest, GoldGaugeIsFullFrom9999) {
    FightUI* ui = openHud();
    const struct {
        int gold;
        float percent;
    } cases[] = {{0, 0}, {4999, 4999 / 99.99f}, {9999, 100}, {25000, 100}};
    for (const auto& c : cases) {
        user()->setCurrentMoney(c.gold);
        engine::NotificationCenter::getInstance()->post(notification::kUpdateMoney);
        EXPECT_NEAR(ui->getGoldGauge()->getPercentage(), c.percent, 1e-3) << c.gold;
    }
}

// The colour depends on the gold still lacking. With a payout of 1000, for instance, 899 is 101
// short and takes kPotShortColour, while 900 is exactly 100 short and already takes
// kPotNearColour.
TEST_F(FightUITest, BowlCountTurnsGreenWithinAHundredOfItsPayout) {
    FightUI* ui = openHud();
    // A later bowl, whose payout is large enough to fall short by more than a hundred.
    user()->setFinishChapterTimes(7);
    SystemConfigRule* config = SystemConfigRule::getInstance();
    const int capacity = config->getCurrentTreasureBowlGoldCost();
    const int payout = config->getCurrentTreasureBowlWinnings();
    // With a payout of 100 or less the bowl could not be more than 100 short, and the first colour
    // would never be expected.
    ASSERT_GT(payout, 200);
    const struct { int potGold; } cases[] = {{0}, {capacity / 2}, {capacity * 9 / 10}, {capacity}};
    for (const auto& c : cases) {
        user()->setPotGold(c.potGold);
        engine::NotificationCenter::getInstance()->post(notification::kUpdatePot);
        // The label and the gauge count winnings towards the payout, not the raw pot gold, so the
        // expected values are built from this figure rather than from c.potGold.
        const int a = user()->getPotWinning();
        EXPECT_EQ(ui->getPotLabel()->getString(), std::to_string(a) + "/" + std::to_string(payout));
        EXPECT_EQ(ui->getPotLabel()->getColor(),
                  payout - a > 100 ? FightUI::kPotShortColour : FightUI::kPotNearColour)
            << c.potGold;
        EXPECT_NEAR(ui->getPotGauge()->getPercentage(),
                    100.0f * static_cast<float>(a) / static_cast<float>(payout), 1e-3);
    }
}

// One point leaves the title as it is. The whole threshold is then added on top of that point, so
// the total is sure to reach the next title, and a last point must not bring a second pop-up.
TEST_F(FightUITest, ARisingTitleOpensTheLevelUpPopUpOnce) {
    openHud();
    fight()->addIntegral(1);
    director()->step(kFrame);
    EXPECT_TRUE(overlays<LevelUp>().empty());
    const int next = TitleRule::getInstance()->getTitleIntegralByTitleLevel(user()->getTitleLevel() + 1);
    fight()->addIntegral(next);
    director()->step(kFrame);
    ASSERT_EQ(overlays<LevelUp>().size(), 1u);
    // The title level is read after the gain, so the pop-up has to carry the new level.
    EXPECT_EQ(overlays<LevelUp>().front()->getLevel(), user()->getTitleLevel());
    fight()->addIntegral(1);
    director()->step(kFrame);
    EXPECT_EQ(overlays<LevelUp>().size(), 1u);
}

// The loop and the >= comparisons rely on the GuideStep values following one another in tutorial
// order. The pot stays hidden through the whole range and returns once the tutorial is off.
TEST_F(FightUITest, TheTutorialShowsTheChestFromStepEightAndTheBarFromNine) {
    FightUI* ui = openHud();
    for (int i = GuideStep_begin; i <= GuideStep_help; ++i) {
        const auto step = static_cast<GuideStep>(i);
        guideAt(step);
        director()->step(kFrame);
        EXPECT_FALSE(ui->getPot()->isVisible()) << step;
        EXPECT_EQ(ui->getOnlineReward()->isVisible(), step >= GuideStep_onlineReward) << step;
        EXPECT_EQ(ui->getSetBar()->isVisible(), step >= GuideStep_settingsBar) << step;
    }
    // This clears TutorialState alone. FightGuide stays installed until TearDown, and the three
    // widgets must come back all the same.
    guideOff();
    director()->step(kFrame);
    EXPECT_TRUE(ui->getPot()->isVisible());
    EXPECT_TRUE(ui->getOnlineReward()->isVisible());
    EXPECT_TRUE(ui->getSetBar()->isVisible());
}

// The background is attached to the bar just while it is unfolded, so its parent is checked
// together with isOpen.
TEST_F(FightUITest, SettingsBarUnfoldsFoldsAndFoldsBeforeTheSettings) {
    SetBar* bar = openHud()->getSetBar();
    EXPECT_FALSE(bar->isOpen());
    EXPECT_EQ(bar->getBarBackground()->getParent(), nullptr);
    tap(windowPoint(bar->getToggleButton()));
    EXPECT_TRUE(bar->isOpen());
    EXPECT_EQ(bar->getBarBackground()->getParent(), bar);
    EXPECT_TRUE(bar->getToggleButton()->isHighlighted());
    tap(windowPoint(bar->getToggleButton()));
    EXPECT_FALSE(bar->isOpen());
    EXPECT_EQ(bar->getBarBackground()->getParent(), nullptr);
    EXPECT_FALSE(bar->getToggleButton()->isHighlighted());

    // The second tap above left the bar folded, so it is opened again for the settings button to
    // have something to fold.
    tap(windowPoint(bar->getToggleButton()));
    tap(windowPoint(bar->getSettingsButton()));
    EXPECT_FALSE(bar->isOpen());
    EXPECT_EQ(bar->getBarBackground()->getParent(), nullptr);
    // Unfolded again, the button that folded it shows unpressed.
    bar->showBar();
    EXPECT_FALSE(bar->getSettingsButton()->isHighlighted());
}

TEST_F(FightUITest, ASoldiersBlowShowsItsLossAtTheWarriorAndByTheCounterWhichFlinches) {
    FightUI* ui = openHud(1000);
    clearField();
    director()->step(kFrame);
    // Every child of the scene counts as a Node here. The new labels are later taken from this
    // index on, which needs them to be drawn after everything already present.
    const size_t before = overlays<engine::Node>().size();
    const engine::Vec2 frameHome = ui->getGoldFrame()->getPosition();
    BaseRole* warrior = scene()->getRole();
    warrior->playHurt(2);
    const int lost = 2 * fight()->getCurrentRate();
    EXPECT_EQ(user()->getCurrentMoney(), 1000 - lost);

    // Two red labels, each larger than a gain's: one by the counter, one over the warrior.
    const std::vector<engine::Node*> shown = overlays<engine::Node>();
    ASSERT_EQ(shown.size(), before + 2);
    std::vector<engine::Vec2> places;
    for (size_t i = before; i < shown.size(); ++i) {
        engine::BitmapLabel* label = nullptr;
        // The added overlay is a holder, and the label with the text, colour and position is one
        // of its children.
        for (const auto& child : shown[i]->getChildren()) {
            if (auto* l = dynamic_cast<engine::BitmapLabel*>(child.get())) label = l;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "-" + std::to_string(lost));
        EXPECT_EQ(label->getColor(), engine::colors::red);
        EXPECT_GT(label->getScale(), 1.0f);
        places.push_back(label->getPosition());
    }
    EXPECT_EQ(places[0], MoneyLayerManager::kLossPlace);
    EXPECT_EQ(places[1], warrior->getPosition() + MoneyLayerManager::kLossOverWarrior);

    // The counter turns red and shakes, then rests white where it was, and both labels go.
    director()->step(kFrame);
    EXPECT_EQ(ui->getGoldLabel()->getColor(), FightUI::kLossColour);
    EXPECT_NE(ui->getGoldFrame()->getPosition(), frameHome);
    // This is 78 frames, enough for the flinch, the roll of the counter and both labels to end.
    run(1.3f);
    EXPECT_EQ(ui->getGoldLabel()->getColor(), engine::colors::white);
    // The positions are compared for equality, so the shake must put the frame back exactly and
    // leave no drift behind.
    EXPECT_EQ(ui->getGoldFrame()->getPosition(), frameHome);
    EXPECT_EQ(ui->getGoldLabel()->getString(), std::to_string(1000 - lost));
    EXPECT_EQ(overlays<engine::Node>().size(), before);
}
