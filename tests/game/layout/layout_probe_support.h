// What the layout check looks at in a drawn screen: every text the player can see (its drawn pixels in the
// window, the plate it stands on, the overlay it belongs to) and every widget beside it, gathered by walking
// the running scene in drawing order; and the faults of each text: drawn outside the window or its plate,
// overlapping a widget it does not belong to, or with too little contrast against the pixels around its
// glyphs (measured by drawing the screen again without the text and with the text in another colour).
#pragma once

#include <string>
#include <vector>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace layout {

// A drawn node the check knows about, in drawing order.
struct Drawn {
    // Dimming: a colour layer over the whole window that shades what lies under a modal panel.
    enum class Kind { Text, Control, TapTarget, Picture, Dimming };
    engine::Node* node = nullptr;
    Kind kind = Kind::Picture;
    engine::Rect bounds;            // its drawn pixels' box in design points, y up
    engine::Node* root = nullptr;   // the child of the scene it belongs to (its overlay)
    engine::Node* plate = nullptr;  // for a text: the nearest picture or control under it in the tree
    engine::Rect plateBounds;
    int order = 0;
    std::string text;
    bool large = false;  // 24 points or more
};

// Every visible, opaque enough node of the running scene that draws a text, a control, a tap target or a
// picture. Texts entirely clipped away (outside the window or a scroll view) are left out.
std::vector<Drawn> gather(engine::Scene* scene);

// WCAG contrast ratio of two colours.
double contrastRatio(engine::Color4B a, engine::Color4B b);

// The faults of the screen now on stage, one line each, drawn with the offscreen renderer (whose size is
// the window's).
std::vector<std::string> faults(engine::Scene* scene, engine::OffscreenRenderer& renderer);

}  // namespace layout
