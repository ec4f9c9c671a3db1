// The typed accessors over the fixture tables in tests/fixtures/data.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/data/formation_rule.h"
#include "game/data/game_utils.h"
#include "game/data/model_rule.h"
#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"
#include "game/data/scene_rule.h"
#include "game/data/skill_rule.h"
#include "game/data/system_config_rule.h"
#include "game/data/task_rule.h"
#include "game/data/title_rule.h"
#include "tests/game/data/data_test_support.h"

using testsupport::LogCapture;
using testsupport::TempDir;

namespace {
// Fixture for tests that read the shared tables. Roots are set again before each body, so a test
// can't inherit those chosen by a RulesVariant test, which writes tables of its own. The rule
// objects are singletons, so state a body installs in them or in GameUtils has to be put back by
// that body.
class Rules : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::useRoots(testsupport::fixtureRoot(), writable_.path()); }
    // Held as a member so the directory object outlives the test body; the accessors run while its
    // path is still set as the writable root.
    TempDir writable_;
};

// One row of a table of checks. The getter is stored as a closure, so it runs inside expectInts
// and not while the list is built, and its label stays next to the expected value.
struct IntCase {
    const char* what;
    std::function<int()> get;
    int expected;
};
// EXPECT rather than ASSERT keeps going after a mismatch, so one run reports each wrong row, told
// apart by its label.
void expectInts(const std::vector<IntCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(c.get(), c.expected) << c.what;
}
struct FloatCase {
    const char* what;
    std::function<float()> get;
    float expected;
};
// EXPECT_FLOAT_EQ allows a few units in the last place. Values such as 0.3 or 0.6 have no exact
// binary form, so a plain comparison could fail on rounding alone.
void expectFloats(const std::vector<FloatCase>& cases) {
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.get(), c.expected) << c.what;
}
// Puts the records into the document unchanged, with no escaping, so callers must pass well-formed
// XML. An empty argument gives a root element with no records, which NoBattlefieldsGiveAnEmptyList
// relies on.
std::string xmlRecords(const std::string& records) {
    return "<?xml version=\"1.0\"?><root>" + records + "</root>";
}
}  // namespace

TEST_F(Rules, SystemConfigFields) {
    SystemConfigRule* r = SystemConfigRule::getInstance();
    // Has to exist before the first accessor call, because the count at the end of the test is
    // meant to cover all the reads below.
    LogCapture log;
    // Values stored as a pair come out through separate calls: getTaskTime(true) takes the first
    // number of the interval, 120, and getTaskTime(false) the second, 300. The online reward takes
    // the second element of its field.
    expectInts({
        {"initGold", [r] { return r->getInitGold(); }, 5000},
        {"attackGoldCost", [r] { return r->getAttackCost(); }, 10},
        {"scoreConversionCycleMinTime", [r] { return r->getScoreConversionCycleMinTime(); }, 20},
        {"scoreConversionCycleMaxTime", [r] { return r->getScoreConversionCycleMaxTime(); }, 40},
        {"loseScoreConversionCycleMinTime", [r] { return r->getLoseScoreConversionCycleMinTime(); }, 30},
        {"loseScoreConversionCycleMaxTime", [r] { return r->getLoseScoreConversionCycleMaxTime(); }, 60},
        {"sendTroopsMinTime", [r] { return r->getSendTroopsMinTime(); }, 3},
        {"sendTroopsMaxTime", [r] { return r->getSendTroopsMaxTime(); }, 6},
        {"sentTroopsMinNumber", [r] { return r->getSentTroopsMinNumber(); }, 2},
        {"sentTroopsManNumber", [r] { return r->getSentTroopsMaxNumber(); }, 8},
        {"dailyOnlineReward, second element", [r] { return r->getOnlineReward(); }, 300},
        {"dailyOnlineRewardTime", [r] { return r->getOnlineRewardTime(); }, 600},
        {"dailyOnlineRewardCount", [r] { return r->getOnlineRewardTimes(); }, 5},
        {"dailyTaskCount", [r] { return r->getTaskCount(); }, 3},
        {"dailyTaskTimeInterval first", [r] { return r->getTaskTime(true); }, 120},
        {"dailyTaskTimeInterval second", [r] { return r->getTaskTime(false); }, 300},
        {"boss lottery cost", [r] { return r->getBossLotteryCost(); }, 20},
        {"login reward day 1", [r] { return r->getLoginReward(1); }, 100},
        {"login reward day 7", [r] { return r->getLoginReward(7); }, 700},
    });
    EXPECT_EQ(r->getSystemAttribute("initGold"), "5000");
    // Counts the fields of the fixture record, so adding a column to that fixture table means
    // changing this number too.
    EXPECT_EQ(r->getSystemDic().size(), 16u);
    // These come back as raw text, one weight per multiple from 1 upwards. Here the whole weight
    // sits in fourth place, which makes multiple 4 certain; the second list makes 1 certain and
    // the third 6.
    EXPECT_EQ(r->getFirstProbability(), "0_0_0_1_0_0");
    EXPECT_EQ(r->getSecondProbability(), "1_0_0_0_0_0");
    EXPECT_EQ(r->getThirdProbability(), "0_0_0_0_0_1");
    EXPECT_EQ(log.count("data: missing"), 0u);
}

// A failed lookup gives zero or an empty record and is logged once per missing item, not once per
// call. Three reads of login record 9 leave one line for the field and one for the record.
TEST_F(Rules, MissingRecordGivesZeroAndOneLogLine) {
    SystemConfigRule* r = SystemConfigRule::getInstance();
    LogCapture log;
    EXPECT_EQ(r->getLoginReward(9), 0);
    EXPECT_EQ(r->getLoginReward(9), 0);
    EXPECT_TRUE(r->getLoginDic(9).empty());
    EXPECT_EQ(log.count("data: missing field reward of record 9 in xml/LoginReward.xml"), 1u);
    EXPECT_EQ(log.count("data: missing record 9 in xml/LoginReward.xml"), 1u);
    EXPECT_EQ(SceneRule::getInstance()->getSceneNeedLevel(99), 0);
    // Reading another field of the same missing record between the two level reads checks that it
    // doesn't cause the level line to be logged a second time.
    EXPECT_TRUE(SceneRule::getInstance()->getNpcId(99).empty());
    EXPECT_EQ(SceneRule::getInstance()->getSceneNeedLevel(99), 0);
    EXPECT_EQ(log.count("field level of record 99 in xml/Scenes.xml"), 1u);
}

// Picks between weight lists: with somethingGood false and anger below 450 the third list applies,
// otherwise the first. So 449.9 gives 6 and 450 gives 4, while a true flag gives 4 even at 449.9.
// A result of 1 would point to the second list.
TEST_F(Rules, LotteryMultipleFollowsTheCycleAndTheAnger) {
    SystemConfigRule* r = SystemConfigRule::getInstance();
    // first: multiple 4 always; third: multiple 6 always.
    struct Case {
        bool somethingGood;
        float anger;
        int multiple;
    };
    const Case cases[] = {
        {false, 449.9f, 6},  {false, 0.0f, 6}, {false, 450.0f, 4},
        {false, 1000.0f, 4}, {true, 0.0f, 4},  {true, 449.9f, 4},
    };
    for (const auto& c : cases) {
        // No draw override is installed here, so the draws are random. With the whole weight on
        // one multiple the result may not vary, and twenty repeats would expose a bucket boundary
        // that lets another one through.
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(r->getWheelMultiple(c.somethingGood, c.anger), c.multiple)
                << c.somethingGood << " " << c.anger;
        }
    }
    // The installed fight state is what the plain form reads.
    SystemConfigRule::setFightStateQuery([] { return SystemConfigRule::FightState{false, 100.0f}; });
    EXPECT_EQ(r->getWheelMultiple(), 6);
    // Only the flag changes and the anger stays at 100, so the step from 6 to 4 shows that the
    // flag from the query reaches the choice of list.
    SystemConfigRule::setFightStateQuery([] { return SystemConfigRule::FightState{true, 100.0f}; });
    EXPECT_EQ(r->getWheelMultiple(), 4);
    // The query is static and outlives this test. Clearing it stops later tests from reading this
    // made-up fight state.
    SystemConfigRule::setFightStateQuery(nullptr);
}

// Checks the edges between buckets. Weights 0.5, 0.25 and 0.25 over 10000 draws end at 5000, 7500
// and 10000, with the upper end excluded: draw 4999 still gives 1, 5000 gives 2, 7499 gives 2 and
// 7500 gives 3.
TEST(RulesVariant, LotteryDrawMapsBucketsToMultiples) {
    TempDir res, data;
    testsupport::useRoots(res.path(), data.path());
    // Two lists are enough, since the calls below select just the first (flag true) and the third
    // (flag false, anger 0).
    res.write("xml/WheelOfFortune.xml",
              xmlRecords("<r><id a=\"1\">1</id><firstProbability a=\"s\">0.5_0.25_0.25</firstProbability>"
                         "<thirdProbability a=\"s\">0.1_0.1_0.1_0.1_0.1_0.1_0.4</thirdProbability></r>"));
    int draw = 0;
    // The closure holds a reference to the local draw, so assigning to that variable steers the
    // next result without installing a new override. For the same reason it must be removed before
    // the variable goes out of scope.
    GameUtils::getInstance()->setDrawOverride([&draw](int) { return draw; });
    struct Case {
        int draw;
        int multiple;
    };
    for (Case c : {Case{0, 1}, Case{4999, 1}, Case{5000, 2}, Case{7499, 2}, Case{7500, 3}, Case{9999, 3}}) {
        draw = c.draw;
        EXPECT_EQ(SystemConfigRule::getInstance()->getWheelMultiple(true, 0), c.multiple) << c.draw;
    }
    // More than six weights: the seventh is dropped, leaving an uncovered gap (−1).
    LogCapture log;
    // Six weights of 0.1 cover the draws up to about 6000. Draw 6500 would belong to the dropped
    // seventh weight of 0.4, so no bucket takes it and the result is -1.
    draw = 6500;
    EXPECT_EQ(SystemConfigRule::getInstance()->getWheelMultiple(false, 0), -1);
    EXPECT_EQ(log.count("more than six weights"), 1u);
    GameUtils::getInstance()->setDrawOverride(nullptr);
}

// Counts past the end of the table reuse its last record: 4 and 1000 both cost 900, the same as 3.
// This is a planned fallback and not a failed lookup, so it must not log a missing record.
TEST_F(Rules, TreasureBowlBeyondTheLastRecordUsesTheLastRecord) {
    SystemConfigRule* r = SystemConfigRule::getInstance();
    LogCapture log;
    expectInts({
        {"cost 1", [r] { return r->getTreasureBowlGoldCost(1); }, 300},
        {"cost 3", [r] { return r->getTreasureBowlGoldCost(3); }, 900},
        {"cost 4", [r] { return r->getTreasureBowlGoldCost(4); }, 900},
        {"cost 1000", [r] { return r->getTreasureBowlGoldCost(1000); }, 900},
        {"winnings 2", [r] { return r->getTreasureBowlWinnings(2); }, 2400},
        {"winnings 7", [r] { return r->getTreasureBowlWinnings(7); }, 4000},
    });
    EXPECT_EQ(r->getTreasureBowlDic(9).at("goldCost"), "900");
    EXPECT_EQ(log.count("data: missing"), 0u);
}

// The rule remembers the last record it fetched, so repeated reads of one battlefield skip the
// table. The test checks this both by the lookup counter and by the address of the returned
// record.
TEST_F(Rules, SceneRecordCache) {
    SceneRule* s = SceneRule::getInstance();
    // The singleton may already have counted lookups in earlier tests, so the check uses the
    // difference from this starting value and not an absolute number.
    int before = s->tableLookups();
    const DataRecord* a = &s->getSceneDic(3);
    const DataRecord* b = &s->getSceneDic(3);
    // Compares addresses, not contents: the second call has to hand back the very same record
    // object.
    EXPECT_EQ(a, b);
    EXPECT_EQ(s->tableLookups(), before + 1);
    // Going from 3 to 1 and back checks that a change of id replaces the remembered record. A
    // stale one would answer 5 for battlefield 1, whose level is 1.
    EXPECT_EQ(s->getSceneNeedLevel(3), 5);
    EXPECT_EQ(s->getSceneNeedLevel(1), 1);
    EXPECT_EQ(s->getSceneNeedLevel(3), 5);
    EXPECT_EQ(s->getSceneDic(2).at("level"), "3");
    EXPECT_EQ(s->getSceneDic(-1).size(), 0u);  // the initial last id is not a valid cache hit
}

TEST_F(Rules, SceneFields) {
    SceneRule* s = SceneRule::getInstance();
    LogCapture log;
    expectInts({
        {"image", [s] { return s->getSceneImgId(1); }, 40001},
        {"level", [s] { return s->getSceneNeedLevel(2); }, 3},
        {"magnification", [s] { return s->getSceneMagnification(3); }, 5},
        {"ariseBossCount", [s] { return s->getSceneBossCount(1); }, 1},
    });
    expectFloats({
        {"skillSoldierProbability", [s] { return s->getSkillNpcProbability(1); }, 0.3f},
        {"defaultMaxWinScoreCoefficient", [s] { return s->getScoreCoefficient(1); }, 1.5f},
        {"scoreCycleCoefficientAddition", [s] { return s->getCycleScoreCoefficientAddition(1); }, 0.25f},
        {"attackCumulativeCoefficientAddition", [s] { return s->getAttackScoreCoefficientAddition(1); },
         0.75f},
        {"scoreCycleHitRate", [s] { return s->getSceneScoreHitRate(1); }, 0.6f},
        {"loseScoreCycleHitRate", [s] { return s->getSceneLoseHitRate(1); }, 0.2f},
        {"scoreTroopsHitRate", [s] { return s->getTroopsHitRate(1); }, 0.9f},
    });
    EXPECT_EQ(s->getSceneName(1), "洛阳城");
    // The bar separates groups and the underscore separates ids within a group, so "101_102|201"
    // becomes {101, 102} and {201}. getSceneFormation returns the same field unsplit.
    EXPECT_EQ(s->getSceneFormationVector(1), (std::vector<std::vector<int>>{{101, 102}, {201}}));
    EXPECT_EQ(s->getSceneFormation(1), "101_102|201");
    // Repeated ids are kept: a battlefield that lists 9 twice gives two entries, not one.
    EXPECT_EQ(s->getSceneBossId(3), (std::vector<int>{9, 9}));
    EXPECT_EQ(s->getSkillNpcId(1), (std::vector<int>{7}));
    EXPECT_EQ(s->getNpcId(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(s->getNpcProbabilitys(3), (std::vector<float>{0.25f, 0.75f}));
    // The combined list has a fixed order: 9 comes first, then the skill soldier 7, then the
    // soldiers 1 and 2, the last two parts matching the separate lists checked above.
    EXPECT_EQ(s->getAllNpcId(1), (std::vector<int>{9, 7, 1, 2}));
    EXPECT_EQ(log.count("data: missing"), 0u);
}

// Bands 1 and 2 have their own score lists and any other number tried here falls back to the list
// of band 3, including 0, 7 and -1. An unexpected band therefore still yields scores to pick from.
TEST_F(Rules, ScoreBands) {
    SceneRule* s = SceneRule::getInstance();
    struct Case {
        int band;
        std::vector<int> scores;
    };
    for (const auto& c : {Case{1, {1, 2, 3}}, Case{2, {4, 5}}, Case{3, {6, 7, 8}}, Case{0, {6, 7, 8}},
                          Case{7, {6, 7, 8}}, Case{-1, {6, 7, 8}}}) {
        EXPECT_EQ(s->getScoreVector(1, c.band), c.scores) << c.band;
    }
}

// The fixture lists the ids out of numeric order on purpose of the check: a container sorted by
// key would give 1, 2, 3 and fail here.
TEST_F(Rules, BattlefieldsAreListedInFileOrder) {
    EXPECT_EQ(SceneRule::getInstance()->getAllSceneId(), (std::vector<int>{2, 1, 3}));
}

// The counterpart to the test above: when the file is already ascending, the result must stay
// ascending, so an implementation that merely reverses some other order can't satisfy both.
TEST(RulesVariant, BattlefieldsInAscendingFileOrder) {
    TempDir res, data;
    testsupport::useRoots(res.path(), data.path());
    // The records carry nothing but an id, which shows that listing battlefields needs no other
    // field.
    res.write("xml/Scenes.xml",
              xmlRecords("<r><id a=\"1\">1</id></r><r><id a=\"1\">2</id></r><r><id a=\"1\">3</id></r>"));
    EXPECT_EQ(SceneRule::getInstance()->getAllSceneId(), (std::vector<int>{1, 2, 3}));
}

TEST(RulesVariant, NoBattlefieldsGiveAnEmptyList) {
    TempDir res, data;
    testsupport::useRoots(res.path(), data.path());
    res.write("xml/Scenes.xml", xmlRecords(""));
    EXPECT_TRUE(SceneRule::getInstance()->getAllSceneId().empty());
}

// A zero keeps its place in the vector, so "5_0_5" gives three slots with the middle one unfilled.
// Dropping zeros would shift the soldiers behind them. getFormationAttribute returns the raw text,
// hence "50" as a string.
TEST_F(Rules, Formations) {
    FormationRule* f = FormationRule::getInstance();
    EXPECT_EQ(f->getFormationNpcVector(101), (std::vector<int>{5, 0, 5}));
    EXPECT_EQ(f->getFormation(101), "5_0_5");
    EXPECT_EQ(f->getFormationSpeed(101), 40);
    EXPECT_EQ(f->getFormationType(101), 1);
    EXPECT_EQ(f->getFormationType(102), 2);
    EXPECT_EQ(f->getFormationDic(201).at("formation"), "2_2");
    EXPECT_EQ(f->getFormationAttribute(201, "speed"), "50");
}

// Besides plain fields, this covers the calls that go from a soldier to its model. Names, path,
// anchor and sizes depend on the model id and not the soldier id: soldier 7 uses model 6, so its
// path is "model/6/".
TEST_F(Rules, SoldierFieldsAndForwarders) {
    NPCRule* n = NPCRule::getInstance();
    LogCapture log;
    expectInts({
        {"model", [n] { return n->getNpcModelId(7); }, 6},
        {"integral", [n] { return n->getNpcIntegral(9); }, 90},
        {"moneylow", [n] { return n->getNpcMoneyMin(9); }, 200},
        {"money", [n] { return n->getNpcMoneyMax(9); }, 300},
        {"anger", [n] { return n->getNpcAnger(1); }, 5},
        {"skillId", [n] { return n->getNpcSkillId(7); }, 30001},
        {"skillId none", [n] { return n->getNpcSkillId(1); }, 0},
        {"moveSpeed", [n] { return n->getNpcSpeed(1); }, 50},
        {"attackType", [n] { return n->getNpcAttackType(5); }, 2},
        {"attackPenalty", [n] { return n->getNpcAttackPenalty(1); }, 15},
    });
    expectFloats({
        {"dodge", [n] { return n->getNpcDodge(1); }, 0.1f},
        {"attackProbability", [n] { return n->getNpcAttackProbability(1); }, 0.2f},
        {"standbyProbability", [n] { return n->getNpcStandProbability(1); }, 0.3f},
        {"speedUpProbability", [n] { return n->getNpcSpeedUpProbability(1); }, 0.4f},
        {"reducerProbability", [n] { return n->getNpcSpeedDownProbability(1); }, 0.5f},
    });
    EXPECT_EQ(n->getNpcName(9), "吕布");
    EXPECT_EQ(n->getNpcDesc(9), "人中吕布");
    EXPECT_EQ(n->getNpcFrameNameByNpcId(1, 2, false), "5_walk");
    EXPECT_EQ(n->getNpcFirstFrameNameByNpcId(7, 11), "6_die_0000.png");
    EXPECT_EQ(n->getNpcImgPath(7), "model/6/");
    EXPECT_EQ(n->getNpcAnchorPoint(1), engine::Vec2(0.5f, 0.125f));
    EXPECT_EQ(n->getNpcHurtSize(1), engine::Size(80, 120));
    // A size of 0 by 0 is a valid value here. It equals the attack size of model 5 in
    // ModelAnchorsAndSizes, and the log check below confirms that it doesn't stem from a missing
    // field.
    EXPECT_EQ(n->getNpcAttackSize(1), engine::Size(0, 0));
    EXPECT_EQ(n->getNpcAttackSize(7), engine::Size(140, 60));
    EXPECT_EQ(log.count("data: missing"), 0u);
}

// Both ends of the money range can be drawn. Equal ends leave a single possible value, so soldier
// 1 must give 10 on each of the 200 random draws.
TEST_F(Rules, SoldierMoneyIsDrawnFromItsRange) {
    NPCRule* n = NPCRule::getInstance();
    for (int i = 0; i < 200; ++i) EXPECT_EQ(n->getNpcMoney(1), 10);  // moneylow = money = 10
    std::set<int> seen;
    int k = 0;
    // Counting up modulo the range visits each offset in turn. For soldier 2 the range is 3, so
    // offsets 0, 1 and 2 give 10, 11 and 12; a range one too small would never reach 12.
    GameUtils::getInstance()->setDrawOverride([&k](int range) { return k++ % range; });
    for (int i = 0; i < 30; ++i) seen.insert(n->getNpcMoney(2));  // 10 … 12
    GameUtils::getInstance()->setDrawOverride(nullptr);
    EXPECT_EQ(seen, (std::set<int>{10, 11, 12}));
    // Back on the real generator, where the values that turn up are a matter of chance, so only
    // the bounds are checked.
    for (int i = 0; i < 300; ++i) {
        int v = n->getNpcMoney(2);
        EXPECT_TRUE(v >= 10 && v <= 12) << v;
    }
}

// States are numbered from 1 to 14 in the order of the stems array, hence the index s - 1. A name
// is the model id, an underscore and the stem; the first frame adds "_0000.png".
TEST_F(Rules, ModelNames) {
    ModelRule* m = ModelRule::getInstance();
    const char* stems[] = {"stand",    "walk",     "run",           "attack",      "attack_1",
                           "attack_2", "attack_3", "attack_4",      "attack_5",    "hurt",
                           "die",      "skill",    "attack_effect", "skill_effect"};
    for (int s = 1; s <= 14; ++s) {
        std::string stem = std::string("5_") + stems[s - 1];
        EXPECT_EQ(m->getModelFrameNameByModelId(5, s, false), stem);
        EXPECT_EQ(m->getModelFrameNameByModelId(5, s, true), stem + ".png");
        EXPECT_EQ(m->getModelFirstFrameNameByModelId(5, s), stem + "_0000.png");
    }
    // Repeats a few names as literals, so a slip in the way the loop assembles its expected
    // strings can't hide a wrong result.
    EXPECT_EQ(m->getModelFrameNameByModelId(5, 2, false), "5_walk");
    EXPECT_EQ(m->getModelFrameNameByModelId(5, 2, true), "5_walk.png");
    EXPECT_EQ(m->getModelFirstFrameNameByModelId(5, 11), "5_die_0000.png");
    EXPECT_EQ(m->getModelPath(5), "model/5/");
    EXPECT_EQ(m->getSkillHitFrameName(30001, true), "30001_skill_hit.png");
    EXPECT_EQ(m->getSkillHitFrameName(30001, false), "30001_skill_hit");
    LogCapture log;
    // 0 and 15 lie just outside the valid states. Each gives an empty name and its own log line,
    // which makes two in total.
    EXPECT_EQ(m->getModelFrameNameByModelId(5, 0, true), "");
    EXPECT_EQ(m->getModelFirstFrameNameByModelId(5, 15), "");
    EXPECT_EQ(log.count("no frame name"), 2u);
}

TEST_F(Rules, ModelAnchorsAndSizes) {
    ModelRule* m = ModelRule::getInstance();
    EXPECT_EQ(m->getModelAnchorPoint(5), engine::Vec2(0.5f, 0.125f));
    EXPECT_EQ(m->getModelAttackEffectAnchorPoint(5), engine::Vec2(0.25f, 0.75f));
    EXPECT_EQ(m->getModelSkillEffectAnchorPoint(5), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(m->getModelHurtSize(5), engine::Size(80, 120));
    EXPECT_EQ(m->getModelAttackSize(5), engine::Size(0, 0));
    EXPECT_EQ(m->getSkillHitAnchorPoint(30001), engine::Vec2(0.5f, 0.25f));
    struct Case {
        const char* text;
        engine::Size size;
    };
    LogCapture quiet;
    // A missing second number counts as 0, so "7" is 7 by 0, and numbers after the second are
    // ignored, so "80_120_5" is still 80 by 120.
    for (const auto& c : {Case{"0", {0, 0}}, Case{"80_120", {80, 120}}, Case{"80_120_5", {80, 120}},
                          Case{"7", {7, 0}}, Case{"", {0, 0}}}) {
        EXPECT_EQ(ModelRule::parseSize(c.text), c.size) << c.text;
    }
}

TEST_F(Rules, Warriors) {
    RoleRule* r = RoleRule::getInstance();
    LogCapture quiet;
    EXPECT_EQ(r->getAllRoleId(), (std::vector<int>{20002, 20003, 20001}));  // sequences 1, 2, 3
    // The free warriors keep the order of the stored text. By sequence 20003 (2) would come before
    // 20001 (3), so this also shows that the sorting of getAllRoleId isn't applied here.
    EXPECT_EQ(r->getFreeRolesVector(), (std::vector<int>{20001, 20003}));
    EXPECT_EQ(r->getFreeRoles(), "20001_20003");
    EXPECT_EQ(r->getRoleCost(20002), 5000);
    EXPECT_EQ(r->getRoleSpeed(20001), 200);
    EXPECT_FLOAT_EQ(r->getRoleAttackSpeed(20001), 0.8f);
    EXPECT_EQ(r->getRoleSkillId(20001), 30001);
    EXPECT_EQ(r->getRoleSequence(20003), 2);
    EXPECT_EQ(r->getRoleSkillFrameNum(20003), 7);
    EXPECT_EQ(r->getRoleName(20002), "苍澜");
    EXPECT_EQ(r->getRoleDesc(20002), "蓝甲骁骑");
    // Warriors share the numbered states of ModelNames: 12 is the skill and 5 is attack_1.
    EXPECT_EQ(r->getRoleFrameNameByRoleId(20001, 12, true), "20001_skill.png");
    EXPECT_EQ(r->getRoleFirstFrameNameByRoleId(20001, 5), "20001_attack_1_0000.png");
    EXPECT_EQ(r->getRoleImgPath(20001), "model/20001/");
    EXPECT_EQ(r->getRoleHurtSize(20001), engine::Size(90, 160));
    EXPECT_EQ(r->getRoleAttackSize(20001), engine::Size(160, 90));
    EXPECT_EQ(r->getRoleAnchorPoint(20001), engine::Vec2(0.5f, 0.125f));
    EXPECT_EQ(r->getRoleAttackEffectAnchorPoint(20001), engine::Vec2(0.25f, 0.75f));
    EXPECT_EQ(r->getRoleSkillEffectAnchorPoint(20001), engine::Vec2(0.5f, 0.5f));
    // Which of them the player owns comes from the record (tests/game/record).
}

TEST_F(Rules, Skills) {
    SkillRule* s = SkillRule::getInstance();
    EXPECT_EQ(s->getSkillCost(30001), 100);
    EXPECT_EQ(s->getSkillName(30001), "横扫千军");
    // The same anchor that ModelRule reports for this skill in ModelAnchorsAndSizes, so the two
    // accessors have to agree.
    EXPECT_EQ(s->getSkillHitAnchorPoint(30001), engine::Vec2(0.5f, 0.25f));
    EXPECT_EQ(s->getSkillDic(30001).size(), 5u);
}

// Each title stores the integral needed on top of the titles before it, and the level is found
// from the running sum. Requirements of 0, 100 and 200 put level 3 at 300, so 299 is still level
// 2. Below the first requirement, as with -5, the level is 0.
TEST_F(Rules, TitleLevelFromIntegral) {
    TitleRule* t = TitleRule::getInstance();
    struct Case {
        int integral, level;
    };
    for (Case c : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{299, 2}, Case{300, 3}, Case{699, 3},
                   Case{700, 4}, Case{10000, 4}, Case{-5, 0}}) {
        EXPECT_EQ(t->getTitleLevelByIntegral(c.integral), c.level) << c.integral;
    }
    // Returns what is left after paying for all titles up to the given level: level 3 takes 0 +
    // 100 + 200 = 300, so 350 leaves 50. Level 1 takes nothing, so 40 stays 40.
    EXPECT_EQ(t->getTitleUpgradeIntegral(3, 350), 50);
    EXPECT_EQ(t->getTitleUpgradeIntegral(1, 40), 40);
    // Levels past the last title count 1 each, also for a level far out of range.
    EXPECT_EQ(t->getTitleUpgradeIntegral(1000000016, 0) - t->getTitleUpgradeIntegral(16, 0), -1000000000);
    // The requirement behind the subtraction above: 17 is the first level past the last title, and
    // it costs 1 just as level 100 does.
    EXPECT_EQ(t->getTitleIntegralByTitleLevel(17), 1);
    EXPECT_EQ(t->getTitleIntegralByTitleLevel(100), 1);
    EXPECT_EQ(t->getTitleIntegralByTitleLevel(3), 200);
}

TEST_F(Rules, TitleFields) {
    TitleRule* t = TitleRule::getInstance();
    EXPECT_EQ(t->getTitleUpgradeReward(1), 500);  // titleReward 1_500
    EXPECT_EQ(t->getTitleUpgradeReward(4), 2000);
    EXPECT_EQ(t->getEvenStrokes(3), 3);
    EXPECT_FLOAT_EQ(t->getTitleAttackAddition(2), 0.02f);
    EXPECT_FLOAT_EQ(t->getTitleSpeedAddition(2), 0.04f);
    EXPECT_EQ(t->getTitleNameByTitleLevel(4), "百夫长");
    EXPECT_EQ(t->getTitleNameByLevel(1), "士卒");
    EXPECT_EQ(t->getTitleAttribute(2, "integral"), "100");
}

// Uses a first requirement above zero, which the fixture lacks, so level 0 is reachable with a
// positive integral. The second title needs another 100 on top of the first, so 100 gives level 1
// and not 2, and 200 gives level 2.
TEST(RulesVariant, IntegralBelowTheFirstRequirementIsLevelZero) {
    TempDir res, data;
    testsupport::useRoots(res.path(), data.path());
    res.write("xml/Title.xml", xmlRecords("<r><l a=\"1\">1</l><integral a=\"1\">100</integral></r>"
                                          "<r><l a=\"1\">2</l><integral a=\"1\">100</integral></r>"));
    TitleRule* t = TitleRule::getInstance();
    EXPECT_EQ(t->getTitleLevelByIntegral(50), 0);
    EXPECT_EQ(t->getTitleLevelByIntegral(100), 1);
    EXPECT_EQ(t->getTitleLevelByIntegral(200), 2);
}

TEST_F(Rules, Tasks) {
    TaskRule* t = TaskRule::getInstance();
    EXPECT_EQ(t->getTaskVector(2), (std::vector<int>{3, 2}));  // file order
    EXPECT_EQ(t->getTaskVector(1), (std::vector<int>{1}));
    EXPECT_TRUE(t->getTaskVector(9).empty());
    EXPECT_EQ(t->getTaskSceneId(3), 2);
    EXPECT_EQ(t->getTaskType(3), 1);
    EXPECT_EQ(t->getTaskCondition(3), (std::vector<int>{1, 10}));
    EXPECT_EQ(t->getTaskTime(3), 120);
    EXPECT_EQ(t->getTaskReward(3), 300);
    EXPECT_EQ(t->getTaskDic(1).at("scenesId"), "1");
    // Battlefield 2 has two tasks, so the counting override alternates between both positions and
    // ten picks must find each id. The set ignores the order in which they come up.
    std::set<int> seen;
    int k = 0;
    GameUtils::getInstance()->setDrawOverride([&k](int range) { return k++ % range; });
    for (int i = 0; i < 10; ++i) seen.insert(t->getRandomTaskId(2));
    GameUtils::getInstance()->setDrawOverride(nullptr);
    EXPECT_EQ(seen, (std::set<int>{3, 2}));
    LogCapture log;
    // With no task to choose from, the result is 0, and the second call adds no further log line.
    EXPECT_EQ(t->getRandomTaskId(9), 0);
    EXPECT_EQ(t->getRandomTaskId(9), 0);
    EXPECT_EQ(log.count("no daily task for battlefield 9"), 1u);
}
