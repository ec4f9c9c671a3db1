// The game's look for TrueType text: every label gets a rim and a soft drop shadow so it reads on parchment,
// lacquer, maps and portraits alike. Light text gets a rim of dark ink, dark text a rim of pale parchment;
// the colours of their own that the screens give to text (a warning red, a go-ahead green) are the shades of
// those colours that keep their contrast against the ink rim.
#pragma once

#include "engine/core/geometry.h"
#include "engine/widgets/label.h"

namespace TextStyle {

inline constexpr engine::Color3B kInk{22, 10, 4};
inline constexpr engine::Color3B kParchment{252, 244, 222};
// Red and green text as read on the ink rim (pure red would read at 4.4:1 only).
inline constexpr engine::Color3B kWarningRed{255, 104, 84};
inline constexpr engine::Color3B kReadyGreen{96, 255, 96};
// Outline width and shadow offset in points.
inline constexpr int kRim = 2;
inline constexpr float kSmallPoints = 22;
inline constexpr engine::Vec2 kShadowOffset{1, -2};
inline constexpr uint8_t kShadowOpacity = 150;

// Light text on any picture: an ink rim and shadow.
void lightText(engine::Label& label);
// Dark text on light paper: a parchment rim, no shadow.
void darkText(engine::Label& label);

}  // namespace TextStyle
