// Battlefield maps (maps/<image id>.png) and their mini maps (ui/chapter/miniMaps/mini_<battlefield id>.png).
#pragma once

#include "cast.h"
#include "common.h"

namespace assetgen {

// The map covers the soldiers' whole walk (x -740 to 740 around the window centre) plus the screen shake,
// and the full window height; its centre sits 20 points above the window centre.
constexpr int kMapWidth = 1600;
constexpr int kMapHeight = 720;
constexpr int kMapOffsetY = 20;
constexpr int kMiniMapWidth = 440;
constexpr int kMiniMapHeight = 270;

Surface drawMap(const BattlefieldInfo& b, int width = kMapWidth, int height = kMapHeight);
Surface drawMiniMap(const BattlefieldInfo& b);

}  // namespace assetgen
