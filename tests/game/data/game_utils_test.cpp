// Random draws (clock-seeded, quantised to tenths, weighted over 10,000 truncated buckets) and the geometry
// helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "game/data/game_utils.h"

namespace {

GameUtils* utils() {
    return GameUtils::getInstance();
}

class GameUtilsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        utils()->setDrawOverride({});
        engine::Clock::install(nullptr);
    }
};

// --- Weighted tables ---------------------------------------------------------------------------------------

struct Range {
    int from, to;  // draws from … to inclusive
    int value;     // what each of them returns
};

struct TableCase {
    const char* name;
    std::vector<std::vector<float>> table;
    std::vector<Range> ranges;  // together they cover 0 … 9999
};

class WeightedTable : public GameUtilsTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(WeightedTable, EveryDrawLandsInItsBucket) {
    int draw = 0;
    utils()->setDrawOverride([&](int n) {
        EXPECT_EQ(n, 10000);
        return draw;
    });
    for (const Range& r : GetParam().ranges) {
        for (draw = r.from; draw <= r.to; ++draw) {
            ASSERT_EQ(utils()->getRandomFromVector(GetParam().table), r.value) << "draw " << draw;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, WeightedTable,
    ::testing::Values(
        TableCase{"halves", {{7, 0.5f}, {9, 0.5f}}, {{0, 4999, 7}, {5000, 9999, 9}}},
        TableCase{
            "gap_past_the_last", {{1, 0.3f}, {2, 0.3f}}, {{0, 2999, 1}, {3000, 5999, 2}, {6000, 9999, -1}}},
        TableCase{"certain_first", {{4, 1.0f}, {5, 0.5f}}, {{0, 9999, 4}}},
        TableCase{"zero_never_chosen", {{1, 0.0f}, {2, 1.0f}}, {{0, 9999, 2}}},
        // Each boundary is truncated: thirds that add up to 1 leave the last bucket uncovered.
        TableCase{"truncated_thirds",
                  {{1, 0.33333f}, {2, 0.33333f}, {3, 0.33334f}},
                  {{0, 3332, 1}, {3333, 6665, 2}, {6666, 9998, 3}, {9999, 9999, -1}}},
        TableCase{"value_truncated", {{2.9f, 0.5f}, {-1.5f, 0.5f}}, {{0, 4999, 2}, {5000, 9999, -1}}},
        TableCase{"empty", {}, {{0, 9999, -1}}},
        // Numbers far out of range, as a damaged table holds, saturate instead of overflowing.
        TableCase{"huge_weight", {{3, 4e5f}, {5, 0.5f}}, {{0, 9999, 3}}},
        TableCase{"nan_weight", {{3, std::numeric_limits<float>::quiet_NaN()}, {5, 1.0f}}, {{0, 9999, 5}}},
        TableCase{"huge_value", {{1e20f, 1.0f}}, {{0, 9999, std::numeric_limits<int>::max()}}}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Probabilities -----------------------------------------------------------------------------------------

struct FloatCase {
    const char* name;
    float p;
    int trueOutOf11;  // over the draws 0 … 10
};

class Probability : public GameUtilsTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(Probability, QuantisedToTenthsAgainstAnElevenSidedDie) {
    int draw = 0;
    utils()->setDrawOverride([&](int n) {
        EXPECT_EQ(n, 11);
        return draw;
    });
    int trues = 0;
    for (draw = 0; draw <= 10; ++draw) trues += utils()->getRandomFromFloat(GetParam().p) ? 1 : 0;
    EXPECT_EQ(trues, GetParam().trueOutOf11);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Probability,
    ::testing::Values(FloatCase{"zero", 0, 1}, FloatCase{"nineteen_hundredths", 0.19f, 2},
                      FloatCase{"half", 0.5f, 6}, FloatCase{"ninety_five_hundredths", 0.95f, 10},
                      FloatCase{"one", 1, 11}, FloatCase{"two", 2, 11}, FloatCase{"minus_a_tenth", -0.1f, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// --- The clock-seeded draw ---------------------------------------------------------------------------------

TEST_F(GameUtilsTest, DrawDependsOnlyOnTheClocksMicrosecond) {
    auto clock = std::make_shared<engine::ManualClock>(engine::TimeVal{1767225600, 123456});
    engine::Clock::install(clock);
    int first = utils()->getRandom(1000);
    int second = utils()->getRandom(1000);
    EXPECT_EQ(first, second);
    srand48(123456);
    EXPECT_EQ(first, static_cast<int>(lrand48() % 1000));

    clock->set({1767229999, 123456});  // another second, same microsecond
    EXPECT_EQ(utils()->getRandom(1000), first);
    clock->set({1767225600, 654321});
    srand48(654321);
    // Drawn before the game's draw seeds the generator again (the order of EXPECT_EQ's arguments is open).
    const int expected = static_cast<int>(lrand48() % 1000);
    EXPECT_EQ(utils()->getRandom(1000), expected);
}

TEST_F(GameUtilsTest, DrawStaysInRangeAndIsZeroForNoChoices) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Clock::install(clock);
    for (int i = 0; i < 200; ++i) {
        clock->advance(0.000001 * (i * 7919 % 1000));
        int r = utils()->getRandom(7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
    }
    EXPECT_EQ(utils()->getRandom(1), 0);
    EXPECT_EQ(utils()->getRandom(0), 0);
    EXPECT_EQ(utils()->getRandom(-5), 0);
}

TEST_F(GameUtilsTest, ListPickAndMembership) {
    utils()->setDrawOverride([](int n) { return n - 1; });
    EXPECT_EQ(utils()->getRandomFromVector(std::vector<int>{4, 8, 15}), 15);
    EXPECT_EQ(utils()->getRandomFromVector(std::vector<int>{}), 0);
    EXPECT_TRUE(utils()->vectorContainInt({3, 1, 3}, 3));
    EXPECT_FALSE(utils()->vectorContainInt({3, 1}, 2));
    EXPECT_FALSE(utils()->vectorContainInt({}, 0));
}

// --- Geometry ----------------------------------------------------------------------------------------------

TEST_F(GameUtilsTest, CentresOfTheWindowAndOfANode) {
    engine::Director::getInstance()->setDesignResolutionSize({960, 640});
    EXPECT_EQ(utils()->getWindowsCenterPosition(), engine::Vec2(480, 320));
    auto n = engine::Node::create();
    n->setContentSize({30, 11});
    n->setPosition(500, 500);  // the node's own box, whatever its position
    EXPECT_EQ(utils()->getNodeCenterPosition(n.get()), engine::Vec2(15, 5.5f));
}

struct RoundCase {
    float x, expected;
    int sign;  // 1: the result must be positive, -1: negative (a negative zero too), 0: either
};

class Round : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Round, HalvesAwayFromZero) {
    float r = tessarind::round(GetParam().x);
    EXPECT_EQ(r, GetParam().expected);
    if (GetParam().sign != 0) {
        EXPECT_EQ(std::signbit(r), GetParam().sign < 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, Round,
                         ::testing::Values(RoundCase{2.5f, 3, 1}, RoundCase{-2.5f, -3, -1},
                                           RoundCase{0, 0, 0}, RoundCase{-0.4f, 0, -1}, RoundCase{0.4f, 0, 1},
                                           RoundCase{1.49f, 1, 1}, RoundCase{-7.6f, -8, -1}));

}  // namespace
