// Fuzzes the XML table reader and every rule class on top of it: the first input byte picks the table the
// rest of the input replaces, the other tables stay as shipped, and every typed accessor is asked about the
// records the fuzzed table holds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game/data/asset_manifest.h"
#include "game/data/base_data_manager.h"
#include "game/data/formation_rule.h"
#include "game/data/model_rule.h"
#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"
#include "game/data/scene_rule.h"
#include "game/data/skill_rule.h"
#include "game/data/string_utils.h"
#include "game/data/system_config_rule.h"
#include "game/data/task_rule.h"
#include "game/data/title_rule.h"

// Private members the harness replaces between inputs (see MemberAccess).
#define FUZZ_MEMBER(Tag, Class, Type, member) \
    struct Tag {                              \
        using type = Type Class::*;           \
        friend type memberOf(Tag);            \
    };                                        \
    template struct MemberAccess<Tag, &Class::member>;

using TableMap = std::unordered_map<std::string, DataTablePtr>;
FUZZ_MEMBER(TablesTag, BaseDataManager, TableMap, tables_)
FUZZ_MEMBER(FormationTag, FormationRule, RecordCache, cache_)
FUZZ_MEMBER(ModelTag, ModelRule, RecordCache, cache_)
FUZZ_MEMBER(NpcTag, NPCRule, RecordCache, cache_)
FUZZ_MEMBER(RoleTag, RoleRule, RecordCache, cache_)
FUZZ_MEMBER(SceneTag, SceneRule, RecordCache, cache_)
FUZZ_MEMBER(SkillTag, SkillRule, RecordCache, cache_)
FUZZ_MEMBER(TitleTag, TitleRule, RecordCache, cache_)

namespace {
constexpr size_t kTableCount = std::size(assets::kTables);

template <typename Rule, typename Tag>
void freshCache(const char* file) {
    Rule::getInstance()->*memberOf(Tag{}) = RecordCache(file);
}

void askEverything(const std::vector<int>& ids) {
    auto* formation = FormationRule::getInstance();
    auto* model = ModelRule::getInstance();
    auto* npc = NPCRule::getInstance();
    auto* role = RoleRule::getInstance();
    auto* scene = SceneRule::getInstance();
    auto* skill = SkillRule::getInstance();
    auto* title = TitleRule::getInstance();
    auto* task = TaskRule::getInstance();
    auto* sys = SystemConfigRule::getInstance();
    for (int id : ids) {
        formation->getFormationNpcVector(id);
        formation->getFormation(id);
        formation->getFormationSpeed(id);
        formation->getFormationType(id);
        for (int s = 0; s <= 15; ++s) {
            model->getModelFrameNameByModelId(id, s, s % 2);
            model->getModelFirstFrameNameByModelId(id, s);
            npc->getNpcFrameNameByNpcId(id, s, true);
            role->getRoleFirstFrameNameByRoleId(id, s);
        }
        model->getModelHurtSize(id);
        model->getModelAttackSize(id);
        model->getModelPath(id);
        model->getSkillHitFrameName(id, true);
        npc->getNpcModelId(id);
        npc->getNpcName(id);
        npc->getNpcIntegral(id);
        npc->getNpcMoney(id);
        npc->getNpcAnger(id);
        npc->getNpcSkillId(id);
        npc->getNpcSpeed(id);
        npc->getNpcDodge(id);
        npc->getNpcAttackType(id);
        npc->getNpcAttackProbability(id);
        npc->getNpcStandProbability(id);
        npc->getNpcSpeedUpProbability(id);
        npc->getNpcSpeedDownProbability(id);
        npc->getNpcAttackPenalty(id);
        npc->getNpcAnchorPoint(id);
        npc->getNpcImgPath(id);
        npc->getNpcHurtSize(id);
        npc->getNpcAttackSize(id);
        role->getRoleModelId(id);
        role->getRoleName(id);
        role->getRoleSkillId(id);
        role->getRoleSpeed(id);
        role->getRoleAttackSpeed(id);
        role->getRoleCost(id);
        role->getRoleSequence(id);
        role->getRoleImgPath(id);
        role->getRoleHurtSize(id);
        role->getRoleAttackSize(id);
        scene->getSceneName(id);
        scene->getSceneImgId(id);
        scene->getSceneNeedLevel(id);
        scene->getSceneMagnification(id);
        scene->getSceneFormationVector(id);
        scene->getSceneFormation(id);
        scene->getSceneBossCount(id);
        scene->getSceneBossId(id);
        scene->getSkillNpcId(id);
        scene->getSkillNpcProbability(id);
        scene->getNpcId(id);
        scene->getNpcProbabilitys(id);
        for (int band = 1; band <= 3; ++band) scene->getScoreVector(id, band);
        scene->getScoreCoefficient(id);
        scene->getCycleScoreCoefficientAddition(id);
        scene->getAttackScoreCoefficientAddition(id);
        scene->getSceneScoreHitRate(id);
        scene->getSceneLoseHitRate(id);
        scene->getTroopsHitRate(id);
        scene->getAllNpcId(id);
        skill->getSkillCost(id);
        skill->getSkillName(id);
        title->getTitleLevelByIntegral(id);
        title->getTitleUpgradeIntegral(id, id);
        title->getTitleIntegralByTitleLevel(id);
        title->getTitleNameByTitleLevel(id);
        title->getTitleUpgradeReward(id);
        title->getEvenStrokes(id);
        title->getTitleAttackAddition(id);
        title->getTitleSpeedAddition(id);
        task->getTaskVector(id);
        task->getRandomTaskId(id);
        task->getTaskSceneId(id);
        task->getTaskType(id);
        task->getTaskCondition(id);
        task->getTaskTime(id);
        task->getTaskReward(id);
        sys->getLoginReward(id);
        sys->getTreasureBowlGoldCost(id);
        sys->getTreasureBowlWinnings(id);
    }
    role->getAllRoleId();
    role->getFreeRolesVector();
    scene->getAllSceneId();
    sys->getInitGold();
    sys->getAttackCost();
    sys->getScoreConversionCycleMinTime();
    sys->getScoreConversionCycleMaxTime();
    sys->getLoseScoreConversionCycleMinTime();
    sys->getLoseScoreConversionCycleMaxTime();
    sys->getSendTroopsMinTime();
    sys->getSendTroopsMaxTime();
    sys->getSentTroopsMinNumber();
    sys->getSentTroopsMaxNumber();
    sys->getOnlineReward();
    sys->getOnlineRewardTime();
    sys->getOnlineRewardTimes();
    sys->getTaskCount();
    sys->getTaskTime(true);
    sys->getTaskTime(false);
    sys->getFirstProbability();
    sys->getSecondProbability();
    sys->getThirdProbability();
    sys->getWheelMultiple();
    sys->getWheelMultiple(true, 0.5f);
    sys->getWheelMultiple(false, 1.0f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    if (size < 1) return 0;
    const std::string name = assets::kTables[data[0] % kTableCount];
    BaseDataManager* manager = BaseDataManager::getInstance();
    TableMap& tables = manager->*memberOf(TablesTag{});
    // The shipped tables are read once; every input starts from them.
    static const TableMap shipped = [&] {
        for (const char* t : assets::kTables) manager->getXml(t);
        return tables;
    }();
    tables = shipped;
    auto table = std::make_shared<const DataTable>(
        BaseDataManager::parseTable(name, reinterpret_cast<const char*>(data + 1), size - 1));
    tables[name] = table;

    freshCache<FormationRule, FormationTag>("BaseFormation.xml");
    freshCache<ModelRule, ModelTag>("ModelConfig.xml");
    freshCache<NPCRule, NpcTag>("Soldier.xml");
    freshCache<RoleRule, RoleTag>("Role.xml");
    freshCache<SceneRule, SceneTag>("Scenes.xml");
    freshCache<SkillRule, SkillTag>("Skill.xml");
    freshCache<TitleRule, TitleTag>("Title.xml");

    // The records of the fuzzed table, a few ids around them and the ones the game asks for most.
    std::vector<int> ids = {0, 1, -1, 40001, 10001};
    for (const std::string& key : table->keys()) {
        if (ids.size() >= 24) break;
        ids.push_back(StringUtils::stringToInt(key));
    }
    askEverything(ids);
    return 0;
}
