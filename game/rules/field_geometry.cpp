// The lanes, skill rows and entry grid of the battlefield.
#include "game/rules/field_geometry.h"

#include <cmath>

// Converts between heights, skill rows and lanes and lays out the entry places of new soldiers, as
// plain arithmetic on the header's lane constants with no state kept. Rows are numbered from the
// top lane down, while entry lanes are counted from the bottom one up.
int FieldGeometry::row(int y) {
    const int top = static_cast<int>(kTopLane);
    const int spacing = static_cast<int>(kLaneSpacing);
    const int half = spacing / 2;
    for (int lane = 0; lane < kLaneCount; ++lane) {
        const int centre = top - spacing * lane;
        // The top lane at -10 takes -40 to 19 as row 1; y = 20 gives 0.
        if (y >= centre - half && y < centre + half) return lane + 1;
    }
    return 0;
}

float FieldGeometry::laneOf(float y) {
    for (float lane = kTopLane; lane >= kBottomLane; lane -= kLaneSpacing) {
        if (y == lane) return y;
    }
    // For y = -100 the quotient 1.5 is cut to 1, which gives the lane at -70.
    const float k = std::trunc((kTopLane - y) / kLaneSpacing);
    return kTopLane - kLaneSpacing * k;
}

// Index 7 walking right is column 1, lane 2, so the soldier starts at (-800, -130).
engine::Vec2 FieldGeometry::entryPosition(int index, RoleDirection direction) {
    const int column = index / kLaneCount;
    const int lane = index % kLaneCount;
    const float y = kBottomLane + kLaneSpacing * static_cast<float>(lane);
    const float outward = kEntryX + kEntryColumnSpacing * static_cast<float>(column);
    return {direction == RoleDirection::right ? -outward : outward, y};
}
