// The one reading of the content tables and the language file, which the game and the asset baker share, as
// tables of cases.
#include "game/data/table_reader.h"

#include <gtest/gtest.h>

namespace {
// Feeds small XML documents to readTable and short key=value texts to readLanguage, and compares
// the outcome with tables of cases. The layout cases look only at the table that was read, through
// its key order and the fields of one record; a separate test looks at the error and at the list
// of skipped records that come back beside the table. Each case parses its own text, so the cases
// can be read alone, except for two that are looked up again by index.
DataTable parse(const std::string& xml) {
    return readTable("T.xml", xml).table;
}
std::string doc(const std::string& records) {
    return "<?xml version=\"1.0\"?><root>" + records + "</root>";
}
}  // namespace

TEST(TableReader, TableLayoutCases) {
    struct Case {
        const char* what;
        std::string records;
        // Compared in order, since the position of a key is part of what is tested.
        std::vector<std::string> keys;
        // Expected fields of record keys.front(): name → value, or absent when the value is "<absent>".
        std::vector<std::pair<std::string, std::string>> fields;
    };
    const std::string absent = "<absent>";
    // A field needs both an attribute, whatever its name, and text to be stored, while the key
    // needs only the text of the first field; that is why a record can be found under 7 and yet
    // have no id field. For a repeated key, the records 1, 2, 1 give the order 2, 1.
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
        {"a field whose first child is a comment or an element has no text",
         "<r><id a=\"1\">1</id><v a=\"1\"><!--c-->x</v><w a=\"1\"><b>y</b></w></r>",
         {"1"},
         {{"v", absent}, {"w", absent}}},
        {"CDATA is text", "<r><id a=\"1\">1</id><v a=\"1\"><![CDATA[a<b]]></v></r>", {"1"}, {{"v", "a<b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataTable t = parse(doc(c.records));
        EXPECT_EQ(t.keys(), c.keys);
        // front() on an empty list is undefined, so a case that expects no records ends here.
        if (c.keys.empty()) continue;
        const DataRecord* r = t.find(c.keys.front());
        ASSERT_NE(r, nullptr);
        for (const auto& [name, value] : c.fields) {
            auto it = r->find(name);
            // The marker means that the name must not be in the record at all, which is different
            // from being there with an empty value.
            if (value == absent) {
                EXPECT_EQ(it, r->end()) << name;
            } else {
                ASSERT_NE(it, r->end()) << name;
                EXPECT_EQ(it->second, value);
            }
        }
    }
    // Cases 6 and 9 are picked by position, so inserting or moving a case above them means
    // changing these numbers. Case 6 is the repeated key: its first key is 2, so the loop would
    // look at record 2, and the replaced value of record 1 is checked here.
    DataTable replaced = parse(doc(cases[6].records));
    EXPECT_EQ(replaced.find("1")->at("v"), "new");
    // Case 9 is the padded key, stored as " 1 " with its blanks; looking for the bare 1 must find
    // nothing.
    EXPECT_EQ(parse(doc(cases[9].records)).find("1"), nullptr);
}

TEST(TableReader, WhatTheReadingLeftOutComesBackToTheCaller) {
    // The record is closed but the root is not. One complete record does not save the table: it
    // comes back empty, with the error.
    TableReading broken = readTable("T.xml", "<root><r><id a=\"1\">1</id></r>");
    EXPECT_TRUE(broken.table.empty());
    // rfind with position 0 tests only the start of the string, so this means "begins with" and
    // leaves the exact parser error open.
    EXPECT_EQ(broken.error.rfind("XML_ERROR_", 0), 0u) << broken.error;
    EXPECT_NE(broken.error.find(" (line 1)"), std::string::npos) << broken.error;
    EXPECT_EQ(readTable("T.xml", "").error, "XML_ERROR_EMPTY_DOCUMENT (line 0)") << "no root element";

    TableReading skipped = readTable("T.xml", doc("<r><id a=\"1\">1</id></r>\n<r><id a=\"1\"></id></r>"));
    EXPECT_EQ(skipped.error, "");
    EXPECT_EQ(skipped.table.name(), "T.xml");
    EXPECT_EQ(skipped.table.keys(), std::vector<std::string>{"1"});
    EXPECT_EQ(skipped.skipped, std::vector<std::string>{"record 2 (line 2) has no key text"});
}

TEST(TableReader, LanguageFileCases) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<std::string, std::string>> expected;  // the whole map
    };
    // The byte-order mark is written as a literal of its own because a hex escape takes every hex
    // digit that follows: joined to the text, \xBF would swallow the a of "a=1". In the cases that
    // stop loading, a valid line follows the bad one, so reading on would add an entry and fail
    // the comparison.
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
        // A new map for each case, because readLanguage fills the map it is given and entries from
        // an earlier case would spoil the comparison.
        LanguageMap map;
        readLanguage(c.text, map);
        EXPECT_EQ(map, LanguageMap(c.expected.begin(), c.expected.end()));
    }
}
