// Derives the cast from the content tables: which models are soldiers, skill soldiers, generals and
// warriors, which army each belongs to, and the geometry the model table gives them.
#include "cast.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "game/data/asset_manifest.h"
#include "game/data/skill_id.h"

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
    const Table& models = content.table("ModelConfig.xml");
    if (!models.loaded || models.records.empty()) return madeUpCast();

    Cast c;
    const Table& scenes = content.table("Scenes.xml");
    const Table& soldiers = content.table("Soldier.xml");
    const Table& roles = content.table("Role.xml");
    const Table& skills = content.table("Skill.xml");

    int index = 0;
    for (const Record& r : scenes.records) {
        BattlefieldInfo b;
        b.id = std::atoi(r.key.c_str());
        b.image = r.integer("image", b.id);
        b.index = index++;
        c.battlefields.push_back(b);
    }

    // Soldier id -> (army, general?) from the battlefields, in table order.
    std::map<int, int> soldierArmy;
    std::set<int> generals;
    for (const Record& r : scenes.records) {
        int army = static_cast<int>(&r - &scenes.records[0]);
        for (const char* field : {"bossIds", "skillSoldierIds", "soldierIds"}) {
            for (int sid : intList(r.text(field))) {
                soldierArmy.emplace(sid, army);
                if (std::string(field) == "bossIds") generals.insert(sid);
            }
        }
    }
    // Troop columns may use soldiers of their own.
    for (const Record& r : content.table("BaseFormation.xml").records)
        for (int sid : intList(r.text("formation")))
            if (sid) soldierArmy.emplace(sid, 0);

    std::map<int, ModelInfo> byModel;
    for (const Record& r : models.records) {
        ModelInfo m;
        m.id = std::atoi(r.key.c_str());
        m.pointX = r.number("pointX", 0.5);
        m.pointY = r.number("pointY", 0.2);
        m.attackPointX = r.number("attackpointX", 0.5);
        m.attackPointY = r.number("attackpointY", 0.5);
        m.skillPointX = r.number("skillpointX", 0.5);
        m.skillPointY = r.number("skillpointY", 0.5);
        readSize(r.text("size", "0"), &m.hurtW, &m.hurtH);
        m.weapon = r.text("weapon");
        m.shield = r.text("shield");
        m.helmet = r.text("helmet");
        m.colour = r.text("colour");
        m.trim = r.text("trim");
        m.armyName = r.text("army");
        m.cape = r.get("cape") ? r.integer("cape") : -1;
        std::string kind = r.text("kind");
        if (kind == "general")
            m.kind = ActorKind::General;
        else if (kind == "warrior")
            m.kind = ActorKind::Warrior;
        int cw = 0, ch = 0;
        readSize(r.text("canvas", "0"), &cw, &ch);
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
    for (const Record& r : roles.records) {
        int mid = r.integer("model", std::atoi(r.key.c_str()));
        auto it = byModel.find(mid);
        if (it == byModel.end()) continue;
        it->second.kind = ActorKind::Warrior;
        it->second.skillId = r.integer("skillId");
        if (seenModel.insert(mid).second) order.push_back(mid);
    }
    std::map<int, int> armyCount;
    for (const Record& r : soldiers.records) {
        int sid = std::atoi(r.key.c_str());
        int mid = r.integer("model");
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
        } else if (r.integer("skillId") != 0 && m.kind == ActorKind::Soldier && m.skillId == 0) {
            m.kind = ActorKind::SkillSoldier;
            m.skillId = r.integer("skillId");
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
    for (const Record& r : skills.records) {
        SkillInfo k;
        k.id = std::atoi(r.key.c_str());
        readSize(r.text("canvas", "0"), &k.canvasW, &k.canvasH);
        k.frames = r.integer("frames");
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
