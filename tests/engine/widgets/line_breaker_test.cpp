// Line breaking: explicit breaks, spaces, CJK text without spaces, punctuation kept off line starts, and
// words wider than a line.
#include "engine/widgets/line_breaker.h"

#include <gtest/gtest.h>

namespace {
using engine::LineBreaker;

// Every code point is 10 points wide.
float measure(const std::string& s) {
    return 10.0f * static_cast<float>(LineBreaker::decode(s).size());
}

struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

class LineBreakerCases : public testing::TestWithParam<Case> {};

TEST_P(LineBreakerCases, Wraps) {
    const Case& c = GetParam();
    EXPECT_EQ(LineBreaker::wrap(c.text, c.width, measure), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreakerCases,
    testing::Values(Case{"NoWidthKeepsLines", "one two\nthree", 0, {"one two", "three"}},
                    Case{"EmptyLinesKept", "a\n\nb\n", 0, {"a", "", "b", ""}},
                    Case{"BreaksAtSpaces", "one two three", 75, {"one two", "three"}},
                    Case{"SpacesDroppedAtBreak", "aa   bb", 40, {"aa", "bb"}},
                    Case{"CjkBreaksAnywhere", "您的每一个意见", 30, {"您的每", "一个意", "见"}},
                    Case{"ClosingPunctuationStaysOnLine", "谢谢您，的支持", 30, {"谢谢", "您，的", "支持"}},
                    Case{"MixedLatinAndCjk", "qq群：12345", 50, {"qq群：", "12345"}},
                    Case{"LongWordCut", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
                    Case{"ExplicitBreakInsideWrap", "ab cd\nef", 30, {"ab", "cd", "ef"}}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

TEST(LineBreaker, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(LineBreaker::decode("a斩€"), std::u32string(U"a斩€"));
    EXPECT_EQ(LineBreaker::decode(std::string("a\xE6\x96", 3)), std::u32string(U"a\uFFFD\uFFFD"));
    EXPECT_EQ(LineBreaker::decode(std::string("\xFF", 1)), std::u32string(U"\uFFFD"));
}

}  // namespace
