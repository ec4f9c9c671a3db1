// The program's icon: a red lacquer plate with a gold rim bearing a gold coin crossed by a sword, the stake
// and the fight of the game. One vector drawing, so every size shows the same picture.
#pragma once

#include <array>
#include <string>

#include "common.h"

namespace assetgen {

// The pixel sizes the icon is baked at (the desktop's icon theme sizes; the window takes one of them).
inline constexpr std::array<int, 5> kIconSizes = {48, 64, 128, 256, 512};

// The icon drawn on a transparent square of size × size pixels.
Surface drawIcon(int size);
// Where the icon of that size lies under the assets folder.
std::string iconPath(int size);

}  // namespace assetgen
