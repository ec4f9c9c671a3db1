// The battlefield geometry: the skill rows and the entry grid agree, value for value and bit for bit, with
// the row table and grid formula the battle rules were written with, and the three parts agree with each
// other (every entry place stands on a lane, in that lane's row).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "game/rules/field_geometry.h"

namespace {

// The row table as it is written down: bands of 60 from the bottom of the field, the top band closed.
int tableRow(int y) {
    if (y >= -280 && y < -220) return 5;
    if (y >= -220 && y < -160) return 4;
    if (y >= -160 && y < -100) return 3;
    if (y >= -100 && y < -40) return 2;
    if (y >= -40 && y <= 19) return 1;
    return 0;
}

// The entry grid as it is written down: y = 60 r − 250 for lane r = index % 5, x = ∓(700 + 100 c) for column
// c = index / 5.
engine::Vec2 gridPlace(int index, RoleDirection direction) {
    const int column = index / 5;
    const int row = index % 5;
    const float y = static_cast<float>(60 * row - 250);
    const float x = direction == RoleDirection::right ? static_cast<float>(-700 - 100 * column)
                                                      : static_cast<float>(700 + 100 * column);
    return {x, y};
}

TEST(FieldGeometryTest, RowsMatchTheRowTableOverEveryY) {
    for (int y = -1000; y <= 1000; ++y) EXPECT_EQ(FieldGeometry::row(y), tableRow(y)) << "y " << y;
}

TEST(FieldGeometryTest, EntryGridMatchesTheGridFormulaBitForBit) {
    for (RoleDirection direction : {RoleDirection::left, RoleDirection::right}) {
        for (int index = 0; index < 500; ++index) {
            const engine::Vec2 got = FieldGeometry::entryPosition(index, direction);
            const engine::Vec2 want = gridPlace(index, direction);
            EXPECT_EQ(std::bit_cast<uint32_t>(got.x), std::bit_cast<uint32_t>(want.x)) << "index " << index;
            EXPECT_EQ(std::bit_cast<uint32_t>(got.y), std::bit_cast<uint32_t>(want.y)) << "index " << index;
        }
    }
}

TEST(FieldGeometryTest, EveryEntryPlaceStandsOnALaneInThatLanesRow) {
    for (int index = 0; index < 3 * FieldGeometry::kLaneCount; ++index) {
        const engine::Vec2 at = FieldGeometry::entryPosition(index, RoleDirection::left);
        EXPECT_EQ(FieldGeometry::laneOf(at.y), at.y) << "index " << index;
        // Lane 0 of the grid is the bottom lane, the field's row 5.
        EXPECT_EQ(FieldGeometry::row(static_cast<int>(at.y)), FieldGeometry::kLaneCount - index % 5)
            << "index " << index;
        EXPECT_EQ(FieldGeometry::entryPosition(index, RoleDirection::right), engine::Vec2(-at.x, at.y));
    }
}

}  // namespace
