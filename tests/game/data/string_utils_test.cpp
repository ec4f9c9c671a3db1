// Conversions, the splitter, the list codecs and the display formatters, as tables of cases.
#include "game/data/string_utils.h"

#include <gtest/gtest.h>

#include <climits>

using SU = StringUtils;
using Strings = std::vector<std::string>;

// Runs of delimiters and delimiters at either end give no empty pieces, so "_1_2_" yields only 1
// and 2, and "___" yields an empty list. An empty delimiter set leaves the text whole.
TEST(StringUtils, SplitterCases) {
    struct Case {
        std::string text, delimiters;
        Strings expected;
    };
    const Case cases[] = {
        {"1_2_3", "_", {"1", "2", "3"}},
        {"1__2", "_", {"1", "2"}},
        {"_1_2_", "_", {"1", "2"}},
        {"___", "_", {}},
        {"", "_", {}},
        {"a\r\nb\r\n", "\r\n", {"a", "b"}},
        {"a\n\n\r\rb", "\r\n", {"a", "b"}},
        {"k==v", "=", {"k", "v"}},
        {" a _ b ", "_", {" a ", " b "}},  // pieces are not trimmed
        {"1|2_3", "_|", {"1", "2", "3"}},  // any character of the set cuts
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SU::getVector(c.text, c.delimiters), c.expected) << "text \"" << c.text << "\"";
    }
}

TEST(StringUtils, SplitterHandlesTextsOfAnyLength) {
    // Far past the original 20,479-byte limit.
    std::string text;
    // Each pass adds two bytes, which makes a text of 100,000 bytes. The delimiter at the end must
    // not add a 50,001st element.
    for (int i = 0; i < 50000; ++i) text += std::to_string(i % 10) + "_";
    std::vector<int> v = SU::getIntVectorFromString(text, "_");
    ASSERT_EQ(v.size(), 50000u);
    EXPECT_EQ(v[49999], 9);
    // The other extreme is a single piece of 100,000 characters with no delimiter in it.
    std::string one(100000, 'x');
    EXPECT_EQ(SU::getVector(one, "_"), Strings{one});
}

// A conversion skips leading spaces, reads as much as forms a number and ignores the rest. Only
// the float reader knows exponents, so "1e2" is 1 as an integer and 100 as a float. Integers too
// large for their type stop at its limit: 1767225600123 becomes INT_MAX as an int but fits an
// int64_t.
TEST(StringUtils, ConversionCases) {
    struct Case {
        std::string text;
        int i;
        int64_t i64;
        float f;
    };
    const Case cases[] = {
        {"42", 42, 42, 42.0f},
        {"  -7", -7, -7, -7.0f},
        {"+3", 3, 3, 3.0f},
        {"12a", 12, 12, 12.0f},
        {"abc", 0, 0, 0.0f},
        {"", 0, 0, 0.0f},
        {"0.25", 0, 0, 0.25f},
        {"1e2", 1, 1, 100.0f},
        {"1767225600123", INT_MAX, 1767225600123LL, 1767225600123.0f},
        {"-99999999999999999999", INT_MIN, INT64_MIN, -1e20f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SU::stringToInt(c.text), c.i) << c.text;
        EXPECT_EQ(SU::stringToInt64(c.text), c.i64) << c.text;
        EXPECT_FLOAT_EQ(SU::stringToFloat(c.text), c.f) << c.text;
    }
    EXPECT_EQ(SU::stringToInt(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(SU::intToString(-15), "-15");
    EXPECT_EQ(SU::int64ToString(1767225600123LL), "1767225600123");
}

TEST(StringUtils, IntListsAndMaps) {
    EXPECT_EQ(SU::getIntVectorFromString("12a_3", "_"), (std::vector<int>{12, 3}));
    EXPECT_EQ(SU::getIntVectorFromString("101_102|201", "|", "_"),
              (std::vector<std::vector<int>>{{101, 102}, {201}}));
    // A piece that is no number becomes 0 and keeps its place, so the values after it do not
    // shift.
    EXPECT_EQ(SU::getFloatVectorFromString("0.5_x_0.25", "_"), (std::vector<float>{0.5f, 0.0f, 0.25f}));

    // The first number of an entry is the key and the others are its values: "1_2_0" becomes key 1
    // with 2 and 0.
    IntMap m = SU::getIntMapFromString("1_2_0|3_1", "|", "_");
    EXPECT_EQ(m, (IntMap{{1, {2, 0}}, {3, {1}}}));
    EXPECT_EQ(SU::intMapToString(m), "1_2_0|3_1");
    EXPECT_EQ(SU::getIntMapFromString("3_1|3_9", "|", "_"), (IntMap{{3, {9}}}));  // the later entry wins
    // The empty piece and the lone "_" hold no number and make no entry, while a bare 5 is a key
    // with an empty list.
    EXPECT_EQ(SU::getIntMapFromString("|_|5", "|", "_"), (IntMap{{5, {}}}));

    struct MapCase {
        IntMap map;
        std::string text;
    };
    // Entries are written in ascending key order, however the map was filled. A key without values
    // is written without a trailing delimiter.
    const MapCase maps[] = {
        {{{5, {}}, {2, {7}}}, "2_7|5"},
        {{}, ""},
        {{{3, {2001}}, {1, {1005}}}, "1_1005|3_2001"},
    };
    for (const auto& c : maps) EXPECT_EQ(SU::intMapToString(c.map), c.text);

    EXPECT_EQ(SU::intVectorToString({4}), "4");
    EXPECT_EQ(SU::intVectorToString({}), "");
    EXPECT_EQ(SU::intVectorToString({20001, 20003}), "20001_20003");
}

// From 10,000 up the amount is divided by 10,000, with decimals only when the division leaves a
// rest. 10001 still shows two decimals, and 123456789 is 12345.6789, rounded to 12345.68. Negative
// amounts stay plain.
TEST(StringUtils, ShortAmounts) {
    struct Case {
        int n;
        const char* text;
    };
    const Case cases[] = {
        {9999, "9999"}, {40000, "4万"},     {15000, "1.5万"}, {12500, "1.25万"},         {10001, "1.00万"},
        {10000, "1万"}, {-20000, "-20000"}, {0, "0"},         {123456789, "12345.68万"},
    };
    for (const auto& c : cases) EXPECT_EQ(SU::numToString(c.n), c.text) << c.n;
}

// Milliseconds are cut, not rounded, so 59999 still shows 59 seconds. The hours appear only when
// there are some.
TEST(StringUtils, Countdowns) {
    struct Case {
        int64_t ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00"},           {999, "00:00"},        {60000, "01:00"},       {3600000, "01:00:00"},
        {59999, "00:59"},       {3661000, "01:01:01"}, {90000000, "01:00:00"},  // 25 h: the day is dropped
        {86399000, "23:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(SU::dountDownToString(c.ms), c.text) << c.ms;
}

// A line break follows every three bytes and also a shorter last piece. These Chinese characters
// take three bytes each in UTF-8, so each gets its own line.
TEST(StringUtils, VerticalText) {
    EXPECT_EQ(SU::addEnter(""), "");
    EXPECT_EQ(SU::addEnter("abcd"), "abc\nd\n");
    EXPECT_EQ(SU::addEnter("洛阳城"), "洛\n阳\n城\n");
}
