// The content the baker reads: every table and the language file through the game's reader, and each table
// that cannot be read named with why, so the check reports it instead of baking from an empty table.
#include <gtest/gtest.h>

#include <fstream>

#include "assetgen_test_support.h"
#include "game/data/asset_manifest.h"
#include "tables.h"

namespace {

using namespace assetgen;

TEST(Content, EveryTableIsReadAndEachUnreadableOneIsNamedWithWhy) {
    Content shipped = loadContent(assetgen_test::contentDir());
    EXPECT_TRUE(shipped.tableErrors.empty());
    EXPECT_TRUE(shipped.languageLoaded);
    for (const char* name : assets::kTables) EXPECT_FALSE(shipped.table(name).empty()) << name;

    fs::path content = assetgen_test::freshDir("content");
    assetgen_test::copyTree(assetgen_test::contentDir(), content);
    fs::remove(content / assets::kTablesFolder / "Title.xml");
    std::ofstream(content / assets::kTablesFolder / "Skill.xml", std::ios::binary) << "<Skills><Skill>";
    fs::remove(content / assets::kLanguageFile);
    Content broken = loadContent(content);
    ASSERT_EQ(broken.tableErrors.size(), 2u);
    EXPECT_EQ(broken.tableErrors["Title.xml"], "file missing");
    EXPECT_EQ(broken.tableErrors["Skill.xml"].rfind("XML_ERROR_", 0), 0u) << broken.tableErrors["Skill.xml"];
    EXPECT_TRUE(broken.table("Title.xml").empty());
    EXPECT_TRUE(broken.table("Skill.xml").empty());
    EXPECT_FALSE(broken.table("Scenes.xml").empty());
    EXPECT_FALSE(broken.languageLoaded);
}

// The typed reads fall back where the record lacks the field, and read numbers as the game does.
TEST(Content, TypedReadsOfARecord) {
    DataRecord r{{"n", "12a"}, {"big", "99999999999"}, {"x", "0.2"}, {"list", "5__0_5_"}};
    EXPECT_EQ(intOf(r, "n"), 12);
    EXPECT_EQ(intOf(r, "big"), 2147483647) << "saturates as the game's reading does";
    EXPECT_EQ(intOf(r, "none", -1), -1);
    EXPECT_EQ(numberOf(r, "x"), 0.2) << "a double, not a float widened";
    EXPECT_EQ(numberOf(r, "none", 0.5), 0.5);
    EXPECT_EQ(textOf(r, "none", "0"), "0");
    EXPECT_EQ(intList(textOf(r, "list")), (std::vector<int>{5, 0, 5}));
}

}  // namespace
