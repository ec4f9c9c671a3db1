// The program's icon: a red lacquer plate with a gold rim bearing a gold coin crossed by a sword, the stake
// and the fight of the game. One vector drawing, so every size shows the same picture.
#pragma once

#include <array>
#include <string>

#include "common.h"

namespace assetgen {

// The pixel sizes the icon is baked at (the desktop's icon theme sizes; the window takes one of them).
inline constexpr std::array<int, 5> kIconSizes = {48, 64, 128, 256, 512};

// An Android screen density and the pixel size of the 48 dp launcher icon at it.
struct LauncherDensity {
    const char* name;
    int size;
};
// Every density Android picks a launcher icon for, mdpi (1x) to xxxhdpi (4x).
inline constexpr std::array<LauncherDensity, 5> kLauncherDensities = {
    {{"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144}, {"xxxhdpi", 192}}};

// The icon drawn on a transparent square of size × size pixels.
Surface drawIcon(int size);
// Where the icon of that size lies under the assets folder.
std::string iconPath(int size);
// Where the Android launcher icon of that density lies under the assets folder: icon/android is a resource
// folder the APK's build reads (mipmap-<density>/ic_launcher.png).
std::string launcherIconPath(const LauncherDensity& density);

}  // namespace assetgen
