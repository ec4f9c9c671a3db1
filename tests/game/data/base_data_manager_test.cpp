// The table cache, the log lines for what reading a table found wrong, and loading the language file.
#include "game/data/base_data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(BaseDataManager, MalformedTableIsEmptyAndLogged) {
    LogCapture log;
    DataTable t = parse("<root><r><id a=\"1\">1</id></r>");
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(log.count("cannot parse"), 1u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("data: cannot parse xml/T.xml: XML_ERROR_", 0), 0u) << log.lines()[0];
    // Exactly the bytes given are parsed: a prefix of a document is not read past its end.
    std::string good = doc("<r><id a=\"1\">1</id></r>");
    std::string full = good + "<garbage";
    EXPECT_EQ(BaseDataManager::parseTable("T.xml", full.data(), good.size()).keys(),
              std::vector<std::string>{"1"});
}

TEST(BaseDataManager, EachSkippedRecordIsLoggedWithItsPlace) {
    LogCapture log;
    DataTable t = parse(doc("<r><id a=\"1\">1</id></r>\n<r><id a=\"1\"><b/></id></r><r/>"));
    EXPECT_EQ(t.keys(), std::vector<std::string>{"1"});
    EXPECT_EQ(log.count("data: xml/T.xml record 2 (line 2) has no key text; skipped"), 1u);
    EXPECT_EQ(log.count("data: xml/T.xml record 3 (line 2) has no key text; skipped"), 1u);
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
