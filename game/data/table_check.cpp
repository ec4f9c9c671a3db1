// The value and reference checks over the content tables.
#include "game/data/table_check.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "game/data/string_utils.h"

namespace {
using SU = StringUtils;

// The weights of one draw add up to one within this. The draw resolves a ten-thousandth and the tables write
// weights to four decimals, so a sum one last digit off (0.9999) leaves a draw that picks nothing; the
// rounding of six weights read as floats stays far below it.
constexpr double kSumTolerance = 1e-6;

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Collects the problems of one run. The check methods append to found_ and carry on, so one run
// reports many faults instead of stopping at the first. It holds the table set by reference, so
// the set must outlive it.
class Findings {
  public:
    explicit Findings(const DataTableSet& tables) : tables_(tables) {}

    void bad(const DataTable& table, const std::string& key, const std::string& field, std::string what) {
        found_.push_back({table.name(), key, field, std::move(what)});
    }
    // Gives the check functions the same tables the methods look up by name, for loops that need
    // more than one field of a record.
    const DataTable& operator[](const char* name) const { return tables_[name]; }

    // Every present `field` of `table` read as the game reads it (float or int) must be above 0.
    template <typename Read>
    void positive(const char* table, const char* field, Read read, const char* what) {
        const DataTable& t = tables_[table];
        for (const auto& [key, record] : t) {
            const std::string* text = fieldText(record, field);
            // Written as "not above 0" so that a NaN is reported too; "<= 0" would let it pass.
            // Text that isn't a number reads as 0 and is reported as well. An absent field is
            // skipped here, since checkTableReferences reports it through present().
            if (text && !(read(*text) > 0)) bad(t, key, field, std::string(what) + ", is " + *text);
        }
    }
    // Reads the field as a "_" list and checks each value's range; with sumToOne the total is
    // checked too. An empty list then adds up to 0 and is reported, while without sumToOne it
    // passes.
    void probabilities(const char* table, const char* field, bool sumToOne) {
        const DataTable& t = tables_[table];
        for (const auto& [key, record] : t) {
            const std::string* text = fieldText(record, field);
            if (!text) continue;
            double sum = 0;
            for (float p : SU::getFloatVectorFromString(*text, "_")) {
                // The negated form also catches NaN, which the sum test below would miss because
                // comparing NaN is false.
                if (!(p >= 0 && p <= 1))
                    bad(t, key, field, "probability " + number(static_cast<double>(p)) + " outside 0 ... 1");
                sum += static_cast<double>(p);
            }
            // "0.3333_0.3333_0.3333" adds up to 0.9999, which is 0.0001 short and so far outside
            // the tolerance.
            if (sumToOne && std::fabs(sum - 1) > kSumTolerance)
                bad(t, key, field, "probabilities add up to " + number(sum));
        }
    }

    // The field's text, or null with a finding when the record lacks it.
    const std::string* need(const DataTable& t, const std::string& key, const DataRecord& record,
                            const char* field) {
        // The null return lets callers write the read and its use as one if, so a missing field
        // gives one finding and no follow-up about its value.
        const std::string* text = fieldText(record, field);
        if (!text) bad(t, key, field, "missing");
        return text;
    }
    // The record `id` of `target` exists.
    void refer(const DataTable& t, const std::string& key, const char* field, const char* target,
               const char* kind, int id) {
        // Looks the number up as plain decimal text, so a cell "007" refers to the record with key
        // "7".
        if (!tables_[target].contains(std::to_string(id)))
            bad(t, key, field, std::string(kind) + " " + std::to_string(id) + " does not exist");
    }
    void present(const char* table, const char* field) {
        const DataTable& t = tables_[table];
        for (const auto& [key, record] : t) need(t, key, record, field);
    }
    // Each record's `field` holds a language key the language file has.
    void named(const char* table, const char* field, const LanguageMap* language) {
        const DataTable& t = tables_[table];
        for (const auto& [key, record] : t) {
            const std::string* name = need(t, key, record, field);
            // Without a language map the lookup is skipped, but a record lacking the field has
            // already been reported by need().
            if (name && language && !language->count(*name))
                bad(t, key, field, "language key " + *name + " missing");
        }
    }

    // Moves the list out, so call it last.
    std::vector<TableProblem> take() { return std::move(found_); }

  private:
    const DataTableSet& tables_;
    std::vector<TableProblem> found_;
};

// Plain functions rather than the StringUtils names, because those are overloaded and can't be
// deduced as the Read argument of positive(). Both go through the parser the game uses, so a cell
// "0.5" counts as 0 when read as an int.
float asFloat(const std::string& text) {
    return SU::stringToFloat(text);
}
int asInt(const std::string& text) {
    return SU::stringToInt(text);
}
}  // namespace

// One line for a log or a test message, such as "Role.xml record 3 field model: missing".
std::string TableProblem::text() const {
    return table + " record " + key + " field " + field + ": " + what;
}

// Checks values that are present and leaves absent ones to checkTableReferences, so the two are
// meant to run together. Findings come in the order of the checks below.
std::vector<TableProblem> checkTableValues(const DataTableSet& tables) {
    Findings f(tables);
    f.positive("Role.xml", "attackSpeed", asFloat, "a strike's frame time must be above 0");
    f.positive("TreasureBowl.xml", "goldCost", asInt, "a bowl's capacity must be above 0");
    f.positive("DailyTasks.xml", "time", asInt, "a task's time must be above 0 seconds");
    // A task belongs to the battlefield whose id its scenesId reads as, the way the fight picks its tasks.
    std::set<int> withTasks;
    // Gathers the battlefields the tasks name first, so the loop over the scenes needs one set
    // lookup for each. Both sides are compared as numbers, not as text.
    for (const auto& [key, record] : f["DailyTasks.xml"]) {
        if (const std::string* scene = fieldText(record, "scenesId")) withTasks.insert(asInt(*scene));
    }
    const DataTable& scenes = f["Scenes.xml"];
    for (const auto& [key, record] : scenes) {
        if (!withTasks.count(asInt(key)))
            f.bad(scenes, key, "id", "the battlefield has no daily tasks (DailyTasks.xml)");
    }
    f.probabilities("Scenes.xml", "soldierProbabilitys", true);
    for (const char* field : {"firstProbability", "secondProbability", "thirdProbability"})
        f.probabilities("WheelOfFortune.xml", field, true);
    // These are checked one by one for the range 0 to 1, with no total expected.
    for (const char* field :
         {"attackProbability", "standbyProbability", "speedUpProbability", "reducerProbability"})
        f.probabilities("Soldier.xml", field, false);
    return f.take();
}

// Follows ids from table to table and reports those that lead nowhere, along with fields that are
// missing. A null language turns off the language key lookups and leaves the other checks as they
// are.
std::vector<TableProblem> checkTableReferences(const DataTableSet& tables, const LanguageMap* language) {
    Findings f(tables);
    const DataTable& soldiers = f["Soldier.xml"];
    for (const auto& [key, record] : soldiers) {
        if (const std::string* model = f.need(soldiers, key, record, "model"))
            f.refer(soldiers, key, "model", "ModelConfig.xml", "model", asInt(*model));
        const std::string* skillText = fieldText(record, "skillId");
        // A soldier may go without a skill: an absent field and a 0 both mean none and are not
        // looked up. Roles below get no such exception, so a role with skill 0 is reported unless
        // Skill.xml has a record "0".
        int skill = skillText ? asInt(*skillText) : 0;
        if (skill != 0) f.refer(soldiers, key, "skillId", "Skill.xml", "skill", skill);
    }
    const DataTable& roles = f["Role.xml"];
    for (const auto& [key, record] : roles) {
        if (const std::string* model = f.need(roles, key, record, "model"))
            f.refer(roles, key, "model", "ModelConfig.xml", "model", asInt(*model));
        if (const std::string* skill = f.need(roles, key, record, "skillId"))
            f.refer(roles, key, "skillId", "Skill.xml", "skill", asInt(*skill));
    }
    for (const char* table : {"Soldier.xml", "Role.xml"}) {
        f.named(table, "name", language);
        f.named(table, "feature", language);
    }
    f.named("Skill.xml", "name", language);
    f.named("Title.xml", "titleName", language);
    f.named("Scenes.xml", "name", language);

    const DataTable& scenes = f["Scenes.xml"];
    for (const auto& [key, record] : scenes) {
        for (const char* field : {"bossIds", "skillSoldierIds", "soldierIds"}) {
            if (const std::string* ids = f.need(scenes, key, record, field))
                for (int id : SU::getIntVectorFromString(*ids, "_"))
                    f.refer(scenes, key, field, "Soldier.xml", "soldier", id);
        }
        // Both characters are delimiters here, so the groups are flattened: "1_2|3" checks
        // formations 1, 2 and 3. Which group an id sits in doesn't matter for whether it exists.
        if (const std::string* ids = f.need(scenes, key, record, "baseFormationIds"))
            for (int id : SU::getIntVectorFromString(*ids, "|_"))
                f.refer(scenes, key, "baseFormationIds", "BaseFormation.xml", "formation", id);
        // Read with fieldText rather than need(), because a missing soldierIds was already
        // reported in the loop above.
        const std::string* ids = fieldText(record, "soldierIds");
        const std::string* chances = fieldText(record, "soldierProbabilitys");
        // The two lists are matched by position, so their lengths must agree: three ids with
        // "0.5_0.5" is reported even though the weights add up to 1.
        if (ids && chances &&
            SU::getIntVectorFromString(*ids, "_").size() !=
                SU::getFloatVectorFromString(*chances, "_").size())
            f.bad(scenes, key, "soldierProbabilitys", "count differs from soldierIds");
    }
    const DataTable& formations = f["BaseFormation.xml"];
    for (const auto& [key, record] : formations) {
        if (const std::string* slots = f.need(formations, key, record, "formation"))
            for (int id : SU::getIntVectorFromString(*slots, "_"))
                if (id != 0) f.refer(formations, key, "formation", "Soldier.xml", "soldier", id);
    }
    // The values checkTableValues looks at, which the game reads with no fallback.
    f.present("Role.xml", "attackSpeed");
    f.present("TreasureBowl.xml", "goldCost");
    f.present("DailyTasks.xml", "time");
    const DataTable& tasks = f["DailyTasks.xml"];
    for (const auto& [key, record] : tasks) {
        if (const std::string* scene = f.need(tasks, key, record, "scenesId"))
            f.refer(tasks, key, "scenesId", "Scenes.xml", "battlefield", asInt(*scene));
        if (const std::string* condition = f.need(tasks, key, record, "condition")) {
            std::vector<int> c = SU::getIntVectorFromString(*condition, "_");
            // Guards the c[0] below: a text such as "_" yields no numbers at all. For "1001_5" the
            // soldier looked up is 1001.
            if (c.size() < 2)
                f.bad(tasks, key, "condition", "needs a soldier id and a count");
            else
                f.refer(tasks, key, "condition", "Soldier.xml", "soldier", c[0]);
        }
    }
    return f.take();
}
