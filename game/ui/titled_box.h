// The pop-up box with a title plate: the parchment box picture, the common sheet's title plate across its top
// edge (shifted right of the centre) and the title word in the title font, set back over the box's centre.
// The contact and settings pages, the login reward and the message boxes are built on it.
#pragma once

#include <string>

#include "engine/widgets/sprite.h"

namespace TitledBox {

// The box (anchored at its centre, unplaced) with its plate and title; null when the box picture, the plate
// frame (the common sheet must be loaded) or the title font is missing. plateShift: how far right of the
// box's centre the plate sits.
engine::SpritePtr create(const std::string& title, float plateShift);

}  // namespace TitledBox
