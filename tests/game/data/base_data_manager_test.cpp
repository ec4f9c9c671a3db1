// The table layout, the table cache and the language file, as tables of cases.
#include "game/data/base_data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unordered_map>

#include "game/data/asset_manifest.h"

#include "tests/game/data/data_test_support.h"

using testsupport::LogCapture;
using testsupport::TempDir;

namespace {
DataTable parse(const std::string& xml) {
    return BaseDataManager::parseTable("T.xml", xml.data(), xml.size());
}
std::string doc(const std::string& records) {
    return "<?xml version=\"1.0\"?><root>" + records + "</root>";
}
}  // namespace

TEST(BaseDataManager, TableLayoutCases) {
    struct Case {
        const char* what;
        std::string records;
        std::vector<std::string> keys;
        // Expected fields of record keys.front(): name → value, or absent when the value is "<absent>".
        std::vector<std::pair<std::string, std::string>> fields;
    };
    const std::string absent = "<absent>";
    const Case cases[] = {
        {"a field with text and an attribute is stored",
         "<r><id a=\"1\">1</id><level t=\"int\">3</level></r>",
         {"1"},
         {{"level", "3"}, {"id", "1"}}},
        {"a field without any attribute is not stored",
         "<r><id a=\"1\">1</id><level>3</level></r>",
         {"1"},
         {{"level", absent}}},
        {"a field with an attribute but no text is absent",
         "<r><id a=\"1\">1</id><level t=\"int\"></level><x t=\"s\"/></r>",
         {"1"},
         {{"level", absent}, {"x", absent}}},
        {"the key comes from the first field even without an attribute",
         "<r><id>7</id><level t=\"int\">3</level></r>",
         {"7"},
         {{"id", absent}, {"level", "3"}}},
        {"a comment between records is skipped",
         "<r><id a=\"1\">1</id></r><!-- note --><r><id a=\"1\">2</id></r>",
         {"1", "2"},
         {}},
        {"records keep file order",
         "<r><id a=\"1\">3</id></r><r><id a=\"1\">1</id></r><r><id a=\"1\">2</id></r>",
         {"3", "1", "2"},
         {}},
        {"a repeated key replaces and takes the later position",
         "<r><id a=\"1\">1</id><v a=\"1\">old</v></r><r><id a=\"1\">2</id></r><r><id a=\"1\">1</id><v "
         "a=\"1\">new</v></r>",
         {"2", "1"},
         {}},
        {"a repeated field: the later wins",
         "<r><id a=\"1\">1</id><v a=\"1\">a</v><v a=\"1\">b</v></r>",
         {"1"},
         {{"v", "b"}}},
        {"entities are decoded",
         "<r><id a=\"1\">1</id><v a=\"1\">a&amp;b&lt;&#x4E00;</v></r>",
         {"1"},
         {{"v", "a&b<一"}}},
        {"blanks are kept, so a padded key does not match 1",
         "<r><id a=\"1\"> 1 </id><v a=\"1\">  x </v></r>",
         {" 1 "},
         {}},
        {"a line break inside text becomes one line feed",
         "<r><id a=\"1\">1</id><v a=\"1\">a\r\nb</v></r>",
         {"1"},
         {{"v", "a\nb"}}},
        {"names of the root and records are not interpreted",
         "<anything><id a=\"1\">5</id></anything>",
         {"5"},
         {}},
        {"a record whose first field is an element without text is skipped",
         "<r><id a=\"1\"><b/></id></r><r><id a=\"1\">2</id></r>",
         {"2"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture quiet;
        DataTable t = parse(doc(c.records));
        EXPECT_EQ(t.keys(), c.keys);
        if (c.keys.empty()) continue;
        const DataRecord* r = t.find(c.keys.front());
        ASSERT_NE(r, nullptr);
        for (const auto& [name, value] : c.fields) {
            auto it = r->find(name);
            if (value == absent) {
                EXPECT_EQ(it, r->end()) << name;
            } else {
                ASSERT_NE(it, r->end()) << name;
                EXPECT_EQ(it->second, value);
            }
        }
    }
    DataTable replaced = parse(doc(cases[6].records));
    EXPECT_EQ(replaced.find("1")->at("v"), "new");
    EXPECT_EQ(parse(doc(cases[9].records)).find("1"), nullptr);
}

TEST(BaseDataManager, MalformedTableIsEmptyAndLogged) {
    LogCapture log;
    DataTable t = parse("<root><r><id a=\"1\">1</id></r>");
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(log.count("cannot parse"), 1u);
    // Exactly the bytes given are parsed: a prefix of a document is not read past its end.
    std::string good = doc("<r><id a=\"1\">1</id></r>");
    std::string full = good + "<garbage";
    EXPECT_EQ(BaseDataManager::parseTable("T.xml", full.data(), good.size()).keys(),
              std::vector<std::string>{"1"});
}

TEST(BaseDataManager, GetXmlCachesAndSharesTables) {
    TempDir res, data;
    testsupport::useRoots(res.path(), data.path());
    res.write("xml/Scenes.xml", doc("<r><id a=\"1\">1</id></r>"));
    BaseDataManager* m = BaseDataManager::getInstance();
    DataTablePtr a = m->getXml("Scenes.xml");
    int reads = m->filesRead();
    std::filesystem::remove(res.file("xml/Scenes.xml"));
    DataTablePtr b = m->getXml("Scenes.xml");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(m->filesRead(), reads);  // the file is read once

    // removeAllXml: the next request reads again; the held table stays valid.
    res.write("xml/Scenes.xml", doc("<r><id a=\"1\">2</id></r>"));
    m->removeAllXml();
    DataTablePtr c = m->getXml("Scenes.xml");
    EXPECT_NE(c.get(), a.get());
    EXPECT_EQ(c->keys(), std::vector<std::string>{"2"});
    EXPECT_EQ(a->keys(), std::vector<std::string>{"1"});
}

TEST(BaseDataManager, UnreadableTableIsEmptyAndLoggedOnce) {
    TempDir res, data;
    testsupport::useRoots(res.path(), data.path());
    LogCapture log;
    EXPECT_TRUE(BaseDataManager::getInstance()->getXml("Nothing.xml")->empty());
    EXPECT_TRUE(BaseDataManager::getInstance()->getXml("Nothing.xml")->empty());
    EXPECT_EQ(log.count("cannot read xml/Nothing.xml"), 1u);
}

// A table or language file of 64 GB (sparse, so it takes no room) is refused with one log line, as an
// unreadable one is, instead of being read into memory.
TEST(BaseDataManager, HugeTableAndLanguageFileAreRefusedWithOneLogLine) {
    TempDir res, data;
    testsupport::useRoots(res.path(), data.path());
    for (const std::string& file : {std::string("xml/Huge.xml"), std::string(assets::kLanguageFile)}) {
        res.write(file, "");
        std::filesystem::resize_file(res.file(file), std::uintmax_t{64} << 30);
    }
    LogCapture log;
    BaseDataManager* m = BaseDataManager::getInstance();
    EXPECT_TRUE(m->getXml("Huge.xml")->empty());
    EXPECT_TRUE(m->getXml("Huge.xml")->empty());
    EXPECT_EQ(m->getLan("game_name"), "missLanguage");
    EXPECT_EQ(m->getLan("game_name"), "missLanguage");
    EXPECT_EQ(log.count("cannot read xml/Huge.xml (larger than 67108864 bytes"), 1u);
    EXPECT_EQ(log.count(std::string("cannot read ") + assets::kLanguageFile + " (larger than 67108864 bytes"),
              1u);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(BaseDataManager, MissingFieldIsEmptyAndLoggedOncePerTableKeyAndField) {
    DataTable t = parse(doc("<r><id a=\"1\">1</id><v a=\"1\">x</v></r>"));
    BaseDataManager* m = BaseDataManager::getInstance();
    LogCapture log;
    EXPECT_EQ(m->fieldOf(t, t.find("1"), "1", "v"), "x");
    EXPECT_EQ(m->fieldOf(t, t.find("1"), "1", "w"), "");
    EXPECT_EQ(m->fieldOf(t, t.find("1"), "1", "w"), "");
    EXPECT_EQ(m->fieldOf(t, t.find("2"), "2", "w"), "");
    EXPECT_EQ(m->fieldOf(t, t.find("2"), "2", "v"), "");
    EXPECT_EQ(log.count("data: missing field"), 3u);
}

TEST(BaseDataManager, LanguageFileCases) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<std::string, std::string>> expected;  // the whole map
    };
    const Case cases[] = {
        {"loading stops at the first line without =", "a=1\nb=2\nbroken\nc=3\n", {{"a", "1"}, {"b", "2"}}},
        {"a value ends at the second =", "k=v=w\n", {{"k", "v"}}},
        {"blank lines are ignored", "a=1\n\n\r\n\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"carriage returns end lines", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"runs of = count as one cut", "a==1\n", {{"a", "1"}}},
        {"a line of = signs only stops loading", "a=1\n===\nb=2\n", {{"a", "1"}}},
        {"blanks belong to the key and the value", " a = 1 \n", {{" a ", " 1 "}}},
        {"a later key replaces the earlier value", "a=1\na=2\n", {{"a", "2"}}},
        {"a byte-order mark does not stick to the first key",
         "\xEF\xBB\xBF"
         "a=1\n",
         {{"a", "1"}}},
        {"UTF-8 values", "scene_1_name=洛阳城\n", {{"scene_1_name", "洛阳城"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unordered_map<std::string, std::string> map;
        BaseDataManager::parseLanguage(c.text, map);
        EXPECT_EQ(map, (std::unordered_map<std::string, std::string>(c.expected.begin(), c.expected.end())));
    }
}

TEST(BaseDataManager, GetLanLoadsOnFirstUseAndMissesGiveMissLanguage) {
    TempDir res, data;
    testsupport::useRoots(res.path(), data.path());
    BaseDataManager* m = BaseDataManager::getInstance();
    {
        LogCapture quiet;
        EXPECT_EQ(m->getLan("a"), "missLanguage");  // no file yet: nothing loaded
    }
    // An empty map is loaded again on the next request.
    res.write("language/conf_lang.txt", "a=甲\nb=乙\nno equals\nc=丙\n");
    EXPECT_EQ(m->getLan("a"), "甲");
    EXPECT_EQ(m->getLan("b"), "乙");
    EXPECT_EQ(m->getLan("c"), "missLanguage");
    EXPECT_EQ(m->getLan("zzz"), "missLanguage");
    int reads = m->filesRead();
    m->getLan("a");
    EXPECT_EQ(m->filesRead(), reads);  // loaded once
}

TEST(BaseDataManager, LanguageFileLongerThanTheOriginalSplitterLimit) {
    TempDir res, data;
    testsupport::useRoots(res.path(), data.path());
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "key" + std::to_string(i) + "=值" + std::to_string(i) + "\n";
    ASSERT_GT(text.size(), 20479u);
    res.write("language/conf_lang.txt", text);
    EXPECT_EQ(BaseDataManager::getInstance()->getLan("key2999"), "值2999");
}
