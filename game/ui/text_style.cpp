// The rims and shadows of the game's TrueType text.
#include "game/ui/text_style.h"

namespace TextStyle {

void lightText(engine::Label& label) {
    // Small text gets a wider rim: its strokes are thin and the rim is what sets it off the picture.
    label.setOutline(kInk, label.getFontSize() < kSmallPoints ? kRim + 1 : kRim);
    label.setShadow(kInk, kShadowOffset, kShadowOpacity);
}

void darkText(engine::Label& label) {
    label.setOutline(kParchment, kRim);
    label.setShadow(kParchment, {}, 0);
}

}  // namespace TextStyle
