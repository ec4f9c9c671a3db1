// The checks the game runs at start and the asset baker runs over its content: the shipped tables pass both,
// and each fault, made by one edit of a shipped table, is found once, named by table, record and field.
#include "game/data/table_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "game/data/asset_manifest.h"
#include "tests/game/data/data_test_support.h"

namespace {

// Runs the two table checks over the shipped tables and over copies that carry one edit. A case
// goes from file text held in a map by table name, through one replacement in that map, to parsed
// tables in a DataTableSet, then to a check whose problems are flattened to sentences and compared
// with the expected one. The map is read again for each case, so no edit reaches the next one.
// checkTableValues looks at the numbers themselves; checkTableReferences looks at links between
// records, at fields that must exist and, when given a language map, at name keys.
std::string slurp(const std::string& path) {
    // Binary mode keeps the line ends as they are in the file on every platform, so the parser
    // sees the bytes that ship.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened adds nothing here and the result is an empty string; read()
    // then reports it, since an empty document is a parse error.
    ss << in.rdbuf();
    return ss.str();
}

// The shipped tables' text by file name, to edit before reading.
std::map<std::string, std::string> shippedText() {
    std::map<std::string, std::string> text;
    for (const char* name : assets::kTables)
        text[name] = slurp(testsupport::contentRoot() + assets::kTablesFolder + name);
    return text;
}

// Parses every text and collects the tables in one set. A parse error is recorded as a test
// failure but does not stop the loop, so an edit that breaks the XML shows up under the table's
// name and not only as a missing problem later.
DataTableSet read(const std::map<std::string, std::string>& text) {
    DataTableSet set;
    for (const auto& [name, xml] : text) {
        TableReading reading = readTable(name, xml);
        EXPECT_EQ(reading.error, "") << name << " no longer parses";
        // The table is moved out of the reading, so anything else wanted from reading.table has to
        // be taken before this line.
        set.add(std::make_shared<const DataTable>(std::move(reading.table)));
    }
    return set;
}

// Returns a map of its own to each caller, which lets a test erase a key without touching another
// test.
LanguageMap shippedLanguage() {
    LanguageMap map;
    readLanguage(slurp(testsupport::contentRoot() + assets::kLanguageFile), map);
    return map;
}

// Copies the sentences out, so the result can be looped over after the temporary list of problems
// it came from is gone.
std::vector<std::string> texts(const std::vector<TableProblem>& problems) {
    std::vector<std::string> out;
    for (const TableProblem& p : problems) out.push_back(p.text());
    return out;
}

// One text replacement in one table. Since the first match is taken, `from` has to be long enough
// to hit the intended record and value: the closing < in ">1000<" keeps it from matching 10000.
struct Edit {
    const char* table;
    std::string from, to;
    bool all = false;  // every occurrence, else the first
};

// Fails when the text to replace is not there, so a case cannot pass merely because a table's
// content changed. The assertion leaves only this function; the calling case still runs, on
// unedited text. An unknown table name gives an empty entry and fails the same way.
void apply(std::map<std::string, std::string>& text, const Edit& e) {
    std::string& xml = text[e.table];
    size_t at = xml.find(e.from);
    ASSERT_NE(at, std::string::npos) << e.from << " not in " << e.table;
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. Without `all` the position becomes npos and the loop ends after one pass.
    for (; at != std::string::npos; at = e.all ? xml.find(e.from, at + e.to.size()) : std::string::npos)
        xml.replace(at, e.from.size(), e.to);
}

// Each problem becomes a failure of its own, so one run lists everything wrong with the tables
// instead of stopping at the first.
TEST(TableCheck, ShippedTablesPassBothChecks) {
    DataTableSet tables = read(shippedText());
    LanguageMap language = shippedLanguage();
    for (const std::string& p : texts(checkTableValues(tables))) ADD_FAILURE() << p;
    for (const std::string& p : texts(checkTableReferences(tables, &language))) ADD_FAILURE() << p;
}

TEST(TableCheck, EachValueTheGameCannotPlayWithIsFoundOnce) {
    struct Case {
        const char* what;
        Edit edit;
        const char* expected;  // null: the edit is no fault
    };
    // Several values sit just past a conversion: 1e-50 is too small for a float and becomes 0,
    // while 0.5 and 0.9 lose their fraction as integers. The messages still quote the text from
    // the table. Raising one soldier weight by 0.1 moves the sum from 1 to 1.1, and lowering it by
    // 0.0001 gives 0.9999. Both edits of battlefield 40006 set `all`, because a single task left
    // with the old text would decide the outcome.
    const Case cases[] = {
        {"a strike without time",
         {"Role.xml", "<attackSpeed type=\"float\">0.09<", "<attackSpeed type=\"float\">0<"},
         "Role.xml record 20001 field attackSpeed: a strike's frame time must be above 0, is 0"},
        {"a strike time the game's float reads as 0",
         {"Role.xml", "<attackSpeed type=\"float\">0.09<", "<attackSpeed type=\"float\">1e-50<"},
         "Role.xml record 20001 field attackSpeed: a strike's frame time must be above 0, is 1e-50"},
        {"a bowl that cannot be filled",
         {"TreasureBowl.xml", "<goldCost type=\"int\">1000<", "<goldCost type=\"int\">-1<"},
         "TreasureBowl.xml record 1 field goldCost: a bowl's capacity must be above 0, is -1"},
        {"a capacity the game's integer reads as 0",
         {"TreasureBowl.xml", "<goldCost type=\"int\">1000<", "<goldCost type=\"int\">0.5<"},
         "TreasureBowl.xml record 1 field goldCost: a bowl's capacity must be above 0, is 0.5"},
        {"a task without time",
         {"DailyTasks.xml", "<time type=\"int\">180<", "<time type=\"int\">-5<"},
         "DailyTasks.xml record 60101 field time: a task's time must be above 0 seconds, is -5"},
        {"a task time the game's integer reads as 0",
         {"DailyTasks.xml", "<time type=\"int\">180<", "<time type=\"int\">0.9<"},
         "DailyTasks.xml record 60101 field time: a task's time must be above 0 seconds, is 0.9"},
        {"a battlefield without tasks",
         {"DailyTasks.xml", "<scenesId type=\"int\">40006<", "<scenesId type=\"int\">40005<", true},
         "Scenes.xml record 40006 field id: the battlefield has no daily tasks (DailyTasks.xml)"},
        {"a task's battlefield is matched by number, as the fight picks its tasks",
         {"DailyTasks.xml", "<scenesId type=\"int\">40006<", "<scenesId type=\"int\">040006<", true},
         nullptr},
        {"soldier weights adding up to more than one",
         {"Scenes.xml", ">0.3125_0.1875_", ">0.4125_0.1875_"},
         "Scenes.xml record 40001 field soldierProbabilitys: probabilities add up to 1.1"},
        {"soldier weights one last digit short, which leaves a draw that picks nobody",
         {"Scenes.xml", ">0.3125_0.1875_", ">0.3124_0.1875_"},
         "Scenes.xml record 40001 field soldierProbabilitys: probabilities add up to 0.9999"},
        {"a wheel weight below 0",
         {"WheelOfFortune.xml", ">0.1_0.8967_", ">-0.5_0.8967_"},
         "WheelOfFortune.xml record 1 field firstProbability: probability -0.5 outside 0 ... 1"},
        {"a wheel weight above 1",
         {"WheelOfFortune.xml", ">0.6_0.3985_", ">1.5_0.3985_"},
         "WheelOfFortune.xml record 1 field thirdProbability: probability 1.5 outside 0 ... 1"},
        {"a soldier's chance above 1",
         {"Soldier.xml", "<standbyProbability type=\"float\">0.15<",
          "<standbyProbability type=\"float\">1.15<"},
         "Soldier.xml record 10001 field standbyProbability: probability 1.15 outside 0 ... 1"},
        {"a soldier's chances are not weights of one draw and need not add up",
         {"Soldier.xml", "<standbyProbability type=\"float\">0.15<",
          "<standbyProbability type=\"float\">0.9<"},
         nullptr},
        {"a missing value is left to the rules, which log it when read",
         {"TreasureBowl.xml", "<goldCost type=\"int\">1000</goldCost>", ""},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> text = shippedText();
        apply(text, c.edit);
        std::vector<std::string> found = texts(checkTableValues(read(text)));
        // For an edit that is no fault, no problem of any kind may appear.
        if (!c.expected) {
            for (const std::string& p : found) ADD_FAILURE() << p;
            // Also keeps the null `expected` away from the count below, which compares it with
            // strings.
            continue;
        }
        // Counts the exact sentence, so it must come once; other problems caused by the same edit
        // do not fail the case.
        EXPECT_EQ(std::count(found.begin(), found.end(), c.expected), 1) << c.expected;
    }
}

TEST(TableCheck, EachMissingFieldRecordAndCountIsFound) {
    struct Case {
        const char* what;
        Edit edit;
        const char* expected;
    };
    // Two edits are built to isolate their fault. In the formation list only the last id changes,
    // so the check has to follow both cuts to the end. In the weights, 0.1875 and 0.125 are merged
    // to 0.3125: the sum stays the same and only the count drops by one. The removed goldCost is a
    // problem here, although checkTableValues accepts the very same edit.
    const Case cases[] = {
        {"a soldier's model",
         {"Soldier.xml", "<model type=\"int\">10002<", "<model type=\"int\">19999<"},
         "Soldier.xml record 10002 field model: model 19999 does not exist"},
        {"a warrior's skill",
         {"Role.xml", "<skillId type=\"int\">30001<", "<skillId type=\"int\">30099<"},
         "Role.xml record 20001 field skillId: skill 30099 does not exist"},
        {"a battlefield's skill soldier",
         {"Scenes.xml", "<skillSoldierIds type=\"string\">10004<", "<skillSoldierIds type=\"string\">10999<"},
         "Scenes.xml record 40001 field skillSoldierIds: soldier 10999 does not exist"},
        {"a battlefield's formation, in a list cut at | and _",
         {"Scenes.xml", ">50101_50102|50111_50112<", ">50101_50102|50111_50199<"},
         "Scenes.xml record 40001 field baseFormationIds: formation 50199 does not exist"},
        {"a formation's soldier",
         {"BaseFormation.xml", "0_0_10001_0_0", "0_0_10777_0_0"},
         "BaseFormation.xml record 50101 field formation: soldier 10777 does not exist"},
        {"a task's battlefield",
         {"DailyTasks.xml", "<scenesId type=\"int\">40001<", "<scenesId type=\"int\">49999<"},
         "DailyTasks.xml record 60101 field scenesId: battlefield 49999 does not exist"},
        {"a task's soldier",
         {"DailyTasks.xml", ">10001_12<", ">10998_12<"},
         "DailyTasks.xml record 60101 field condition: soldier 10998 does not exist"},
        {"a task's count",
         {"DailyTasks.xml", ">10001_12<", ">10001<"},
         "DailyTasks.xml record 60101 field condition: needs a soldier id and a count"},
        {"a weight for each soldier",
         {"Scenes.xml", ">0.3125_0.1875_0.125_", ">0.3125_0.3125_"},
         "Scenes.xml record 40001 field soldierProbabilitys: count differs from soldierIds"},
        {"a value the game reads without a fallback",
         {"TreasureBowl.xml", "<goldCost type=\"int\">1000</goldCost>", ""},
         "TreasureBowl.xml record 1 field goldCost: missing"},
        {"a name",
         {"Title.xml", "<titleName type=\"string\">title_1_name</titleName>", ""},
         "Title.xml record 1 field titleName: missing"},
    };
    // Read once for all cases, because the edits touch the tables only.
    LanguageMap language = shippedLanguage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> text = shippedText();
        apply(text, c.edit);
        std::vector<std::string> found = texts(checkTableReferences(read(text), &language));
        EXPECT_EQ(std::count(found.begin(), found.end(), c.expected), 1) << c.expected;
    }
}

TEST(TableCheck, NamesNeedTheirLanguageKeysOnlyWhenTheLanguageFileWasRead) {
    DataTableSet tables = read(shippedText());
    LanguageMap language = shippedLanguage();
    // Makes sure the key was there to remove; otherwise the missing key reported below would prove
    // nothing about the erasure.
    ASSERT_EQ(language.erase("skill_30001_name"), 1u);
    // The whole list is compared, so the one missing key must be the only problem.
    EXPECT_EQ(
        texts(checkTableReferences(tables, &language)),
        std::vector<std::string>{"Skill.xml record 30001 field name: language key skill_30001_name missing"});
    // A null map stands for a language file that was not read: the same tables then give no
    // problem at all.
    EXPECT_EQ(texts(checkTableReferences(tables, nullptr)), std::vector<std::string>{});
}

}  // namespace
