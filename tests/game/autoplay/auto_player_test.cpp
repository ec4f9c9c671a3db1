// The autoplay bot on the real fight: it plays through the keys (the states it causes are the ones the
// controls post), its ledger adds up to the gold the player ends with and agrees with the record's gold
// account, it spins the lottery once and closes it, claims the online reward, and its summary line and
// report carry the same figures. The novice strikes when nobody is quite in reach and takes up the skill
// only once its button has stood ready a while.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "engine/core/notification_center.h"
#include "game/autoplay/auto_player.h"
#include "game/data/notification_names.h"
#include "game/fight/boss_lottery.h"
#include "game/fight/boss_lottery_facade.h"
#include "game/fight/gold_pot_facade.h"
#include "game/rules/fight_view.h"
#include "tests/game/fight/hud_fight_test_support.h"

using AutoPlayerTest = HudFightTest;

// The fight's view as the facade answers it, adding up the gold the warrior's hurt reports to the money
// display. It stands in for the facade while it lives.
class BlowCounter : public FightView {
  public:
    BlowCounter() { FightView::install(this); }
    ~BlowCounter() override { FightView::install(facade()); }

    engine::Node* getFightScene() const override { return facade()->getFightScene(); }
    BaseRole* getRole() const override { return facade()->getRole(); }
    void addNpcToScene(const std::shared_ptr<NPC>& npc) override { facade()->addNpcToScene(npc); }
    void showSkillHit(int skillId) override { facade()->showSkillHit(skillId); }
    void showAngerEffect(NPC* npc) override { facade()->showAngerEffect(npc); }
    void showMoney(engine::Vec2 point, int amount) override { facade()->showMoney(point, amount); }
    void createReduceMoney(int amount) override {
        taken += amount;
        facade()->createReduceMoney(amount);
    }
    void showLossAt(engine::Vec2 point, int amount) override { facade()->showLossAt(point, amount); }
    void showGainGold(int gold) override { facade()->showGainGold(gold); }
    void showGoldPot() override { facade()->showGoldPot(); }
    void showCombo(int multiple) override { facade()->showCombo(multiple); }
    void showNotice(engine::Vec2 position, float delay, const std::string& background,
                    const std::string& font, const std::string& text, engine::Vec2 textOffset) override {
        facade()->showNotice(position, delay, background, font, text, textOffset);
    }

    int64_t taken = 0;

  private:
    static FightSceneFacade* facade() { return FightSceneFacade::getInstance(); }
};

TEST_F(AutoPlayerTest, PlaysThroughTheControlsAndItsLedgerAddsUp) {
    // The game's own draws (from the manual clock), as in a headless autoplay run.
    GameUtils::getInstance()->setDrawOverride({});
    open(1000);
    // The gold soldiers' blows take, as the warrior's hurt reports it to the money display.
    BlowCounter blows;
    const GoldLedger before = user()->getGoldLedger();
    AutoPlayer bot;
    bot.start();
    run(90);
    const AutoplayFigures f = bot.getFigures();
    bot.stop();
    const GoldLedger& after = user()->getGoldLedger();

    EXPECT_EQ(f.battlefield, kBattlefield);
    EXPECT_NEAR(f.seconds, 90, 0.05);
    EXPECT_GT(f.strikes, 20);
    EXPECT_GT(f.hits, 0);
    EXPECT_LE(f.hits, f.strikes);
    EXPECT_GT(f.kills, 0);
    EXPECT_EQ(f.claims, 1);
    // Every strike on the first battlefield at the first title costs one gold.
    EXPECT_EQ(f.spent - f.spentOnSpins - f.blows, f.strikes);
    EXPECT_EQ(f.goldStart, 1000);
    EXPECT_EQ(f.goldEnd, user()->getCurrentMoney());
    EXPECT_EQ(f.goldEnd - f.goldStart, f.won + f.gifts - f.spent);
    // What the bot saw of the gold is what the record booked, flow by flow.
    EXPECT_EQ(after.takenByPlay() - before.takenByPlay(), f.spent);
    EXPECT_EQ(after[GoldFlow::blows] - before[GoldFlow::blows], f.blows);
    EXPECT_EQ(after.paidByPlay() - before.paidByPlay(), f.won);
    EXPECT_EQ(after.gifts() - before.gifts(), f.gifts);
    EXPECT_EQ(f.won, f.wonByFallen + f.wonByBowl);
    // 90 seconds hold the online reward's first claim: a gift, not a payout.
    EXPECT_GE(f.gifts, 100);
    EXPECT_EQ(f.blows, blows.taken);

    // The states it caused are the controls' own: moves and the attack, one a frame at most.
    std::set<JoyStickCommand> seen(states.begin(), states.end());
    EXPECT_TRUE(seen.count(JoyStickCommand::attack));
    EXPECT_TRUE(seen.count(JoyStickCommand::left) || seen.count(JoyStickCommand::right));
    EXPECT_LE(states.size(), static_cast<size_t>(90 * 60 + 1));
}

TEST_F(AutoPlayerTest, SpinsTheLotteryOnceAndClosesIt) {
    open(1000);
    AutoPlayer bot;
    bot.start();
    director()->step(kFrame);
    BossLotteryFacade::getInstance()->open();
    director()->step(kFrame);
    ASSERT_EQ(overlays<BossLottery>().size(), 1u);
    run(BossLottery::kSpinSeconds + 1);
    EXPECT_TRUE(overlays<BossLottery>().empty());
    const AutoplayFigures f = bot.getFigures();
    EXPECT_EQ(f.spins, 1);
    EXPECT_EQ(f.spentOnSpins, 0);
    EXPECT_GE(BossLotteryFacade::getInstance()->getBossMultiple(), 1);
    // The fight runs again.
    EXPECT_FALSE(director()->getScheduler()->isTargetPaused(fight()));
}

// The bowl's payout is part of what play returns; the other rises of the gold are gifts.
TEST_F(AutoPlayerTest, BowlPayoutCountsAsWonAndOtherGoldAsGifts) {
    open(1000);
    AutoPlayer bot;
    bot.start();
    UserData::getInstance()->addPotGold(50);
    engine::NotificationCenter::getInstance()->post(notification::kUpdatePot);
    GoldPotFacade::getInstance()->showGoldPot();
    UserData::getInstance()->addCurrentMoney(30, GoldFlow::taskReward);  // a gift nobody announced yet
    const AutoplayFigures f = bot.getFigures();
    bot.stop();
    EXPECT_GT(f.wonByBowl, 0);
    EXPECT_EQ(f.won, f.wonByFallen + f.wonByBowl);
    EXPECT_EQ(f.gifts, 30);
}

TEST_F(AutoPlayerTest, StopLetsGoOfTheKeysAndOutsideAFightItDoesNothing) {
    AutoPlayer bot;
    bot.start();
    run(1);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(bot.getFigures().strikes, 0);

    open(1000);
    run(5);
    bot.stop();
    run(0.5f);
    states.clear();
    const engine::Vec2 at = scene()->getRole()->getPosition();
    run(1);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(scene()->getRole()->getPosition(), at);
}

TEST_F(AutoPlayerTest, TheNoviceStrikesWhenNobodyIsQuiteInReach) {
    GameUtils::getInstance()->setDrawOverride({});
    open(1000);
    AutoPlayer bot(BotModel::novice);
    bot.start();
    run(90);
    const AutoplayFigures f = bot.getFigures();
    bot.stop();
    EXPECT_STREQ(f.bot, "novice");
    EXPECT_GT(f.strikes, 20);
    EXPECT_GT(f.kills, 0);
    EXPECT_GT(f.emptyStrikes, 0);
    EXPECT_LT(f.emptyStrikes, f.strikes);
    EXPECT_EQ(f.goldEnd - f.goldStart, f.won + f.gifts - f.spent);
}

TEST(NovicePlay, TakesUpTheSkillOnlyOnceItsButtonHasStoodReadyAWhile) {
    NovicePlay novice;
    const double notice = NovicePlay::kSkillNoticeSeconds;
    struct Step {
        double at;
        bool ready, wants;
    } steps[] = {
        {0, false, false}, {1, true, false}, {1 + notice - 0.1, true, false}, {1 + notice, true, true},
        {5, false, false}, {6, true, false}, {6 + notice + 0.5, true, true}};
    for (const Step& s : steps) EXPECT_EQ(novice.wantsSkill(s.ready, s.at), s.wants) << "at " << s.at;
}

TEST(BotModel, NamesGoBothWays) {
    for (BotModel m : {BotModel::expert, BotModel::novice}) EXPECT_EQ(botModelByName(botModelName(m)), m);
    EXPECT_FALSE(botModelByName("master").has_value());
}

TEST(AutoplayFigures, LineAndReportCarryTheSameFigures) {
    AutoplayFigures f;
    f.battlefield = 40003;
    f.seconds = 600;
    f.strikes = 800;
    f.hits = 300;
    f.kills = 250;
    f.generals = 2;
    f.spent = 4000;
    f.won = 3800;
    f.wonByFallen = 3600;
    f.wonByBowl = 200;
    f.gifts = 400;
    f.blows = 200;
    EXPECT_EQ(f.line(),
              "autoplay: battlefield=40003 seconds=600 strikes=800 hits=300 kills=250 generals=2 spent=4000 "
              "won=3800 rtp=0.9500");
    const auto j = nlohmann::json::parse(f.json());
    EXPECT_EQ(j["battlefield"], 40003);
    EXPECT_EQ(j["strikes"], 800);
    EXPECT_EQ(j["spent"], 4000);
    EXPECT_EQ(j["won"], 3800);
    EXPECT_DOUBLE_EQ(j["rtp"].get<double>(), 0.95);
    EXPECT_DOUBLE_EQ(j["fight_rtp"].get<double>(), 0.9);
    // The stakes' return leaves the blows out.
    EXPECT_DOUBLE_EQ(j["stake_rtp"].get<double>(), 1.0);
    EXPECT_EQ(j["gifts"], 400);
    EXPECT_DOUBLE_EQ(j["all_sources_rtp"].get<double>(), 1.05);

    AutoplayFigures idle;
    EXPECT_EQ(idle.rtp(), 0);
}
