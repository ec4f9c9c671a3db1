// Property-list parsing: every value type, dict order, and the malformed documents that must be rejected.
#include "engine/resources/property_list.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "resource_test_support.h"

namespace {
using engine::PropertyList;

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

TEST(PropertyListTest, ReadsEveryValueTypeAndKeepsDictOrder) {
    auto p = PropertyList::parse(plist(R"(<dict>
        <key>zeta</key><string>a &amp; b  </string>
        <key>count</key><integer>-42</integer>
        <key>speed</key><real>2.5e1</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>empty</key><string/>
        <key>list</key><array><integer>1</integer><dict/><array/></array>
        <key>alpha</key><dict><key>x</key><real> 0.5 </real></dict>
    </dict>)"));
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->isDict());
    std::vector<std::string> keys;
    for (const auto& e : p->entries()) keys.push_back(e.first);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"zeta", "count", "speed", "on", "off", "empty", "list", "alpha"}));
    EXPECT_EQ(p->stringFor("zeta"), "a & b  ");
    EXPECT_EQ(p->find("count")->type(), PropertyList::Type::Integer);
    EXPECT_EQ(p->numberFor("count"), -42);
    EXPECT_EQ(p->numberFor("speed"), 25);
    EXPECT_TRUE(p->boolFor("on"));
    EXPECT_FALSE(p->boolFor("off", true));
    EXPECT_EQ(p->stringFor("empty", "x"), "");
    ASSERT_EQ(p->find("list")->items().size(), 3u);
    EXPECT_TRUE(p->find("list")->items()[1].isDict());
    EXPECT_EQ(p->find("alpha")->numberFor("x"), 0.5);
}

TEST(PropertyListTest, AccessorsFallBackOnMissingKeysAndOtherTypes) {
    auto p =
        PropertyList::parse(plist("<dict><key>n</key><string>12.5</string><key>s</key><string>abc</string>"
                                  "<key>i</key><integer>3</integer></dict>"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->numberFor("n"), 12.5);    // numbers kept as text still read as numbers
    EXPECT_EQ(p->numberFor("s", -1), -1);  // text that is not a number
    EXPECT_EQ(p->numberFor("missing", 7), 7);
    EXPECT_EQ(p->stringFor("i", "fb"), "fb");  // an integer is not a string
    EXPECT_TRUE(p->boolFor("i"));
    EXPECT_EQ(p->find("missing"), nullptr);
    EXPECT_EQ(p->find("s")->find("x"), nullptr);  // find on a non-dict
}

TEST(PropertyListTest, RepeatedKeyKeepsTheLastValueInTheFirstPlace) {
    auto p =
        PropertyList::parse(plist("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</"
                                  "integer><key>a</key><integer>3</integer></dict>"));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->entries().size(), 2u);
    EXPECT_EQ(p->entries()[0].first, "a");
    EXPECT_EQ(p->numberFor("a"), 3);
}

TEST(PropertyListTest, RejectsMalformedDocuments) {
    const char* cases[] = {
        "",                                                            // empty text
        "<plist><dict><key>a</key><integer>1</integer></plist>",       // unclosed element
        "<dict></dict>",                                               // root is not plist
        "<plist></plist>",                                             // no value
        "<plist><dict/><dict/></plist>",                               // two values
        "<plist><dict><key>a</key></dict></plist>",                    // key without value
        "<plist><dict><string>a</string></dict></plist>",              // value without key
        "<plist><integer>12x</integer></plist>",                       // bad integer
        "<plist><integer></integer></plist>",                          // empty integer
        "<plist><integer>99999999999999999999</integer></plist>",      // integer out of range
        "<plist><real>1.5.2</real></plist>",                           // bad real
        "<plist><date>2020-01-01T00:00:00Z</date></plist>",            // unsupported type
        "<plist><array><integer>1</integer><bogus/></array></plist>",  // bad nested value
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(PropertyList::parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(PropertyListTest, LoadLogsOneLineForMissingAndMalformedFiles) {
    std::string root = resource_test::freshResourceRoot();
    resource_test::writeText(root, "bad.plist", "<plist><integer>x</integer></plist>");
    resource_test::writeText(root, "good.plist", plist("<array><true/></array>"));
    std::vector<std::string> lines;
    engine::Log::setSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(PropertyList::load("missing.plist"));
    EXPECT_FALSE(PropertyList::load("bad.plist"));
    auto good = PropertyList::load("good.plist");
    engine::Log::setSink(nullptr);
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->items()[0].asBool());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("missing.plist"), std::string::npos);
    EXPECT_NE(lines[1].find("bad.plist"), std::string::npos);
}

}  // namespace
