// Derives the cast from the content tables: which models are soldiers, skill soldiers, generals and
// warriors, which army each belongs to, and the geometry the model table gives them.
#include "cast.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "game/data/asset_manifest.h"
#include "game/data/skill_id.h"
#include "game/data/string_utils.h"

namespace assetgen {

const ModelInfo* Cast::model(int id) const {
    for (const ModelInfo& m : models)
        if (m.id == id) return &m;
    return nullptr;
}

const SkillInfo* Cast::skill(int id) const {
    for (const SkillInfo& k : skillInfo)
        if (k.id == id) return &k;
    return nullptr;
}

const std::vector<std::string>& soldierAnimations() {
    static const std::vector<std::string> a(std::begin(assets::kSoldierAnimations),
                                            std::end(assets::kSoldierAnimations));
    return a;
}

const std::vector<std::string>& warriorAnimations() {
    static const std::vector<std::string> a(std::begin(assets::kWarriorAnimations),
                                            std::end(assets::kWarriorAnimations));
    return a;
}

const std::vector<std::string>& animationsFor(ActorKind kind) {
    return kind == ActorKind::Warrior ? warriorAnimations() : soldierAnimations();
}

int frameCount(ActorKind kind, const std::string& anim) {
    // The counts the content's timing assumes (content/README.md).
    (void)kind;
    if (anim == "walk" || anim == "run") return 8;
    if (anim == "stand") return 4;
    if (anim == "hurt") return 3;
    if (anim == "die") return 6;
    if (anim == "skill" || anim == "skill_effect") return 7;
    return 6;  // attack, attack_1 ... attack_5, attack_effect
}

int skillHitFrameCount(int skillId) {
    static constexpr std::pair<SkillId, int> kFrames[] = {
        {SkillId::rowSweep, 10},
        {SkillId::areaBlast, 12},
        {SkillId::budgetedSweep, 10},
        {SkillId::freeze, 12},
        {SkillId::doubleRow, 10},
        {SkillId::whirlwind, 21}};  // 0..16 rise, 17..20 looped, reversed back to 0
    static_assert(coversEverySkill(kFrames));
    const auto* entry = findSkill(kFrames, skillId);
    return entry ? entry->second : 10;
}

int skillHitMinimumFrames(int skillId) {
    return skillId == tableId(SkillId::whirlwind) ? 21 : 1;
}

namespace {

void frameSizeFor(ModelInfo& m) {
    switch (m.kind) {
        case ActorKind::Soldier:
        case ActorKind::SkillSoldier:
            m.frameW = m.frameH = 128;
            break;
        case ActorKind::General:
            m.frameW = m.frameH = 192;
            break;
        case ActorKind::Warrior:
            m.frameW = m.frameH = 256;
            break;
    }
}

void readSize(const std::string& text, int* w, int* h) {
    if (text == "0") {
        *w = *h = 0;
        return;
    }
    std::vector<int> v = intList(text);
    if (v.size() >= 2) {
        *w = v[0];
        *h = v[1];
    }
}

// The skill of each made-up army's skill soldiers, by army.
constexpr SkillId kArmySkills[6] = {SkillId::rowSweep, SkillId::areaBlast, SkillId::budgetedSweep,
                                    SkillId::freeze,   SkillId::doubleRow, SkillId::whirlwind};
// The skills of the made-up warriors, in warrior order.
constexpr SkillId kWarriorSkills[] = {SkillId::rowSweep, SkillId::areaBlast, SkillId::budgetedSweep,
                                      SkillId::whirlwind};

Cast madeUpCast() {
    Cast c;
    c.madeUp = true;
    for (int i = 0; i < 6; ++i) c.battlefields.push_back({40001 + i, 40001 + i, i});
    int next = 10001;
    for (int army = 0; army < 6; ++army) {
        for (int v = 0; v < 5; ++v) {
            ModelInfo m;
            m.id = next++;
            m.pointY = 0.125;
            m.army = army;
            m.variant = v;
            m.kind = v == 4 ? ActorKind::SkillSoldier : ActorKind::Soldier;
            if (m.kind == ActorKind::SkillSoldier) m.skillId = tableId(kArmySkills[army]);
            c.models.push_back(m);
        }
        ModelInfo g;
        g.id = next++;
        g.army = army;
        g.kind = ActorKind::General;
        c.models.push_back(g);
        c.generalModels.push_back(g.id);
    }
    int ids[] = {20001, 20002, 20003, 20005};
    for (int i = 0; i < 4; ++i) {
        ModelInfo w;
        w.id = ids[i];
        w.kind = ActorKind::Warrior;
        w.variant = i;
        w.skillId = tableId(kWarriorSkills[i]);
        w.pointX = 0.5;
        w.pointY = 0.125;
        c.models.push_back(w);
    }
    for (ModelInfo& m : c.models) frameSizeFor(m);
    for (SkillId skill : kAllSkillIds) {
        int s = tableId(skill);
        c.skills.push_back(s);
        c.skillInfo.push_back({s, 0, 0, skillHitFrameCount(s)});
    }
    return c;
}

}  // namespace

Cast buildCast(const Content& content) {
    const DataTable& models = content.table("ModelConfig.xml");
    if (models.empty()) return madeUpCast();

    Cast c;
    const DataTable& scenes = content.table("Scenes.xml");
    const DataTable& soldiers = content.table("Soldier.xml");
    const DataTable& roles = content.table("Role.xml");
    const DataTable& skills = content.table("Skill.xml");

    int index = 0;
    for (const auto& [key, r] : scenes) {
        BattlefieldInfo b;
        b.id = StringUtils::stringToInt(key);
        b.image = intOf(r, "image", b.id);
        b.index = index++;
        c.battlefields.push_back(b);
    }

    // Soldier id -> (army, general?) from the battlefields, in table order.
    std::map<int, int> soldierArmy;
    std::set<int> generals;
    int army = 0;
    for (const auto& [key, r] : scenes) {
        for (const char* field : {"bossIds", "skillSoldierIds", "soldierIds"}) {
            for (int sid : intList(textOf(r, field))) {
                soldierArmy.emplace(sid, army);
                if (std::string(field) == "bossIds") generals.insert(sid);
            }
        }
        ++army;
    }
    // Troop columns may use soldiers of their own.
    for (const auto& [key, r] : content.table("BaseFormation.xml"))
        for (int sid : intList(textOf(r, "formation")))
            if (sid) soldierArmy.emplace(sid, 0);

    std::map<int, ModelInfo> byModel;
    for (const auto& [key, r] : models) {
        ModelInfo m;
        m.id = StringUtils::stringToInt(key);
        m.pointX = numberOf(r, "pointX", 0.5);
        m.pointY = numberOf(r, "pointY", 0.2);
        m.attackPointX = numberOf(r, "attackpointX", 0.5);
        m.attackPointY = numberOf(r, "attackpointY", 0.5);
        m.skillPointX = numberOf(r, "skillpointX", 0.5);
        m.skillPointY = numberOf(r, "skillpointY", 0.5);
        readSize(textOf(r, "size", "0"), &m.hurtW, &m.hurtH);
        m.weapon = textOf(r, "weapon");
        m.shield = textOf(r, "shield");
        m.helmet = textOf(r, "helmet");
        m.colour = textOf(r, "colour");
        m.trim = textOf(r, "trim");
        m.armyName = textOf(r, "army");
        m.cape = intOf(r, "cape", -1);
        std::string kind = textOf(r, "kind");
        if (kind == "general")
            m.kind = ActorKind::General;
        else if (kind == "warrior")
            m.kind = ActorKind::Warrior;
        int cw = 0, ch = 0;
        readSize(textOf(r, "canvas", "0"), &cw, &ch);
        if (cw > 0 && ch > 0) {
            m.frameW = cw;
            m.frameH = ch;
        } else {
            m.frameW = 0;  // default by kind below
        }
        byModel[m.id] = m;
    }
    std::set<int> seenModel;
    std::vector<int> order;  // models in the order the actors referring to them appear
    for (const auto& [key, r] : roles) {
        int mid = intOf(r, "model", StringUtils::stringToInt(key));
        auto it = byModel.find(mid);
        if (it == byModel.end()) continue;
        it->second.kind = ActorKind::Warrior;
        it->second.skillId = intOf(r, "skillId");
        if (seenModel.insert(mid).second) order.push_back(mid);
    }
    std::map<int, int> armyCount;
    for (const auto& [key, r] : soldiers) {
        int sid = StringUtils::stringToInt(key);
        int mid = intOf(r, "model");
        auto it = byModel.find(mid);
        if (it == byModel.end() || it->second.kind == ActorKind::Warrior) continue;
        ModelInfo& m = it->second;
        bool first = seenModel.insert(mid).second;
        if (first) {
            auto a = soldierArmy.find(sid);
            m.army = a == soldierArmy.end() ? 0 : a->second;
            order.push_back(mid);
        }
        if (generals.count(sid)) {
            m.kind = ActorKind::General;
        } else if (intOf(r, "skillId") != 0 && m.kind == ActorKind::Soldier && m.skillId == 0) {
            m.kind = ActorKind::SkillSoldier;
            m.skillId = intOf(r, "skillId");
        }
    }
    for (const auto& [id, m] : byModel)
        if (seenModel.insert(id).second) order.push_back(id);

    int warriorIndex = 0;
    for (int mid : order) {
        ModelInfo m = byModel[mid];
        if (m.kind == ActorKind::Warrior)
            m.variant = warriorIndex++;
        else
            m.variant = armyCount[m.army]++;
        if (m.frameW == 0) frameSizeFor(m);
        if (m.kind == ActorKind::General) c.generalModels.push_back(m.id);
        c.models.push_back(m);
    }

    std::set<int> skillIds;
    for (SkillId skill : kAllSkillIds) skillIds.insert(tableId(skill));
    for (const auto& [key, r] : skills) {
        SkillInfo k;
        k.id = StringUtils::stringToInt(key);
        readSize(textOf(r, "canvas", "0"), &k.canvasW, &k.canvasH);
        k.frames = intOf(r, "frames");
        c.skillInfo.push_back(k);
        skillIds.insert(k.id);
    }
    c.skills.assign(skillIds.begin(), skillIds.end());
    for (int id : c.skills) {
        if (!c.skill(id)) c.skillInfo.push_back({id, 0, 0, 0});
    }
    for (SkillInfo& k : c.skillInfo) {
        if (k.canvasW <= 0 || k.canvasH <= 0) k.canvasW = k.canvasH = 0;
        int minimum = skillHitMinimumFrames(k.id);
        if (k.frames < minimum) k.frames = std::max(minimum, skillHitFrameCount(k.id));
    }
    if (c.battlefields.empty())
        for (int i = 0; i < 6; ++i) c.battlefields.push_back({40001 + i, 40001 + i, i});
    return c;
}

}  // namespace assetgen
