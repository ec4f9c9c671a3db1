// The shipped tables (content/xml and content/language) through every accessor: every
// record loads, every field an accessor asks for is present (no "data: missing" log line), every language key
// resolves, and every id a table refers to exists. Skipped while content/xml holds no table.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "game/data/asset_manifest.h"
#include "game/data/base_data_manager.h"
#include "game/data/formation_rule.h"
#include "game/data/game_utils.h"
#include "game/data/model_rule.h"
#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"
#include "game/data/scene_rule.h"
#include "game/data/skill_id.h"
#include "game/data/skill_rule.h"
#include "game/data/string_utils.h"
#include "game/data/system_config_rule.h"
#include "game/data/task_rule.h"
#include "game/data/title_rule.h"
#include "tests/game/data/data_test_support.h"

using testsupport::LogCapture;
using testsupport::TempDir;

namespace {
// One .xml file is enough for the tests to run. The error_code overloads turn a directory that is
// absent or can't be opened into false instead of an exception, so a checkout without tables skips
// the tests rather than failing them.
bool contentPresent() {
    std::error_code ec;
    std::string dir = testsupport::contentRoot() + "xml";
    if (!std::filesystem::is_directory(dir, ec)) return false;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".xml") return true;
    }
    return false;
}

// Reads the ids from the loaded table itself, so the loops below cover new records without being
// edited. The roots must be set first, as the fixture does, and the keys must be numeric.
std::vector<int> ids(const char* table) {
    std::vector<int> out;
    for (const auto& [key, record] : *BaseDataManager::getInstance()->getXml(table))
        out.push_back(StringUtils::stringToInt(key));
    return out;
}

// Records are keyed by the decimal text of their id, so the number is converted before the lookup.
// This is the check behind the cross-table references in the tests below.
bool has(const char* table, int id) {
    return BaseDataManager::getInstance()->getXml(table)->contains(std::to_string(id));
}

// Text that comes back as "missLanguage" stands for a key with no entry in the language table.
// That string isn't empty, so the second check alone would let it pass.
void expectName(const std::string& text, const std::string& what) {
    EXPECT_NE(text, "missLanguage") << what;
    EXPECT_FALSE(text.empty()) << what;
}

// Same setup as the Rules fixture but over the shipped content, with writes still going to a
// temporary directory. GTEST_SKIP in SetUp leaves the function at once and keeps the body from
// running, so no accessor is called without tables.
class ShippedTables : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!contentPresent()) GTEST_SKIP() << "content/xml holds no table yet";
        testsupport::useRoots(testsupport::contentRoot(), writable_.path());
    }
    TempDir writable_;
};
}  // namespace

TEST_F(ShippedTables, EveryTableLoadsWithRecords) {
    LogCapture log;
    // Goes through the manifest's list of tables, so a table added there is covered without a
    // change here.
    for (const char* t : assets::kTables)
        EXPECT_FALSE(BaseDataManager::getInstance()->getXml(t)->empty()) << t;
    EXPECT_EQ(log.count("data: cannot"), 0u);
    // Turns each captured line into a failure of its own, so the report shows the message text and
    // not just a count. Lines with other prefixes than the one counted above fail the test as
    // well.
    for (const auto& l : log.lines()) ADD_FAILURE() << l;
}

TEST_F(ShippedTables, SystemTablesThroughEveryAccessor) {
    SystemConfigRule* r = SystemConfigRule::getInstance();
    LogCapture log;
    EXPECT_GT(r->getInitGold(), 0);
    EXPECT_GT(r->getAttackCost(), 0);
    // Lower and upper limits are separate fields, so nothing in the table itself keeps them in
    // order. Equal limits are accepted.
    EXPECT_LE(r->getScoreConversionCycleMinTime(), r->getScoreConversionCycleMaxTime());
    EXPECT_LE(r->getLoseScoreConversionCycleMinTime(), r->getLoseScoreConversionCycleMaxTime());
    EXPECT_LE(r->getSendTroopsMinTime(), r->getSendTroopsMaxTime());
    EXPECT_LE(r->getSentTroopsMinNumber(), r->getSentTroopsMaxNumber());
    EXPECT_GT(r->getOnlineReward(), 0);
    EXPECT_GT(r->getOnlineRewardTime(), 0);
    EXPECT_GE(r->getOnlineRewardTimes(), 0);
    EXPECT_GE(r->getTaskCount(), 0);
    EXPECT_GE(r->getTaskTime(true), 0);
    EXPECT_GE(r->getTaskTime(false), 0);
    for (int day = 1; day <= 7; ++day) EXPECT_GT(r->getLoginReward(day), 0) << "day " << day;
    for (const std::string& list :
         {r->getFirstProbability(), r->getSecondProbability(), r->getThirdProbability()}) {
        std::vector<float> w = StringUtils::getFloatVectorFromString(list, "_");
        // A seventh weight would be dropped when drawing, as LotteryDrawMapsBucketsToMultiples
        // shows, and its share of the draws would then give no multiple.
        EXPECT_LE(w.size(), 6u) << list;
        float sum = 0;
        for (float x : w) sum += x;
        // The tolerance absorbs float rounding, since adding 0.1 repeatedly doesn't give an exact
        // sum. It is also wide enough to accept 0.9995, which could leave the last few of 10000
        // draws uncovered, so the full sweep below is needed as well.
        EXPECT_NEAR(sum, 1.0f, 0.001f) << list;
    }
    // Every draw of the wheel lands on a multiple: the weights leave no gap (-1) anywhere in the range.
    int draw = 0;
    // The override reads the sweep's own loop variable by reference, so each pass of the inner
    // loop sets the next draw directly.
    GameUtils::getInstance()->setDrawOverride([&draw](int) { return draw; });
    for (bool good : {false, true}) {
        // 0 and 500 lie on either side of the anger limit of 450, so without the good flag the
        // sweep uses both the third list and the first.
        for (float anger : {0.0f, 500.0f}) {
            for (draw = 0; draw < 10000; ++draw) {
                int m = r->getWheelMultiple(good, anger);
                if (m < 1 || m > 6) {
                    ADD_FAILURE() << "draw " << draw << " gives " << m << " (good " << good << ", anger "
                                  << anger << ")";
                    // Leaves the sweep at the first bad draw, so a gap of a thousand draws is
                    // reported once. The other combinations of flag and anger are still tried.
                    break;
                }
            }
        }
    }
    // An empty function removes the override, which must not outlive the local variable it refers
    // to.
    GameUtils::getInstance()->setDrawOverride({});
    for (int n : ids("TreasureBowl.xml")) {
        EXPECT_GT(r->getTreasureBowlGoldCost(n), 0) << "bowl " << n;
        EXPECT_GT(r->getTreasureBowlWinnings(n), 0) << "bowl " << n;
    }
    EXPECT_TRUE(has("TreasureBowl.xml", 1)) << "completion counts start at 1";
    EXPECT_EQ(log.count("data:"), 0u);
    for (const auto& l : log.lines()) ADD_FAILURE() << l;
}

// Follows references from battlefields to formations and on to soldiers. Accessors whose result
// has no fixed limits are called with the result dropped: the call itself would log a missing
// field, and the log check at the end catches it.
TEST_F(ShippedTables, BattlefieldsAndFormationsThroughEveryAccessor) {
    SceneRule* s = SceneRule::getInstance();
    FormationRule* f = FormationRule::getInstance();
    LogCapture log;
    std::vector<int> scenes = s->getAllSceneId();
    EXPECT_FALSE(scenes.empty());
    for (int id : scenes) {
        // Adds the record id to the message of any failure inside this pass of the loop, including
        // those raised in expectName.
        SCOPED_TRACE("battlefield " + std::to_string(id));
        expectName(s->getSceneName(id), "name");
        EXPECT_GT(s->getSceneImgId(id), 0);
        EXPECT_GE(s->getSceneNeedLevel(id), 1);
        EXPECT_GE(s->getSceneMagnification(id), 1);
        std::vector<std::vector<int>> groups = s->getSceneFormationVector(id);
        EXPECT_EQ(groups.size(), 2u) << s->getSceneFormation(id);
        for (const auto& g : groups) {
            for (int fid : g) EXPECT_TRUE(has("BaseFormation.xml", fid)) << "formation " << fid;
        }
        EXPECT_GE(s->getSceneBossCount(id), 1);
        EXPECT_FALSE(s->getSceneBossId(id).empty());
        EXPECT_FALSE(s->getSkillNpcId(id).empty());
        s->getSkillNpcProbability(id);
        std::vector<int> soldiers = s->getNpcId(id);
        std::vector<float> probs = s->getNpcProbabilitys(id);
        // Soldiers and probabilities are two separate lists matched by position, so a difference
        // in length would leave a soldier without a chance or a chance without a soldier.
        EXPECT_EQ(soldiers.size(), probs.size());
        float sum = 0;
        for (float p : probs) sum += p;
        EXPECT_NEAR(sum, 1.0f, 0.001f);
        // Asks for all three bands, because an empty list would leave nothing to pick a score
        // from.
        for (int band : {1, 2, 3}) EXPECT_FALSE(s->getScoreVector(id, band).empty()) << "band " << band;
        s->getScoreCoefficient(id);
        s->getCycleScoreCoefficientAddition(id);
        s->getAttackScoreCoefficientAddition(id);
        for (float rate :
             {s->getSceneScoreHitRate(id), s->getSceneLoseHitRate(id), s->getTroopsHitRate(id)}) {
            EXPECT_TRUE(rate >= 0 && rate <= 1) << rate;
        }
        for (int npc : s->getAllNpcId(id)) EXPECT_TRUE(has("Soldier.xml", npc)) << "soldier " << npc;
    }
    for (int id : ids("BaseFormation.xml")) {
        SCOPED_TRACE("formation " + std::to_string(id));
        std::vector<int> slots = f->getFormationNpcVector(id);
        EXPECT_FALSE(slots.empty()) << f->getFormation(id);
        for (int npc : slots) {
            // Slot value 0 means that no soldier stands there, so it is left out of the reference
            // check.
            if (npc != 0) {
                EXPECT_TRUE(has("Soldier.xml", npc)) << "soldier " << npc;
            }
        }
        EXPECT_GT(f->getFormationSpeed(id), 0);
        f->getFormationType(id);
    }
    EXPECT_EQ(log.count("data:"), 0u);
    for (const auto& l : log.lines()) ADD_FAILURE() << l;
}

// Checks the chain from soldiers and warriors to their models and skills, then the models and
// skills themselves. As above, bare calls are there for the log lines they would cause.
TEST_F(ShippedTables, SoldiersWarriorsModelsAndSkillsThroughEveryAccessor) {
    NPCRule* n = NPCRule::getInstance();
    RoleRule* r = RoleRule::getInstance();
    ModelRule* m = ModelRule::getInstance();
    SkillRule* k = SkillRule::getInstance();
    LogCapture log;
    for (int id : ids("Soldier.xml")) {
        SCOPED_TRACE("soldier " + std::to_string(id));
        EXPECT_TRUE(has("ModelConfig.xml", n->getNpcModelId(id)));
        expectName(n->getNpcName(id), "name");
        expectName(n->getNpcDesc(id), "feature");
        n->getNpcIntegral(id);
        EXPECT_LE(n->getNpcMoneyMin(id), n->getNpcMoneyMax(id));
        // Draws once with the real generator, so the value differs between runs and only its
        // limits can be checked.
        int money = n->getNpcMoney(id);
        EXPECT_TRUE(money >= n->getNpcMoneyMin(id) && money <= n->getNpcMoneyMax(id));
        n->getNpcAnger(id);
        int skill = n->getNpcSkillId(id);
        // A soldier may have no skill, so that value is exempt from the lookup. Warriors get no
        // such exemption further down: each must name a skill that exists.
        if (skill != kNoSkillId) {
            EXPECT_TRUE(has("Skill.xml", skill)) << "skill " << skill;
        }
        EXPECT_GT(n->getNpcSpeed(id), 0);
        n->getNpcDodge(id);
        n->getNpcAttackType(id);
        n->getNpcAttackProbability(id);
        n->getNpcStandProbability(id);
        n->getNpcSpeedUpProbability(id);
        n->getNpcSpeedDownProbability(id);
        n->getNpcAttackPenalty(id);
        // States 2 and 11 are walk and die. An empty result would mean that the name could not be
        // built.
        EXPECT_FALSE(n->getNpcFrameNameByNpcId(id, 2, true).empty());
        EXPECT_FALSE(n->getNpcFirstFrameNameByNpcId(id, 11).empty());
        n->getNpcAnchorPoint(id);
        EXPECT_FALSE(n->getNpcImgPath(id).empty());
        n->getNpcHurtSize(id);
        n->getNpcAttackSize(id);
    }
    std::vector<int> roles = r->getAllRoleId();
    EXPECT_FALSE(roles.empty());
    EXPECT_FALSE(r->getFreeRolesVector().empty()) << "a new player owns at least one warrior";
    for (int id : roles) {
        SCOPED_TRACE("warrior " + std::to_string(id));
        EXPECT_TRUE(has("ModelConfig.xml", r->getRoleModelId(id)));
        expectName(r->getRoleName(id), "name");
        expectName(r->getRoleDesc(id), "feature");
        EXPECT_TRUE(has("Skill.xml", r->getRoleSkillId(id)));
        EXPECT_GT(r->getRoleSpeed(id), 0);
        EXPECT_GT(r->getRoleAttackSpeed(id), 0);
        EXPECT_GE(r->getRoleCost(id), 0);
        r->getRoleSequence(id);
        r->getRoleFrameNameByRoleId(id, 12, true);
        r->getRoleFirstFrameNameByRoleId(id, 5);
        r->getRoleAnchorPoint(id);
        r->getRoleAttackEffectAnchorPoint(id);
        r->getRoleSkillEffectAnchorPoint(id);
        r->getRoleImgPath(id);
        r->getRoleHurtSize(id);
        r->getRoleAttackSize(id);
    }
    for (int id : ids("ModelConfig.xml")) {
        SCOPED_TRACE("model " + std::to_string(id));
        for (engine::Vec2 p : {m->getModelAnchorPoint(id), m->getModelAttackEffectAnchorPoint(id),
                               m->getModelSkillEffectAnchorPoint(id)}) {
            // Anchors are only required to be finite; no range is imposed, so a point outside the
            // picture would be accepted.
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
        engine::Size hurt = m->getModelHurtSize(id), attack = m->getModelAttackSize(id);
        // Zero is allowed, since a model may have no attack area, as model 5 in the fixture tables
        // shows. Negative sizes are not.
        EXPECT_TRUE(hurt.width >= 0 && hurt.height >= 0 && attack.width >= 0 && attack.height >= 0);
    }
    for (int id : ids("Skill.xml")) {
        SCOPED_TRACE("skill " + std::to_string(id));
        EXPECT_GT(k->getSkillCost(id), 0);
        expectName(k->getSkillName(id), "name");
        // The hit anchor can be read through both rules, and each path is called so that a missing
        // field shows up in either.
        k->getSkillHitAnchorPoint(id);
        m->getSkillHitAnchorPoint(id);
    }
    EXPECT_EQ(log.count("data:"), 0u);
    for (const auto& l : log.lines()) ADD_FAILURE() << l;
}

// The battle rules' skill operations and the fight's hit effects are tables over SkillId that the build
// checks for every skill; the shipped skill table must hold exactly those skills, so that each skill a
// warrior or a soldier names has its operation and its effect.
TEST_F(ShippedTables, TheSkillTableHoldsExactlyTheSkillsTheGameDispatches) {
    // Equality of the two sets is checked in both directions: the first loop finds table rows the
    // game doesn't know, the second finds skills that have no row.
    std::set<int> shipped;
    for (int id : ids("Skill.xml")) {
        shipped.insert(id);
        EXPECT_TRUE(skillIdOf(id).has_value()) << "skill " << id << " has no operation in the game";
    }
    for (SkillId skill : kAllSkillIds) {
        EXPECT_TRUE(shipped.count(tableId(skill))) << "skill " << tableId(skill) << " is not in Skill.xml";
        // The conversion from skill to table id and back must return the same skill; two skills
        // sharing an id would fail here.
        EXPECT_EQ(skillIdOf(tableId(skill)), skill);
    }
    // The value for "no skill" must not convert to a skill, or a soldier without one would be
    // given an operation.
    EXPECT_EQ(skillIdOf(kNoSkillId), std::nullopt);
}

TEST_F(ShippedTables, TitlesAndTasksThroughEveryAccessor) {
    TitleRule* t = TitleRule::getInstance();
    TaskRule* k = TaskRule::getInstance();
    LogCapture log;
    // Runs over the fixed levels 1 to 16 and not over the table's ids, so a missing title in the
    // middle is reported.
    for (int level = 1; level <= 16; ++level) {
        SCOPED_TRACE("title " + std::to_string(level));
        EXPECT_TRUE(has("Title.xml", level));
        EXPECT_GE(t->getTitleIntegralByTitleLevel(level), 0);
        expectName(t->getTitleNameByTitleLevel(level), "titleName");
        EXPECT_GE(t->getTitleUpgradeReward(level), 0);
        EXPECT_GE(t->getEvenStrokes(level), 1);
        t->getTitleAttackAddition(level);
        t->getTitleSpeedAddition(level);
    }
    EXPECT_GE(t->getTitleLevelByIntegral(0), 0);
    // Close to the largest 32-bit int but still within it. The sum of all requirements has to stay
    // below this number, and the level must stop at 16 although levels past the last title cost
    // just 1 each.
    EXPECT_EQ(t->getTitleLevelByIntegral(2000000000), 16);
    for (int id : ids("DailyTasks.xml")) {
        SCOPED_TRACE("task " + std::to_string(id));
        EXPECT_TRUE(has("Scenes.xml", k->getTaskSceneId(id)));
        k->getTaskType(id);
        std::vector<int> cond = k->getTaskCondition(id);
        // ASSERT ends the test here, because the next line reads the first element and must not do
        // so on an empty vector.
        ASSERT_GE(cond.size(), 2u);
        // The first number of a condition is the id of a soldier, so it has to exist in the
        // soldier table.
        EXPECT_TRUE(has("Soldier.xml", cond[0])) << "soldier " << cond[0];
        EXPECT_GT(k->getTaskTime(id), 0);
        EXPECT_GT(k->getTaskReward(id), 0);
    }
    // Looks from the battlefields to the tasks, which the loop above can't do: a battlefield that
    // no task names would make getRandomTaskId return 0.
    for (int scene : SceneRule::getInstance()->getAllSceneId()) {
        EXPECT_FALSE(k->getTaskVector(scene).empty()) << "battlefield " << scene << " has no daily task";
    }
    EXPECT_EQ(log.count("data:"), 0u);
    for (const auto& l : log.lines()) ADD_FAILURE() << l;
}
