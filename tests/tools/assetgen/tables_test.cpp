// Reading the content tables and the language file by the game's rules, as the baker and the check do.
#include "tables.h"

#include <gtest/gtest.h>

namespace {

using namespace assetgen;

TEST(ContentTables, RecordsAreKeyedByTheirFirstFieldAndKeepOnlyFieldsWithTextAndAnAttribute) {
    Table t = parseTable("T.xml", R"(<?xml version="1.0"?>
<Root>
  <R><id>7</id><a t="int">1</a><b>2</b><c t="x"></c></R>
  <!-- a comment between records -->
  <R><id t="int">3</id><a t="int"> 4 </a></R>
  <R><id t="int">7</id><a t="int">9</a></R>
</Root>)");
    ASSERT_TRUE(t.loaded);
    // Three records go in and two remain, because two of them share the key 7.
    ASSERT_EQ(t.records.size(), 2u);
    // the later record 7 replaces the first and takes the later place
    EXPECT_EQ(t.records[0].key, "3");
    EXPECT_EQ(t.records[1].key, "7");
    EXPECT_EQ(t.find(7)->text("a"), "9");
    EXPECT_EQ(t.find(3)->text("a"), " 4 ") << "whitespace is kept";
    EXPECT_EQ(t.find(3)->get("id") != nullptr, true);

    // Parsed alone, since in the table above the later record 7 hides which fields of the first
    // one were dropped.
    Table first =
        parseTable("T.xml", "<Root><R><id>7</id><a t=\"int\">1</a><b>2</b><c t=\"x\"></c></R></Root>");
    const Record* r = first.find(7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->get("id"), nullptr) << "a key field without attribute is not stored";
    EXPECT_EQ(r->get("b"), nullptr) << "no attribute";
    EXPECT_EQ(r->get("c"), nullptr) << "no text";
    EXPECT_EQ(r->integer("a"), 1);
}

TEST(ContentTables, MalformedXmlIsReportedNotLoaded) {
    // The R element is not closed before Root ends, so the document is not well formed.
    Table t = parseTable("Bad.xml", "<Root><R><id t=\"int\">1</id></Root>");
    EXPECT_FALSE(t.loaded);
    EXPECT_FALSE(t.error.empty());
}

TEST(ContentTables, LanguageStopsAtTheFirstLineWithoutKeyAndValue) {
    // The blank line after a is passed over, but "broken line" has no '=' and ends the reading, so
    // c is not reached. Both line endings are mixed in on purpose of the check: "1" must come back
    // without its carriage return.
    auto m = parseLanguage("a=1\r\n\r\nb=2==3\nbroken line\nc=4\n");
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m["a"], "1");
    EXPECT_EQ(m["b"], "2") << "only the text between the first and second '='";
    EXPECT_EQ(m.count("c"), 0u);
}

TEST(ContentTables, ListsSplitAtRunsOfDelimitersWithoutEmptyPieces) {
    EXPECT_EQ(intList("5__0_5_"), (std::vector<int>{5, 0, 5}));
    // Each character of the second argument is a delimiter by itself; the order "|_" does not have
    // to occur in the text.
    EXPECT_EQ(intList("101_102|201", "|_"), (std::vector<int>{101, 102, 201}));
    EXPECT_TRUE(intList("").empty());
}

}  // namespace
