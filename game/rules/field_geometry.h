// The battlefield's geometry in the soldier layer (origin at the window centre, y up): the five lanes the
// soldiers walk, the skill rows the row skills strike (one band around each lane), and the entry grid new
// soldiers start from, columns outward from either side.
#pragma once

#include "engine/core/geometry.h"
#include "game/rules/role_direction.h"

class FieldGeometry {
  public:
    static constexpr int kLaneCount = 5;
    // Lanes, top to bottom.
    static constexpr float kTopLane = -10;
    static constexpr float kBottomLane = -250;
    static constexpr float kLaneSpacing = 60;
    // The entry grid's first column stands this far out on either side, each further column farther out.
    static constexpr float kEntryX = 700;
    static constexpr float kEntryColumnSpacing = 100;

    // The skill row of a (truncated) y: the band of half a lane spacing either side of a lane, numbered 1 for
    // the top lane to 5 for the bottom one (the lower edge in the band, the upper one not); 0 outside them.
    static int row(int y);
    // The lane of a y: the lane itself when y is one, otherwise the lane above it (the top lane for a y above
    // the field).
    static float laneOf(float y);
    // The entry place of grid index (column index / 5, lane index % 5 from the bottom) for a walking
    // direction: soldiers walking right enter on the left.
    static engine::Vec2 entryPosition(int index, RoleDirection direction);
};
