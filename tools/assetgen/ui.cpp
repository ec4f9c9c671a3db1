// Screen and pop-up art in ink and lacquer: parchment panels, red lacquer buttons with gold rims, gold coins
// and ingots, ink-brush titles; plus the short bright fight effects. Every sheet and stand-alone picture the
// screens name is listed here with its frames, sizes and drawing.
#include "ui.h"

#include <cmath>

#include "actors.h"
#include "bake.h"
#include "game/data/asset_manifest.h"
#include "maps.h"
#include "sheet.h"
#include "text.h"

namespace assetgen {

namespace {

// Draws the screens' pictures with Cairo and lists them by name and size. A Drawer is either a
// plain function of context, width and height, or a lambda made by a factory that captures its
// colours, label or state by value. uiSheets and uiImages pair names with Drawers, and addUiJobs
// turns them into jobs that call render, which runs each Drawer on a fresh surface. In these
// coordinates y grows downward, and cairo_fill and cairo_stroke use up the current path, so a
// shape that is filled and then outlined is traced twice or kept with cairo_fill_preserve.
const Rgb kLacquer = hex(0xa81e16);
const Rgb kInkC = hex(0x2a1d14);
const Rgb kGold = hex(0xe8c25a);

TextStyle goldTitle(double size) {
    TextStyle s;
    s.size = size;
    s.fill = hex(0xfff2b0);
    s.gradientBottom = hex(0xd89a20);
    s.outline = hex(0x3a1a08);
    // The outline grows with the text but never gets thinner than 1.5: size 56 gives 4.48, while
    // size 14 would give 1.12 and is raised to 1.5.
    s.outlineWidth = std::max(1.5, size * 0.08);
    s.shadow = size * 0.05;
    return s;
}

// Leaves the other TextStyle defaults alone, which means no outline, no gradient and no shadow.
TextStyle inkText(double size) {
    TextStyle s;
    s.size = size;
    s.fill = hex(0x2a1d14);
    return s;
}

// Round lacquer medallion with a gold rim and a glyph, for the small round buttons.
Drawer medallion(const std::string& glyph, Rgb base, bool pressed = false) {
    return [=](cairo_t* cr, double w, double h) {
        // The margin of 2 is room for the shadow, which sits 2 px lower: in a 65 x 65 frame r is
        // 30.5 and the shadow ends exactly at 65.
        double r = std::min(w, h) / 2 - 2;
        // A pressed button moves down by one pixel, shadow included.
        double cx = w / 2, cy = h / 2 + (pressed ? 1 : 0);
        cairo_arc(cr, cx, cy + 2, r, 0, 2 * kPi);
        setColor(cr, hex(0x1a0f08, 0.6));
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        fillVertical(cr, cy - r, cy + r, hex(0xf6dc8a), hex(0x8c5d16));
        // The lacquer disc over the gold one leaves a rim 16 % of r wide.
        cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * kPi);
        Rgb b = pressed ? shade(base, 0.7) : base;
        // The gradient spans the full gold disc, so the smaller lacquer disc shows only its middle
        // part, without the extreme tones.
        fillVertical(cr, cy - r, cy + r, shade(b, 1.3), shade(b, 0.6));
        // With y downward, the arc from pi to 2 pi is the upper half. Raised by 0.35 r, this gloss
        // reaches 0.9 r above the centre, just onto the rim.
        cairo_arc(cr, cx, cy - r * 0.35, r * 0.55, kPi, 2 * kPi);
        cairo_close_path(cr);
        setColor(cr, Rgb{1, 1, 1, 0.18});
        cairo_fill(cr);
        drawText(cr, glyph, cx, cy, goldTitle(r * 0.95));
    };
}

// textSize matters only with a label, so plates without text can leave both out.
Drawer lacquerPlate(Rgb base, bool pressed, const std::string& label = "", double textSize = 0) {
    return [=](cairo_t* cr, double w, double h) {
        drawLacquerPlate(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.25, pressed, base);
        // The label sits 3 % of the height above the middle and drops to the middle when pressed,
        // so the text seems to sink with the plate.
        if (!label.empty()) drawText(cr, label, w / 2, h / 2 - (pressed ? 0 : h * 0.03), goldTitle(textSize));
    };
}

// The seed is captured with the radius, so a panel passes the same seed each time it is drawn.
Drawer parchment(uint64_t seed, double radius = 14) {
    return [=](cairo_t* cr, double w, double h) { drawParchmentPanel(cr, 0, 0, w, h, radius, seed); };
}

// Hollow gold frame for gauges (the inside stays transparent so the bar shows through).
Drawer gaugeFrame(Rgb inner) {
    return [=](cairo_t* cr, double w, double h) {
        double r = h / 2;
        roundedRect(cr, 1, 1, w - 2, h - 2, r);
        fillVertical(cr, 0, h, hex(0xf3d27a), hex(0x8c5d16));
        roundedRect(cr, 5, 5, w - 10, h - 10, r - 4);
        setColor(cr, inner);
        cairo_fill(cr);
        // The outline comes last so that ink covers the edge of the gold.
        roundedRect(cr, 1, 1, w - 2, h - 2, r);
        cairo_set_line_width(cr, 2);
        setColor(cr, kInkC);
        cairo_stroke(cr);
    };
}

Drawer gaugeFill(Rgb top, Rgb bottom) {
    return [=](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0, 0, w, h, h / 2);
        fillVertical(cr, 0, h, top, bottom);
        // A gloss strip over the upper third, set in 3 px from the sides: on a bar 34 high it is
        // 11.9 high.
        roundedRect(cr, 3, 2, w - 6, h * 0.35, h * 0.2);
        setColor(cr, Rgb{1, 1, 1, 0.35});
        cairo_fill(cr);
    };
}

// kind picks a composition and is not a count; any value outside 1..5, such as the 10 the sheets
// pass, draws the heap.
Drawer coins(int kind) {
    return [=](cairo_t* cr, double w, double h) {
        switch (kind) {
            case 1:
                drawCoin(cr, w / 2, h / 2, std::min(w, h) / 2 - 2);
                break;
            case 2:
                drawCoin(cr, w * 0.38, h * 0.58, h * 0.36);
                drawCoin(cr, w * 0.62, h * 0.42, h * 0.36);
                break;
            case 3:
                // Steps up from the lower left, (0.3, 0.7), to the upper right, (0.69, 0.34), each
                // coin lying over the one before.
                for (int i = 0; i < 4; ++i) drawCoin(cr, w * (0.3 + 0.13 * i), h * (0.7 - 0.12 * i), h * 0.3);
                break;
            case 4:
                drawIngot(cr, w / 2, h * 0.55, w * 0.9);
                break;
            case 5:
                drawCoin(cr, w * 0.2, h * 0.7, h * 0.25);
                drawCoin(cr, w * 0.82, h * 0.72, h * 0.22);
                drawIngot(cr, w / 2, h * 0.5, w * 0.75);
                break;
            default:  // a heap of ingots
                // The two lower ingots go first, so that the upper one overlaps them and the pile
                // reads as stacked.
                drawIngot(cr, w * 0.3, h * 0.68, w * 0.45);
                drawIngot(cr, w * 0.7, h * 0.68, w * 0.45);
                drawIngot(cr, w * 0.5, h * 0.42, w * 0.5);
                drawCoin(cr, w * 0.12, h * 0.82, h * 0.14);
                drawCoin(cr, w * 0.9, h * 0.8, h * 0.14);
                break;
        }
    };
}

// Lays six translucent strands over each other, each with its own offset, width and opacity. Where
// they overlap the ink is darker, and at the edges it breaks up, as bristles do.
void inkBrushStroke(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, double width, Rgb c) {
    for (int i = 0; i < 6; ++i) {
        double o = rng.range(-width * 0.25, width * 0.25);
        // The control points pull the curve up and then down for a slight S, and the end keeps
        // only half the offset, so the strands draw together there.
        cairo_move_to(cr, x0, y0 + o);
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y0 + o - width * 0.2, x0 + (x1 - x0) * 0.7,
                       y1 + o + width * 0.2, x1, y1 + o * 0.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, width * rng.range(0.3, 0.8));
        Rgb k = c;
        // Scales the caller's opacity instead of replacing it: a colour at 0.3 gives strands
        // between 0.09 and 0.21.
        k.a = c.a * rng.range(0.3, 0.7);
        setColor(cr, k);
        cairo_stroke(cr);
    }
}

Drawer inkBlot() {
    return [](cairo_t* cr, double w, double h) {
        // A fixed seed puts the splashes in the same places on every bake.
        Rng rng(77);
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) * 0.38, 0, 2 * kPi);
        setColor(cr, hex(0x1a120c, 0.85));
        cairo_fill(cr);
        speckle(cr, rng, 2, 2, w - 4, h - 4, 14, hex(0x1a120c, 0.7), 2, 6);
    };
}

// Ribbon banner with a title: scroll ends and a lacquer middle.
Drawer ribbon(const std::string& title, Rgb base, double textSize) {
    return [=](cairo_t* cr, double w, double h) {
        // The unit for both ends: each tail is 1.2 e wide, so the tails depend on the height and
        // only the middle stretches with the width.
        double e = h * 0.5;
        for (int side = 0; side < 2; ++side) {
            // Side 0 is the left tail and side 1 its mirror image, which is why each x below has
            // two forms.
            double x = side ? w - e * 1.2 : 0;
            cairo_move_to(cr, x + (side ? e * 1.2 : 0), h * 0.2);
            cairo_line_to(cr, x + (side ? 0 : e * 1.2), h * 0.2);
            cairo_line_to(cr, x + (side ? 0 : e * 1.2), h * 0.95);
            cairo_line_to(cr, x + (side ? e * 1.2 : 0), h * 0.95);
            // The notch of the swallowtail, 0.5 e in from the outer edge on both sides: on the
            // right, 0.7 e from the tail's inner edge is the same point mirrored.
            cairo_line_to(cr, x + (side ? e * 0.7 : e * 0.5), h * 0.58);
            cairo_close_path(cr);
            setColor(cr, shade(base, 0.6));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2);
            setColor(cr, kInkC);
            cairo_stroke(cr);
        }
        // The plate starts at 0.8 e while the tails reach 1.2 e, so it hides their inner edges. It
        // is only 0.82 h high, and the tails show below it down to 0.95 h.
        drawLacquerPlate(cr, e * 0.8, 2, w - e * 1.6, h * 0.82, h * 0.15, false, base);
        if (!title.empty()) drawText(cr, title, w / 2, h * 0.42, goldTitle(textSize));
    };
}

// Chevron pointing down (open) or up (close) on a lacquer tab.
Drawer chevronTab(bool up) {
    return [=](cairo_t* cr, double w, double h) {
        // The closing tab is also drawn pressed, so the two states differ in more than the arrow's
        // direction.
        drawLacquerPlate(cr, 2, 2, w - 4, h - 4, 14, up, kLacquer);
        double cx = w / 2, cy = h / 2;
        double d = up ? -1 : 1;
        for (int i = 0; i < 2; ++i) {
            // d mirrors the pair about the middle: pointing down the chevrons sit at cy - 8 and cy
            // + 4, pointing up at cy + 8 and cy - 4.
            double y = cy + d * (i * 12 - 8);
            cairo_move_to(cr, cx - 16, y - d * 7);
            cairo_line_to(cr, cx, y + d * 7);
            cairo_line_to(cr, cx + 16, y - d * 7);
            cairo_set_line_width(cr, 6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setColor(cr, kGold);
            cairo_stroke(cr);
        }
    };
}

// Both looks share one outline, so the grey pot can take the place of the gold one without a
// shift; grey changes the colours and leaves out the treasure.
void bowl(cairo_t* cr, double w, double h, bool grey) {
    Rgb body = grey ? hex(0x6a665e) : hex(0xd8a030);
    Rgb dark = grey ? hex(0x3a3832) : hex(0x7a4a08);
    // treasure inside
    if (!grey) {
        // The treasure is drawn before the body and the rim, which then cover its lower part, so
        // it seems to lie inside. Every second coin is 6 px higher.
        for (int i = 0; i < 5; ++i) drawCoin(cr, w * (0.25 + 0.125 * i), h * 0.38 - (i % 2) * 6, w * 0.1);
        drawIngot(cr, w / 2, h * 0.32, w * 0.4);
    }
    cairo_move_to(cr, w * 0.08, h * 0.42);
    cairo_curve_to(cr, w * 0.1, h * 0.95, w * 0.9, h * 0.95, w * 0.92, h * 0.42);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.42, h * 0.95, shade(body, 1.25), dark);
    cairo_move_to(cr, w * 0.08, h * 0.42);
    cairo_curve_to(cr, w * 0.1, h * 0.95, w * 0.9, h * 0.95, w * 0.92, h * 0.42);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, kInkC);
    cairo_stroke(cr);
    // A unit circle under a squashed transform becomes the ellipse of the rim. Cairo keeps the
    // finished path through the restore, so the stroke below is not squashed with it, and it still
    // uses the width of 2.5 set above.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.42);
    cairo_scale(cr, w * 0.43, h * 0.08);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    setColor(cr, grey ? hex(0x8a867e) : hex(0xf3d27a));
    cairo_fill_preserve(cr);
    setColor(cr, kInkC);
    cairo_stroke(cr);
    drawText(cr, "聚", w / 2, h * 0.68, goldTitle(h * 0.26));
}

// The online-reward chest: a small chest above a dark well for the claim label (drawn at 32 from the
// bottom), and the claims gauge's well at the bottom. The top sixth stays clear of the title bar above it.
Drawer chest() {
    return [](cairo_t* cr, double w, double h) {
        double x = w * 0.3, y = h * 0.25, cw = w * 0.4, ch = h * 0.26;
        // The body takes the lower 65 % of the chest, and the lid's curve closes the rest.
        roundedRect(cr, x, y + ch * 0.35, cw, ch * 0.65, 3);
        fillVertical(cr, y, y + ch, hex(0xa8501e), hex(0x5a2a0a));
        cairo_move_to(cr, x, y + ch * 0.4);
        // The curve does not reach its control points: with its ends at 0.4 ch and the controls at
        // -0.1 ch, the crown comes to 0.025 ch below y.
        cairo_curve_to(cr, x, y - ch * 0.1, x + cw, y - ch * 0.1, x + cw, y + ch * 0.4);
        cairo_close_path(cr);
        fillVertical(cr, y, y + ch * 0.4, hex(0xc8682a), hex(0x7a3a10));
        cairo_rectangle(cr, x + cw * 0.44, y + ch * 0.3, cw * 0.12, ch * 0.3);
        setColor(cr, kGold);
        cairo_fill(cr);
        // The gold band hides the seam between lid and body.
        cairo_rectangle(cr, x, y + ch * 0.35, cw, ch * 0.08);
        setColor(cr, kGold);
        cairo_fill(cr);
        roundedRect(cr, x, y - ch * 0.05, cw, ch * 1.05, 4);
        cairo_set_line_width(cr, 2);
        setColor(cr, kInkC);
        cairo_stroke(cr);
        // the label's well over the chest's foot, then the gauge's well at the bottom
        roundedRect(cr, 2, h * 0.46, w - 4, h * 0.33, 6);
        // Painted over the chest on purpose: the chest ends at 0.51 h and this well begins at 0.46
        // h, so its foot shows dimly through the label's ground.
        setColor(cr, hex(0x1a120c, 0.82));
        cairo_fill(cr);
        // In a frame 84 high this well is about 13 px, room for the gauge bar, which is 10 high.
        roundedRect(cr, 3, h * 0.8, w - 6, h * 0.16, 4);
        setColor(cr, hex(0x1a120c, 0.75));
        cairo_fill(cr);
    };
}

Drawer lotteryWheel() {
    return [](cairo_t* cr, double w, double h) {
        // The margin of 4 keeps the 3 px outline inside the picture.
        double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 4;
        cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
        fillVertical(cr, cy - R, cy + R, hex(0xf3d27a), hex(0x8c5d16));
        cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
        cairo_set_line_width(cr, 3);
        setColor(cr, kInkC);
        cairo_stroke(cr);
        // sector s (1..6) rests under the top pointer when the wheel has turned (330 + 60 s) degrees
        // clockwise, so it is drawn centred (30 - 60 s) degrees clockwise from the top.
        static const char* labels[] = {"1倍", "2倍", "10倍", "20倍", "50倍", "100倍"};
        // Both arrays are indexed by s - 1, so their order is the numbering of the sectors;
        // reordering one alone would put a label on the wrong colour.
        static const uint32_t colours[] = {0x7a2a22, 0xb8862b, 0x3b4a5c, 0x9e2b25, 0x2e6b4a, 0x6a2a78};
        double r = R * 0.82;
        for (int s = 1; s <= 6; ++s) {
            // Sector 1 is centred at -30, so a turn of 390 degrees brings it to 360, the top.
            // Sector 6 is at -330, and its turn of 690 also ends at 360.
            double centreDeg = 30 - 60 * s;
            // Cairo measures angles clockwise from the right, so 90 is subtracted to count from
            // the top. Sector 1 spans -150 to -90, the 60 degrees just left of the top.
            double a0 = (centreDeg - 30 - 90) * kPi / 180, a1 = (centreDeg + 30 - 90) * kPi / 180;
            // Starting at the centre makes the arc close into a wedge instead of a chord.
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, r, a0, a1);
            cairo_close_path(cr);
            Rgb c = hex(colours[s - 1]);
            cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.2, cx, cy, r);
            cairo_pattern_add_color_stop_rgb(g, 0, shade(c, 1.4).r, shade(c, 1.4).g, shade(c, 1.4).b);
            cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            // The context holds its own reference to the pattern, so it can be released here while
            // it is still the source.
            cairo_pattern_destroy(g);
            cairo_set_line_width(cr, 3);
            setColor(cr, kGold);
            cairo_stroke(cr);
            double am = (centreDeg - 90) * kPi / 180;
            cairo_save(cr);
            cairo_translate(cr, cx + std::cos(am) * r * 0.66, cy + std::sin(am) * r * 0.66);
            // Turns the text so that its top faces outward, which makes a label upright when its
            // sector is at the top.
            cairo_rotate(cr, am + kPi / 2);
            drawText(cr, labels[s - 1], 0, 0, goldTitle(R * 0.13));
            cairo_restore(cr);
        }
        // The dark hub covers the point where the six wedges and their gold edges meet.
        cairo_arc(cr, cx, cy, R * 0.25, 0, 2 * kPi);
        setColor(cr, kInkC);
        cairo_fill(cr);
    };
}

Drawer lotteryPointer() {
    return [](cairo_t* cr, double w, double h) {
        // Anchor (0.51, 0.37) is the wheel's centre: a round hub there and a pointer up to the top.
        double cx = w * 0.51, cy = h * (1 - 0.37);
        // The anchor counts from the bottom and Cairo from the top, hence the 1 - 0.37 above: in a
        // 157 x 207 frame the hub's centre is at about (80, 130).
        cairo_move_to(cr, cx, 4);
        cairo_line_to(cr, cx + w * 0.18, cy - h * 0.2);
        cairo_line_to(cr, cx - w * 0.18, cy - h * 0.2);
        cairo_close_path(cr);
        fillVertical(cr, 4, cy, hex(0xfff0a0), hex(0xc88a18));
        cairo_move_to(cr, cx, 4);
        cairo_line_to(cr, cx + w * 0.18, cy - h * 0.2);
        cairo_line_to(cr, cx - w * 0.18, cy - h * 0.2);
        cairo_close_path(cr);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, kInkC);
        cairo_stroke(cr);
        // The hub is drawn after the pointer and covers its base: the triangle ends at y = 89,
        // while the hub, 70.65 in radius, reaches up to about 60.
        double r = w * 0.45;
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        fillVertical(cr, cy - r, cy + r, hex(0xf6dc8a), hex(0x8c5d16));
        cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * kPi);
        fillVertical(cr, cy - r, cy + r, shade(kLacquer, 1.3), shade(kLacquer, 0.6));
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, kInkC);
        cairo_stroke(cr);
    };
}

Drawer lamp(bool on) {
    return [=](cairo_t* cr, double w, double h) {
        double r = std::min(w, h) / 2 - 1;
        if (on) {
            // The last stop is fully transparent and the colour beyond the radius repeats it, so
            // painting the whole surface leaves the corners clear.
            cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, r);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 1);
            cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.8, 0.2, 1);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.5, 0, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        }
        // Both states draw the same core, so switching a lamp changes its light but not its size
        // or place.
        cairo_arc(cr, w / 2, h / 2, r * 0.5, 0, 2 * kPi);
        setColor(cr, on ? hex(0xfff6c0) : hex(0x6a4a20));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, kInkC);
        cairo_stroke(cr);
    };
}

Drawer joystickBase() {
    return [](cairo_t* cr, double w, double h) {
        double r = std::min(w, h) / 2 - 2;
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
        setColor(cr, hex(0x1a120c, 0.45));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColor(cr, hex(0xe8c25a, 0.9));
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h / 2, r * 0.7, 0, 2 * kPi);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, hex(0xe8c25a, 0.5));
        cairo_stroke(cr);
        // One arrowhead for each direction: right, down, left and up. The head is drawn pointing
        // along +x, and the rotation turns it outward.
        for (int i = 0; i < 4; ++i) {
            double a = i * kPi / 2;
            cairo_save(cr);
            cairo_translate(cr, w / 2 + std::cos(a) * r * 0.85, h / 2 + std::sin(a) * r * 0.85);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 6, 0);
            cairo_line_to(cr, -4, -7);
            cairo_line_to(cr, -4, 7);
            cairo_close_path(cr);
            setColor(cr, hex(0xe8c25a, 0.9));
            cairo_fill(cr);
            cairo_restore(cr);
        }
    };
}

Drawer joystickThumb() {
    return [](cairo_t* cr, double w, double h) {
        double r = std::min(w, h) / 2 - 2;
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
        fillVertical(cr, h / 2 - r, h / 2 + r, hex(0xf6dc8a), hex(0x8c5d16));
        // The inner disc at 0.78 r leaves a gold rim wider than a medallion's.
        cairo_arc(cr, w / 2, h / 2, r * 0.78, 0, 2 * kPi);
        fillVertical(cr, h / 2 - r, h / 2 + r, shade(kLacquer, 1.3), shade(kLacquer, 0.6));
        drawText(cr, "武", w / 2, h / 2, goldTitle(r * 0.9));
    };
}

// The large attack button: a lacquer fan-shaped plate with crossed blades.
Drawer attackButtonFace(bool lit) {
    return [=](cairo_t* cr, double w, double h) {
        double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
        // The glow is painted first, so that the plate goes over it and keeps its own colour.
        if (lit) {
            cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.5, cx, cy, r + 4);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.4, 0.9);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.1, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        }
        // Builds a medallion and calls it at once on the same context. The empty glyph leaves the
        // middle free for the blades.
        medallion("", lit ? shade(kLacquer, 1.35) : kLacquer)(cr, w, h);
        for (int side = -1; side <= 1; side += 2) {
            // Each blade gets its own save and restore; otherwise the second rotation would add to
            // the first, and both blades would not cross.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // One blade leans 45 degrees left and the other 45 degrees right. Both are drawn
            // upright about the centre, tip at -0.62 r, so they cross there.
            cairo_rotate(cr, side * kPi / 4);
            cairo_move_to(cr, -4, r * 0.55);
            cairo_line_to(cr, -4, -r * 0.45);
            cairo_line_to(cr, 0, -r * 0.62);
            cairo_line_to(cr, 4, -r * 0.45);
            cairo_line_to(cr, 4, r * 0.55);
            cairo_close_path(cr);
            setColor(cr, hex(0xe8ecf0));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2);
            setColor(cr, kInkC);
            cairo_stroke(cr);
            // The guard sits at 0.38 r, towards the lower end of the blade, and is drawn after the
            // blade so that it lies across it.
            cairo_rectangle(cr, -12, r * 0.38, 24, 5);
            setColor(cr, kGold);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    };
}

// The attack button: 0 normal, 1 highlighted, 2 grey (disabled: the gold does not cover a stroke).
Drawer attackButton(int state) {
    if (state != 2) return attackButtonFace(state == 1);
    return [](cairo_t* cr, double w, double h) {
        // desaturate works on a whole surface, so the grey face is drawn on one of its own and
        // copied over afterwards.
        Surface tmp = makeSurface(static_cast<int>(w), static_cast<int>(h));
        {
            // The inner scope ends the drawing context before the pixels of tmp are changed.
            Context c = makeContext(tmp);
            attackButtonFace(false)(c.get(), w, h);
        }
        desaturate(tmp, 0.8);
        cairo_set_source_surface(cr, tmp.get(), 0, 0);
        cairo_paint(cr);
    };
}

// The skill button: 0 normal (lit, ready), 1 highlighted, 2 dark (not ready). The dark face sits far below
// the lit one in brightness, so the anger gauge that uncovers the lit face reads as filling, never as ready.
Drawer skillButton(int state) {
    return [=](cairo_t* cr, double w, double h) {
        // State 2 starts from a grey base and is also desaturated below, which mutes the gold of
        // the rim and the glyph that a change of base alone would leave bright.
        Rgb base = state == 2 ? hex(0x5a5650) : hex(0x2a64c8);
        if (state == 1) base = shade(base, 1.4);
        // The two bright states draw straight to the target; only the dark one needs the detour
        // through a surface.
        if (state != 2) {
            medallion("技", base)(cr, w, h);
            return;
        }
        Surface tmp = makeSurface(static_cast<int>(w), static_cast<int>(h));
        {
            Context c = makeContext(tmp);
            medallion("技", base)(c.get(), w, h);
        }
        desaturate(tmp, 0.45);
        cairo_set_source_surface(cr, tmp.get(), 0, 0);
        cairo_paint(cr);
    };
}

// The halo around a ready skill button: a gold glow with a bright ring and short rays, drawn behind the
// button (which covers its middle) and pulsed by the joystick layer.
Drawer skillReadyHalo() {
    return [](cairo_t* cr, double w, double h) {
        const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r * 0.45, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.93, 0.45, 1);
        cairo_pattern_add_color_stop_rgba(glow, 0.55, 1, 0.72, 0.12, 0.75);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.55, 0.05, 0);
        // The circle limits the glow to r, where it has already faded to nothing, so no edge
        // shows.
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        // Sixteen rays, 22.5 degrees apart. Each is a thin triangle, its base at 0.62 r and its
        // tip at 0.98 r; they gather in one path and are filled together, so their opacity is
        // even.
        for (int i = 0; i < 16; ++i) {
            const double a = i * kPi / 8;
            cairo_move_to(cr, cx + std::cos(a - 0.07) * r * 0.62, cy + std::sin(a - 0.07) * r * 0.62);
            cairo_line_to(cr, cx + std::cos(a) * r * 0.98, cy + std::sin(a) * r * 0.98);
            cairo_line_to(cr, cx + std::cos(a + 0.07) * r * 0.62, cy + std::sin(a + 0.07) * r * 0.62);
            cairo_close_path(cr);
        }
        setColor(cr, hex(0xfff2b0, 0.85));
        cairo_fill(cr);
        // Covers the bases of the rays. In the 170 px frame the ring's radius is about 56, just
        // outside the 51 px disc of the 106 x 111 skill button, so it shows as a rim around it.
        cairo_arc(cr, cx, cy, r * 0.66, 0, 2 * kPi);
        cairo_set_line_width(cr, 5);
        setColor(cr, hex(0xfff6c8));
        cairo_stroke(cr);
    };
}

Drawer finger() {
    return [](cairo_t* cr, double w, double h) {
        // A pointing hand whose fingertip sits at (0.17, 0.9) of the unit square (top left in the picture).
        double tx = w * 0.17, ty = h * 0.1;
        cairo_save(cr);
        // Moving the origin to the fingertip before rotating keeps the tip on its anchor whatever
        // the angle is.
        cairo_translate(cr, tx, ty);
        // The negative angle turns counter-clockwise, so the hand, drawn straight down from the
        // tip, leans to the lower right.
        cairo_rotate(cr, -0.5);
        roundedRect(cr, -7, 0, 14, h * 0.42, 7);
        setColor(cr, hex(0xf4d2b0));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, kInkC);
        cairo_stroke(cr);
        // The palm starts at 0.32 h, above the end of the finger at 0.42 h, and covers the
        // finger's closed lower edge. The cuff hides the palm's foot in the same way. Both
        // outlines keep the line width set for the finger.
        roundedRect(cr, -10, h * 0.32, 42, h * 0.42, 14);
        setColor(cr, hex(0xf4d2b0));
        cairo_fill_preserve(cr);
        setColor(cr, kInkC);
        cairo_stroke(cr);
        roundedRect(cr, -12, h * 0.7, 46, h * 0.16, 4);
        setColor(cr, kLacquer);
        cairo_fill_preserve(cr);
        setColor(cr, kInkC);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
}

// ---- animated effects -----------------------------------------------------------------------

std::vector<UiFrame> sequence(const std::string& stem, int frames, int w, int h,
                              std::function<void(cairo_t*, double, double, double, int)> draw) {
    std::vector<UiFrame> out;
    for (int i = 0; i < frames; ++i) {
        // t runs from 0 to 1 with both ends included: eight frames give 0, 1/7, 2/7 and so on up
        // to 1, so a one-shot effect reaches its final state on the last frame. A single frame
        // gets 0, which avoids dividing by zero.
        double t = frames > 1 ? double(i) / (frames - 1) : 0;
        // Names carry four digits, as in blood_0003.png. The lambda copies draw, t and i, since it
        // runs long after this loop.
        out.push_back({fmt("%s_%04d.png", stem.c_str(), i), w, h,
                       [=](cairo_t* cr, double fw, double fh) { draw(cr, fw, fh, t, i); }});
    }
    return out;
}

void bloodFrame(cairo_t* cr, double w, double h, double t, int) {
    // The same seed in every frame gives each drop the same angle, speed and size again, so only t
    // moves it. A seed that changed per frame would make the drops jump about.
    Rng rng(4242);
    double cx = w / 2, cy = h / 2;
    // Opaque until t = 0.7, then a straight fade to nothing: at t = 0.85 the opacity is 0.5.
    double a = t < 0.7 ? 1 : (1 - t) / 0.3;
    for (int i = 0; i < 16; ++i) {
        // With y downward, angles from -pi to 0.3 point mostly up, so the blood sprays upward
        // before it falls.
        double ang = rng.range(-kPi, 0.3), sp = rng.range(0.4, 1.0);
        double d = w * 0.45 * sp * (0.2 + 0.8 * t);
        // Grows with the square of t, like a fall under gravity, so the paths bend downward late.
        double drop = h * 0.25 * t * t;
        double r = rng.range(2, 6) * (1 - 0.5 * t);
        cairo_arc(cr, cx + std::cos(ang) * d, cy + std::sin(ang) * d * 0.8 + drop, r, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.75, 0.05, 0.04, a);
        cairo_fill(cr);
    }
    // The flash in the middle shrinks as the drops fly: in a 90 px frame its radius goes from 16.2
    // to 0, and the test below skips it once it is a pixel or less.
    double burst = (1 - t) * w * 0.18;
    if (burst > 1) {
        cairo_arc(cr, cx, cy, burst, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.95, 0.15, 0.1, 0.8 * (1 - t));
        cairo_fill(cr);
    }
}

void auraFrame(cairo_t* cr, double w, double h, double t, int) {
    // A ring of blue light at the feet with rising sparks; loops.
    double ph = 2 * kPi * t;
    double cx = w / 2, base = h * 0.8;
    cairo_save(cr);
    // Squashes a unit circle into a ring lying on the ground; the restore before the stroke keeps
    // the line equally thick all round.
    cairo_translate(cr, cx, base);
    cairo_scale(cr, w * 0.45, h * 0.12);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_line_width(cr, 3);
    // The opacity swings between 0.3 and 0.9 in one cycle of t.
    cairo_set_source_rgba(cr, 0.3, 0.8, 1, 0.6 + 0.3 * std::sin(ph));
    cairo_stroke(cr);
    // A veil of light that is strongest at the feet and gone at the top of its rectangle.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, base, 0, h * 0.1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.3, 0.8, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.8, 1, 0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, cx - w * 0.4, h * 0.1, w * 0.8, base - h * 0.1);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Rng rng(99);
    for (int i = 0; i < 10; ++i) {
        double x = cx + rng.range(-w * 0.38, w * 0.38);
        // Each spark has its own starting point in the climb and wraps from the top back to the
        // feet: 0.8 at t = 0.4 becomes 0.2. The fixed seed keeps x and the start the same in all
        // frames.
        double p = std::fmod(rng.uniform() + t, 1.0);
        double y = base - p * h * 0.7;
        // A spark shrinks from 3.3 to 0.8 px and fades out as it climbs, so its jump back to the
        // feet is not seen.
        cairo_arc(cr, x, y, 2.5 * (1 - p) + 0.8, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.75, 0.95, 1, 1 - p);
        cairo_fill(cr);
    }
}

void arrowFrame(cairo_t* cr, double w, double h, double t, int) {
    // A bobbing gold arrow pointing down at the warrior.
    double bob = std::sin(2 * kPi * t) * h * 0.08;
    // In the 48 px frame the top edge moves between about 3.4 and 11 and the tip reaches 39.8 at
    // most, so the arrow stays inside.
    double cx = w / 2, y = h * 0.15 + bob;
    cairo_move_to(cr, cx - w * 0.38, y);
    cairo_line_to(cr, cx + w * 0.38, y);
    cairo_line_to(cr, cx, y + h * 0.6);
    cairo_close_path(cr);
    fillVertical(cr, y, y + h * 0.6, hex(0xfff0a0), hex(0xd07a10));
    cairo_move_to(cr, cx - w * 0.38, y);
    cairo_line_to(cr, cx + w * 0.38, y);
    cairo_line_to(cr, cx, y + h * 0.6);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, kInkC);
    cairo_stroke(cr);
}

void flameFrame(cairo_t* cr, double w, double h, double t, int i) {
    // Here the seed does depend on the frame: the sparks flicker at random places, while the
    // flame's body moves smoothly with t.
    Rng rng(static_cast<uint64_t>(i) * 13 + 7);
    double cx = w / 2, base = h * 0.92;
    double ph = 2 * kPi * t;
    for (int layer = 0; layer < 3; ++layer) {
        // Each layer is narrower and lower than the one before, 0.7, 0.5 and 0.3 of the width, and
        // is painted over it, from deep orange to pale yellow. The height breathes by up to 10 %.
        double fw = w * (0.7 - layer * 0.2),
               fh = h * (0.85 - layer * 0.22) * (0.9 + 0.1 * std::sin(ph + layer));
        // Adding the layer to the phase keeps the three tongues out of step. The sway moves the
        // tip and the curve near it, while the base stays put.
        double sway = std::sin(ph * 2 + layer) * w * 0.06;
        cairo_move_to(cr, cx - fw / 2, base);
        cairo_curve_to(cr, cx - fw / 2, base - fh * 0.5, cx + sway - fw * 0.1, base - fh * 0.7, cx + sway,
                       base - fh);
        cairo_curve_to(cr, cx + sway + fw * 0.1, base - fh * 0.7, cx + fw / 2, base - fh * 0.5, cx + fw / 2,
                       base);
        cairo_close_path(cr);
        static const uint32_t cols[] = {0xd8400c, 0xffa020, 0xfff0a0};
        setColor(cr, hex(cols[layer], 0.95));
        cairo_fill(cr);
    }
    for (int k = 0; k < 4; ++k) {
        cairo_arc(cr, cx + rng.range(-w * 0.3, w * 0.3), rng.range(0, h * 0.4), rng.range(1, 2.5), 0,
                  2 * kPi);
        setColor(cr, hex(0xffd060, 0.9));
        cairo_fill(cr);
    }
}

void glowFrame(cairo_t* cr, double w, double h, double t, int) {
    double ph = 2 * kPi * t;
    double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // One cycle turns the rays by 60 degrees, which is two gaps of 30, so the star looks the same
    // at t = 1 as at t = 0.
    cairo_rotate(cr, ph / 6);
    for (int i = 0; i < 12; ++i) {
        // These rotations are meant to add up: twelve steps of 30 degrees place the rays all the
        // way round.
        cairo_rotate(cr, kPi / 6);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -R * 0.12, -R);
        cairo_line_to(cr, R * 0.12, -R);
        cairo_close_path(cr);
    }
    cairo_restore(cr);
    // Made after the restore, so its centre is in the frame's own coordinates. One fill then
    // colours all twelve rays, bright at the centre and gone at the tips.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The ring breathes between 0.45 and 0.65 of R.
    cairo_arc(cr, cx, cy, R * (0.55 + 0.1 * std::sin(ph)), 0, 2 * kPi);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 0.9, 0.4, 0.8);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

void targetFrame(cairo_t* cr, double w, double h, double t, int) {
    // Ground marker for the tutorial's walking step: pulsing rings on the ground, anchored at its bottom.
    double ph = 2 * kPi * t;
    double cx = w / 2, cy = h * 0.6;
    for (int ring = 0; ring < 3; ++ring) {
        // The rings run a third of a cycle apart: at t = 0.5 their p values are 0.5, 0.83 and
        // 0.17.
        double p = std::fmod(t + ring / 3.0, 1.0);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // A ring grows from 30 % to full size while its opacity falls to 0, so it vanishes at its
        // widest and starts again small. Unequal factors for x and y flatten it to lie on the
        // ground.
        cairo_scale(cr, w * 0.48 * (0.3 + 0.7 * p), h * 0.38 * (0.3 + 0.7 * p));
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, 1, 0.85, 0.2, 1 - p);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w * 0.12, h * 0.1);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    // The dot in the middle pulses between 0.4 and 1 in opacity.
    cairo_set_source_rgba(cr, 1, 0.7, 0.1, 0.7 + 0.3 * std::sin(ph));
    cairo_fill(cr);
}

// Puts still frames and an animated sequence in one sheet. a is passed by value, so it can be
// extended and returned without touching the caller's list.
std::vector<UiFrame> join(std::vector<UiFrame> a, const std::vector<UiFrame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Drawer silkLight(Rgb c) {
    return [=](cairo_t* cr, double w, double h) {
        // A column of coloured light behind a warrior card, brightest low where the warrior stands; an
        // elliptical falloff keeps every edge of the frame transparent.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.55);
        // Turns the circle of radius 0.45 h into an ellipse with a half width of 0.48 w; in a 220
        // x 300 frame the factor is 105.6 / 135, about 0.78.
        cairo_scale(cr, (w * 0.48) / (h * 0.45), 1.0);
        // The bright inner circle sits 0.25 h below the centre of the outer one, which pulls the
        // light downward. It must stay inside the outer circle for the gradient to cover the
        // ellipse.
        cairo_pattern_t* g = cairo_pattern_create_radial(0, h * 0.25, 2, 0, 0, h * 0.45);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.95, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.35, c.r, c.g, c.b, 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, h * 0.45, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
        for (int i = 0; i < 9; ++i) {
            // Nine rays start evenly between 0.3 w and 0.7 w.
            double x = w * (0.3 + 0.4 * i / 8.0);
            cairo_pattern_t* ray = cairo_pattern_create_linear(0, h * 0.8, 0, h * 0.1);
            cairo_pattern_add_color_stop_rgba(ray, 0, 1, 1, 1, 0.25);
            cairo_pattern_add_color_stop_rgba(ray, 1, 1, 1, 1, 0);
            cairo_move_to(cr, x, h * 0.8);
            // The upper end lies 1.5 times as far from the middle as the lower one, so the rays
            // fan out: the one from 0.3 w ends at 0.2 w.
            cairo_line_to(cr, w / 2 + (x - w / 2) * 1.5, h * 0.1);
            cairo_set_line_width(cr, 2);
            cairo_set_source(cr, ray);
            cairo_stroke(cr);
            cairo_pattern_destroy(ray);
        }
    };
}

Drawer landscape(bool foreground) {
    return [=](cairo_t* cr, double w, double h) {
        // Each of the two pictures has its own seed, so changing the shape of one leaves the other
        // as it is.
        Rng rng(foreground ? 515 : 616);
        if (!foreground) {
            cairo_rectangle(cr, 0, 0, w, h);
            fillVertical(cr, 0, h, hex(0xe9dcc0), hex(0xc8b088));
            // sun and three ranges of ink mountains
            // On the right edge: the mirrored copy beside it completes the same disc, so one sun shows.
            cairo_arc(cr, w, h * 0.22, h * 0.08, 0, 2 * kPi);
            setColor(cr, hex(0xc8402a, 0.8));
            cairo_fill(cr);
            // Painted from far to near: each range starts lower, at 0.45, 0.57 and 0.69 h, with
            // flatter peaks and darker ink, 0.25, 0.45 and 0.65, so distance reads as haze.
            for (int range = 0; range < 3; ++range) {
                double base = h * (0.45 + 0.12 * range);
                cairo_move_to(cr, 0, h);
                cairo_line_to(cr, 0, base);
                double x = 0;
                // Mountains of random width are added until they pass the right edge. The last one
                // runs over it and the surface cuts it off, so no gap is left.
                while (x < w) {
                    double pw = rng.range(140, 300), ph = rng.range(60, 160) * (1 - range * 0.25);
                    // The two control points lean the peak over, and the curve returns to the base
                    // line, where the next mountain begins.
                    cairo_curve_to(cr, x + pw * 0.35, base - ph, x + pw * 0.55, base - ph * 0.9, x + pw,
                                   base);
                    x += pw;
                }
                cairo_line_to(cr, w, h);
                cairo_close_path(cr);
                setColor(cr, hex(0x2a2a26, 0.25 + 0.2 * range));
                cairo_fill(cr);
            }
        } else {
            // foreground: a rocky ridge with banners at the bottom of the screen
            cairo_move_to(cr, 0, h);
            cairo_line_to(cr, 0, h * 0.45);
            double x = 0;
            while (x < w) {
                double pw = rng.range(80, 160);
                // Each step adds a crest in the middle and a dip at its end. As y grows downward,
                // the smaller fractions are the crests.
                cairo_line_to(cr, x + pw * 0.5, h * rng.range(0.3, 0.55));
                x += pw;
                cairo_line_to(cr, x, h * rng.range(0.5, 0.65));
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            fillVertical(cr, h * 0.3, h, hex(0x4a3a2a), hex(0x1a120c));
            // Six poles from 0.08 w to 0.93 w, drawn after the ridge so that they stand in front
            // of it.
            for (int i = 0; i < 6; ++i) {
                double bx = w * (0.08 + 0.17 * i);
                cairo_move_to(cr, bx, h * 0.55);
                cairo_line_to(cr, bx, h * 0.05);
                cairo_set_line_width(cr, 3);
                setColor(cr, hex(0x2a1d14));
                cairo_stroke(cr);
                cairo_move_to(cr, bx, h * 0.06);
                // The pennant is a fixed 38 px long while the pole scales with the height. The
                // slanted right edge makes it look blown by wind.
                cairo_line_to(cr, bx + 38, h * 0.1);
                cairo_line_to(cr, bx + 30, h * 0.22);
                cairo_line_to(cr, bx, h * 0.26);
                cairo_close_path(cr);
                setColor(cr, i % 2 ? hex(0xa81e16) : hex(0xb8862b));
                cairo_fill(cr);
            }
        }
    };
}

// The corners take at most 15 px from each side of the 60 x 60 picture, so a middle part cut out
// for stretching holds only straight edges.
Drawer nineSlice(bool bubble) {
    return [=](cairo_t* cr, double w, double h) {
        if (bubble) {
            fillRounded(cr, 1, 1, w - 2, h - 2, 14, hex(0xfff8e6));
            roundedRect(cr, 1, 1, w - 2, h - 2, 14);
            cairo_set_line_width(cr, 2.5);
            setColor(cr, hex(0x8c5d16));
            cairo_stroke(cr);
        } else {
            fillRounded(cr, 0, 0, w, h, 12, hex(0x2a1d14));
            // The panel's light field lies 3 px inside the dark one, which leaves the dark colour
            // as a border.
            roundedRect(cr, 3, 3, w - 6, h - 6, 10);
            fillVertical(cr, 3, h - 3, hex(0xf1e2bd), hex(0xe0cc9c));
        }
    };
}

Drawer credits() {
    return [](cairo_t* cr, double w, double h) {
        drawParchmentPanel(cr, 0, 0, w, h, 20, 808);
        static const char* lines[] = {
            "铁血征程", "",     "制作", "", "策划", "墨砚",     "", "程序", "青锋",     "", "美术",    "丹漆",
            "",         "音乐", "鼓角", "", "测试", "百战老兵", "", "鸣谢", "所有将士", "", "感谢游玩"};
        double y = 90;
        // Every entry moves down 46 px, the empty ones included, which makes them the gaps between
        // groups. The 23 entries end at y = 90 + 22 * 46 = 1102, inside the 1200 px picture; a
        // longer list needs a taller one.
        for (const char* line : lines) {
            std::string s = line;
            if (!s.empty()) {
                // Headings are recognised by their text, so a heading changed in the list has to
                // be changed here too, or it falls back to the small ink style.
                bool head = s == "铁血征程" || s == "制作" || s == "鸣谢" || s == "感谢游玩";
                drawText(cr, s, w / 2, y, head ? goldTitle(46) : inkText(30));
            }
            y += 46;
        }
    };
}

Drawer noticeBar(Rgb base) {
    return [=](cairo_t* cr, double w, double h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        // The band fades in over the first fifth and out over the last, so the bar has no hard
        // ends on the screen.
        cairo_pattern_add_color_stop_rgba(g, 0, base.r, base.g, base.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.2, base.r, base.g, base.b, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 0.8, base.r, base.g, base.b, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, base.r, base.g, base.b, 0);
        cairo_set_source(cr, g);
        cairo_rectangle(cr, 0, 4, w, h - 8);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (int edge = 0; edge < 2; ++edge) {
            // g was released above and is used again for a new pattern, which each pass releases
            // in turn.
            g = cairo_pattern_create_linear(0, 0, w, 0);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.9, 0.75, 0.35, 0);
            cairo_pattern_add_color_stop_rgba(g, 0.5, 0.9, 0.75, 0.35, 1);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.75, 0.35, 0);
            cairo_set_source(cr, g);
            cairo_rectangle(cr, 0, edge ? h - 5 : 1, w, 3);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    };
}

// ---- the frames drawn for one sheet alone ---------------------------------------------------------

// The title medallion with a tab below it for the level ("Lv" at 20, 17 up).
void titleIcon(cairo_t* cr, double w, double h) {
    drawLacquerPlate(cr, 1, h - 32, 42, 30, 8, false, hex(0x3a2a1a));
    // Passing w as the height as well keeps the medallion in the top square. At 60 x 74 its shadow
    // ends at y = 60, while the tab begins at 42, so the medallion hangs over the tab.
    medallion("爵", hex(0x6a2a78))(cr, w, w);
}

// The fight's bottom band with a gold line along its top.
void bottomBar(cairo_t* cr, double w, double h) {
    // The band starts at 6, just where the gold line, 4 px from y = 2, ends.
    cairo_rectangle(cr, 0, 6, w, h - 6);
    fillVertical(cr, 6, h, hex(0x3a2a1a, 0.9), hex(0x120c08, 0.95));
    cairo_rectangle(cr, 0, 2, w, 4);
    setColor(cr, kGold);
    cairo_fill(cr);
}

void pot(cairo_t* cr, double w, double h) {
    // Binds the flag so that the function has the plain shape a Drawer needs.
    bowl(cr, w, h, false);
}
void greyPot(cairo_t* cr, double w, double h) {
    bowl(cr, w, h, true);
}

void settingsBar(cairo_t* cr, double w, double h) {
    drawParchmentPanel(cr, 0, 0, w, h, 16, 55);
}

// The tick on the online reward's gauge.
void inkTick(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, kInkC);
    cairo_fill(cr);
}

// The dark pill behind the gold won, with a gold rim.
void goldLabel(cairo_t* cr, double w, double h) {
    fillRounded(cr, 0, 0, w, h, h / 2, hex(0x2a1d14, 0.75));
    // The rim is 2 px further in with a radius 2 px smaller, so its ends run parallel to the edge
    // of the pill.
    roundedRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
    cairo_set_line_width(cr, 2);
    setColor(cr, kGold);
    cairo_stroke(cr);
}

// The scroll roller beside the new battlefield's notice.
void scrollRoller(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, w * 0.2, 0, w * 0.6, h);
    // Light in the middle and dark at both sides, which makes the flat rectangle look like a round
    // rod.
    cairo_pattern_t* g = cairo_pattern_create_linear(w * 0.2, 0, w * 0.8, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.35, 0.2, 0.08);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.7, 0.45, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.16, 0.06);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int end = 0; end < 2; ++end) {
        roundedRect(cr, 0, end ? h - 18 : 0, w, 18, 6);
        fillVertical(cr, 0, 18, hex(0xf3d27a), hex(0x8c5d16));
    }
}

// The enter button drawn in the upper part of its frame, so it stands clear of the bottom edge.
Drawer enterGameButton(bool pressed) {
    return [pressed](cairo_t* cr, double w, double h) {
        // Handing over a smaller height moves the label and the corners along with the plate: a
        // frame of 139 gives a plate of 117, and the lowest 22 px stay empty.
        lacquerPlate(kLacquer, pressed, "出征", 56)(cr, w, h - 22);
    };
}

// The hanging war banner behind the selected warrior, filled and then outlined.
void selectedFlag(cairo_t* cr, double w, double h) {
    // Traces the outline without painting it. It is called twice, since the fill uses up the path
    // before the stroke.
    auto banner = [&] {
        cairo_move_to(cr, w * 0.1, h * 0.05);
        cairo_line_to(cr, w * 0.9, h * 0.05);
        cairo_line_to(cr, w * 0.9, h * 0.85);
        // The notch rises to 0.7 h between two tails at 0.85 h.
        cairo_line_to(cr, w * 0.5, h * 0.7);
        cairo_line_to(cr, w * 0.1, h * 0.85);
        cairo_close_path(cr);
    };
    banner();
    fillVertical(cr, 0, h, shade(kLacquer, 1.2), shade(kLacquer, 0.7));
    banner();
    cairo_set_line_width(cr, 3);
    setColor(cr, kGold);
    cairo_stroke(cr);
    drawText(cr, "帅", w / 2, h * 0.38, goldTitle(w * 0.45));
}

// The lock plaque: a column for the opening title, one character a line, centred at x 21, and the level at
// (55, 30) from the bottom left.
void needLevelPlaque(cairo_t* cr, double w, double h) {
    drawLacquerPlate(cr, 0, 0, w, h, 8, false, hex(0x3a2a1a));
}

void chapterTexture(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0x6a1a12), hex(0x3a0e08));
    Rng rng(111);
    for (int i = 0; i < 5; ++i) {
        // Each stroke ends up to 3 px higher or lower than it starts, so the five lines do not
        // look ruled.
        double y = h * (0.15 + 0.17 * i);
        inkBrushStroke(cr, rng, 0, y, w, y + rng.range(-3, 3), 6, hex(0x000000, 0.3));
    }
}

// The gold band along the top and bottom of the common background, with ink studs.
void goldBandAcross(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xf3d27a), hex(0x8c5d16));
    // Studs 16 px wide with gaps of 16, beginning 8 px in, so that a stud and its gaps repeat
    // every 32 px.
    for (double x = 8; x < w; x += 32) {
        cairo_rectangle(cr, x, h * 0.35, 16, h * 0.3);
        setColor(cr, kInkC);
        cairo_fill(cr);
    }
}

// The gold band down the sides of the common background, with ink studs.
void goldBandDown(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // Runs across the band, dark at the left and bright at the right, since this strip is upright.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.36, 0.09);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.82, 0.48);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // In the 640 px strip the last stud covers 616 to 632, which leaves the same 8 px at the end
    // as at the start.
    for (double y = 8; y < h; y += 32) {
        cairo_rectangle(cr, w * 0.35, y, w * 0.3, 16);
        setColor(cr, kInkC);
        cairo_fill(cr);
    }
}

void goldLine(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xf3d27a), hex(0x8c5d16));
}

// The game's name in gold on a stroke of ink.
void loadingLogo(cairo_t* cr, double w, double h) {
    Rng rng(121);
    // The ink goes under the name, so the gold letters stand out from whatever lies behind the
    // logo.
    inkBrushStroke(cr, rng, 10, h * 0.55, w - 10, h * 0.5, 60, hex(0x1a120c, 0.8));
    drawText(cr, "铁血征程", w / 2, h * 0.48, goldTitle(h * 0.5));
}

// The red warrior standing ready, scaled up from its 256 x 256 frame.
void loadingWarrior(cairo_t* cr, double w, double h) {
    // This model is filled in by hand and not looked up in a Cast, so the loading picture does not
    // follow the content tables.
    ModelInfo m;
    m.id = 20001;
    m.kind = ActorKind::Warrior;
    m.frameW = m.frameH = 256;
    m.weapon = "spear";
    m.cape = 1;
    Surface f = drawActorFrame(m, "stand", 0, 4);
    // In the 360 x 420 frame k is 360 / 256, about 1.41: the warrior fills the width and, as the
    // next line aligns it to the bottom, leaves 60 px free above.
    double k = std::min(w, h) / 256.0;
    cairo_translate(cr, (w - 256 * k) / 2, h - 256 * k);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, f.get(), 0, 0);
    cairo_paint(cr);
}

// The red seal stamped on a login reward already taken.
void receivedSeal(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    // With the origin in the middle the seal tilts about its own centre, and the frame and the
    // text can both be placed around 0, 0.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -0.25);
    roundedRect(cr, -w * 0.4, -h * 0.4, w * 0.8, h * 0.8, 6);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0xc0281e, 0.9));
    cairo_stroke(cr);
    // Starts from the plain style, so the text has no outline or gradient and matches the frame's
    // red and its opacity.
    TextStyle st;
    st.size = h * 0.34;
    st.fill = hex(0xc0281e, 0.9);
    drawText(cr, "已领", 0, 0, st);
    cairo_restore(cr);
}

}  // namespace

// Every sheet of the screens and effects: its frames in the order they are packed, each its name, its size
// and its drawing; the animated effects as numbered sequences, trimmed.
const std::vector<UiSheet>& uiSheets() {
    // Built on the first call and kept for the rest of the program, so the returned reference, and
    // pointers to single sheets, stay valid; addUiJobs relies on this. An entry is the sheet's
    // path, its frames and, where given, whether the frames are trimmed.
    static const std::vector<UiSheet> sheets = {
        {assets::kCommonSheet.plist,
         {
             {"common_money_1.png", 40, 40, coins(1)},
             {"common_money_2.png", 50, 44, coins(2)},
             {"common_money_3.png", 58, 50, coins(3)},
             {"common_money_4.png", 62, 44, coins(4)},
             {"common_money_5.png", 74, 56, coins(5)},
             {"common_money_10.png", 96, 70, coins(10)},
             {"common_redBtn_1.png", 140, 50, lacquerPlate(kLacquer, false)},
             {"common_redBtn_2.png", 140, 50, lacquerPlate(kLacquer, true)},
             {"common_backBtn.png", 75, 81, medallion("返", kLacquer)},
             {"common_setBtn.png", 75, 81, medallion("设", hex(0x3b4a5c))},
             {"common_chapterBtn.png", 76, 81, medallion("营", hex(0x6a4a20))},
             {"common_helpBtn.png", 75, 81, medallion("？", hex(0x2e6b4a))},
             {"common_titleBg.png", 392, 72, ribbon("", kLacquer, 0)},
             {"common_frame_1.png", 280, 52, gaugeFrame(hex(0x2a1d14, 0.85))},
             {"common_frameBar_1.png", 262, 36, gaugeFill(hex(0xf0c040), hex(0xa86a10))},
             {"common_ink.png", 64, 64, inkBlot()},
             {"common_titleIcon.png", 60, 74, titleIcon},
             {"common_rewardFrame.png", 88, 88, parchment(31, 10)},
         }},
        {assets::kFightUiSheet.plist,
         {
             {"fightUI_bottomBar.png", 1136, 56, bottomBar},
             {"fightUI_pot.png", 112, 90, pot},
             {"fightUI_pot_gray.png", 112, 90, greyPot},
             {"fightUI_barFrame_2.png", 270, 50, gaugeFrame(hex(0x2a1d14, 0.85))},
             {"fightUI_redBar.png", 252, 34, gaugeFill(hex(0xe8483a), hex(0x8a140c))},
             {"fightUI_moneyIcon.png", 48, 48, coins(1)},
             {"fightUI_set_barBg.png", 90, 340, settingsBar},
             {"fightUI_set_showBtn.png", 75, 79, chevronTab(false)},
             {"fightUI_set_hideBtn.png", 75, 79, chevronTab(true)},
             {"fightUI_onlineReward_frame.png", 104, 84, chest()},
             {"fightUI_onlineReward_bar.png", 90, 10, gaugeFill(hex(0x60e060), hex(0x207a20))},
             {"fightUI_onlineReward_line.png", 2, 12, inkTick},
         }},
        {assets::kBossLotterySheet.plist,
         {
             {"bossLottery_bg.png", 460, 460, lotteryWheel()},
             {"bossLottery_btn.png", 157, 207, lotteryPointer()},
             {"bossLottery_light_1.png", 24, 24, lamp(false)},
             {"bossLottery_light_2.png", 24, 24, lamp(true)},
         }},
        {assets::kGainGoldSheet.plist,
         {
             {"gainGold_bg.png", 440, 300, parchment(61, 20)},
             {"gainGold_title.png", 320, 76, ribbon("喜报", kLacquer, 40)},
             {"gainGold_label.png", 280, 64, goldLabel},
             {"gainGold_gold.png", 220, 96, coins(10)},
         }},
        {assets::kLevelUpSheet.plist,
         {
             {"levelUp_bg.png", 440, 320, parchment(71, 20)},
             {"levelUp_title.png", 320, 84, ribbon("晋升", kLacquer, 40)},
         }},
        {assets::kNewChapterSheet.plist,
         {
             {"newChapter_bg.png", 537, 370, parchment(81, 8)},
             {"newChapter_other.png", 48, 380, scrollRoller},
         }},
        {assets::kTaskSheet.plist,
         {
             {"task_bg.png", 320, 200, parchment(91, 14)},
             {"task_btn.png", 65, 65, medallion("令", kLacquer)},
         }},
        {assets::kJoyStickSheet.plist,
         {
             {"joyStick.png", 200, 200, joystickBase()},
             {"joyStickCenter.png", 84, 84, joystickThumb()},
             {"joyStickButton.png", 221, 177, attackButton(0)},
             {"joyStickButtonHighLight.png", 221, 177, attackButton(1)},
             {"joyStickButtonGray.png", 221, 177, attackButton(2)},
             {"joyStickskillButton.png", 106, 111, skillButton(0)},
             {"joyStickskillButtonHighLight.png", 106, 111, skillButton(1)},
             {"joyStickskillButtonGray.png", 106, 111, skillButton(2)},
             {"joyStickskillReady.png", 170, 170, skillReadyHalo()},
         }},
        {assets::kGuideSheet.plist, {{"guide_finger.png", 90, 110, finger()}}},
        {assets::kGuideEffectSheet.plist, sequence("guide_effect", 8, 160, 80, targetFrame), true},
        {assets::kCreateCharacterSheet.plist,
         {
             {"createCharacter_fontground.png", 1136, 200, landscape(true)},
             {"createCharacter_roleName.png", 150, 34, lacquerPlate(hex(0x3a2a1a), false)},
             {"createCharacter_enterGameBtn1.png", 232, 139, enterGameButton(false)},
             {"createCharacter_enterGameBtn2.png", 232, 139, enterGameButton(true)},
             {"createCharacter_lightEffect_red.png", 220, 300, silkLight(hex(0xe0402a))},
             {"createCharacter_lightEffect_blue.png", 220, 300, silkLight(hex(0x3a7ae0))},
             {"createCharacter_lightEffect_purple.png", 220, 300, silkLight(hex(0x9a4ad0))},
             {"createCharacter_lightEffect_yellow.png", 220, 300, silkLight(hex(0xf0c020))},
             {"createCharacter_selectedFlag.png", 120, 150, selectedFlag},
             {"createCharacter_buyBtn_1.png", 114, 40, lacquerPlate(hex(0x2e6b4a), false)},
             {"createCharacter_buyBtn_2.png", 114, 40, lacquerPlate(hex(0x2e6b4a), true)},
         }},
        {assets::kChapterSheet.plist,
         {
             {"chapter_startBtn.png", 226, 87, lacquerPlate(kLacquer, false)},
             {"chapter_frame.png", 500, 330, parchment(101, 16)},
             {"chapter_needLevelBg.png", 84, 210, needLevelPlaque},
             {"chapter_texture.png", 96, 115, chapterTexture},
             {"chapter_frame_1.png", 1136, 26, goldBandAcross},
             {"chapter_frame_2.png", 26, 640, goldBandDown},
             {"chapter_line.png", 1120, 8, goldLine},
         }},
        {assets::kGameSetSheet.plist,
         {
             {"set_barBtn.png", 40, 40, medallion("", kLacquer)},
             {"set_barFrame.png", 190, 22, gaugeFill(hex(0xe8c25a), hex(0x8c5d16))},
             {"set_guide.png", 84, 87, medallion("教", hex(0x2e6b4a))},
             {"set_contact.png", 83, 84, medallion("联", hex(0x3b4a5c))},
             {"set_develep.png", 83, 92, medallion("制", hex(0x6a4a20))},
             {"set_wiki.png", 87, 89, medallion("鉴", hex(0x6a2a78))},
         }},
        {assets::kLoadingSceneSheet.plist,
         {
             {"loadingScene_logo.png", 520, 170, loadingLogo},
             {"loadingScene_role.png", 360, 420, loadingWarrior},
             {"loadingScene_frame.png", 600, 48, gaugeFrame(hex(0x2a1d14, 0.85))},
             {"loadingScene_bar.png", 580, 32, gaugeFill(hex(0xf08a30), hex(0xa0300c))},
         }},
        {assets::kLoadingFireSheet.plist, sequence("loading_fire", 8, 60, 70, flameFrame), true},
        {assets::kLoginRewardSheet.plist,
         join(
             {
                 {"loginReward_frame.png", 88, 32, lacquerPlate(hex(0x3a2a1a), false)},
                 {"loginReward_received.png", 44, 44, receivedSeal},
             },
             sequence("loginReward_effect", 8, 100, 100, glowFrame)),
         false},
        {assets::kBloodSheet.plist, sequence("blood", 6, 90, 90, bloodFrame), true},
        {assets::kSkillNpcEffectSheet.plist, sequence("skillNpcEffect", 8, 110, 150, auraFrame), true},
        {assets::kRoleArrowSheet.plist, sequence("roleArrow", 8, 40, 48, arrowFrame), true},
    };
    return sheets;
}

const std::vector<SequenceUse>& commonSequences() {
    // Each entry repeats a sheet and the stem passed to sequence in uiSheets. The frame names are
    // made from that stem, so the two lists have to change together.
    static const std::vector<SequenceUse> uses = {
        {assets::kBloodSheet.plist, "blood", 2},
        {assets::kSkillNpcEffectSheet.plist, "skillNpcEffect", 2},
        {assets::kRoleArrowSheet.plist, "roleArrow", 2},
        {assets::kGuideEffectSheet.plist, "guide_effect", 2},
        {assets::kLoadingFireSheet.plist, "loading_fire", 2},
        {assets::kLoginRewardSheet.plist, "loginReward_effect", 2},
    };
    return uses;
}

std::vector<UiImage> uiImages(const Cast& cast) {
    // Returned by value and built on each call, unlike the sheets, because the list depends on the
    // cast.
    std::vector<UiImage> v = {
        {assets::kBoxBackgroundImage, 451, 305, parchment(201, 18)},
        {assets::kPanelImage, 60, 60, nineSlice(false)},
        {assets::kTipsImage, 60, 60, nineSlice(true)},
        {assets::kGoldPotImage, 300, 260,
         [](cairo_t* cr, double w, double h) {
             // The glow is painted before the pot and fades out towards the sides, so the pot
             // stands in front of its own light.
             cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 10, w / 2, h / 2, w / 2);
             cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.5, 0.8);
             cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.1, 0);
             cairo_set_source(cr, g);
             cairo_paint(cr);
             cairo_pattern_destroy(g);
             cairo_save(cr);
             // Shifts by a tenth and draws 0.8 w wide, which centres the pot with an equal margin
             // left and right.
             cairo_translate(cr, w * 0.1, h * 0.1);
             bowl(cr, w * 0.8, h * 0.85, false);
             cairo_restore(cr);
         }},
        {assets::kLoadingFlameImage, 100, 100,
         [](cairo_t* cr, double w, double h) {
             // a ring of flame tongues that reads as turning when rotated
             for (int i = 0; i < 12; ++i) {
                 double a = i * kPi / 6;
                 // The tongues go from 0.25 opaque to fully opaque around the ring, and from
                 // orange towards yellow. The jump between the last and the first reads as the
                 // head of a turning flame.
                 double alpha = 0.25 + 0.75 * i / 11.0;
                 cairo_save(cr);
                 cairo_translate(cr, w / 2, h / 2);
                 cairo_rotate(cr, a);
                 cairo_move_to(cr, -5, -h * 0.22);
                 cairo_curve_to(cr, -6, -h * 0.35, 0, -h * 0.4, 2, -h * 0.48);
                 cairo_curve_to(cr, 5, -h * 0.38, 7, -h * 0.3, 5, -h * 0.22);
                 cairo_close_path(cr);
                 cairo_set_source_rgba(cr, 1, 0.55 + 0.35 * i / 11.0, 0.1, alpha);
                 cairo_fill(cr);
                 cairo_restore(cr);
             }
         }},
        {assets::kBossNoticeImage, 640, 64, noticeBar(hex(0x6a1a12))},
        {assets::kSkillBannerImage, 640, 72, noticeBar(hex(0x1a3a6a))},
        {assets::kRoleShadowImage, 96, 32,
         [](cairo_t* cr, double w, double h) {
             cairo_save(cr);
             cairo_translate(cr, w / 2, h / 2);
             // Circle and gradient are both defined in the scaled space, so the shadow fades
             // evenly to the rim of an ellipse 96 wide and 32 high.
             cairo_scale(cr, w / 2, h / 2);
             cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
             cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.55);
             cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
             cairo_set_source(cr, g);
             cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
             cairo_fill(cr);
             cairo_pattern_destroy(g);
             cairo_restore(cr);
         }},
        {assets::kBossAvatarRingImage, 104, 104,
         [](cairo_t* cr, double w, double h) {
             // The radius is 47 in the 104 px frame, so the 8 px stroke covers 43 to 51 and stays
             // inside the picture.
             cairo_arc(cr, w / 2, h / 2, w / 2 - 5, 0, 2 * kPi);
             cairo_set_line_width(cr, 8);
             setColor(cr, kGold);
             cairo_stroke(cr);
             cairo_arc(cr, w / 2, h / 2, w / 2 - 5, 0, 2 * kPi);
             cairo_set_line_width(cr, 2);
             setColor(cr, kInkC);
             cairo_stroke(cr);
             // Eight lacquer studs, 45 degrees apart, centred on the ring's middle line.
             for (int i = 0; i < 8; ++i) {
                 double a = i * kPi / 4;
                 cairo_arc(cr, w / 2 + std::cos(a) * (w / 2 - 5), h / 2 + std::sin(a) * (h / 2 - 5), 3.5, 0,
                           2 * kPi);
                 setColor(cr, kLacquer);
                 cairo_fill(cr);
             }
         }},
        {assets::kCreateCharacterImage, 1200, 640, landscape(false)},
        {assets::kProducerImage, 600, 1200, credits()},
    };
    for (int id : cast.generalModels) {
        const ModelInfo* m = cast.model(id);
        // A general whose model the cast does not know gets no avatar, instead of ending the list.
        if (!m) continue;
        // m points into the cast, but the drawer runs later, so it keeps a copy of its own.
        ModelInfo copy = *m;
        for (int grey = 0; grey < 2; ++grey) {
            // The two flags have opposite senses: pass 0 asks bossAvatar for true and draws the
            // portrait without grey, pass 1 asks for false and draws it grey.
            v.push_back(
                {assets::bossAvatar(id, grey == 0), 96, 96, [copy, grey](cairo_t* cr, double w, double) {
                     Surface p = drawPortrait(copy, static_cast<int>(w), grey != 0);
                     cairo_set_source_surface(cr, p.get(), 0, 0);
                     cairo_paint(cr);
                 }});
        }
    }
    return v;
}

namespace {

// Each drawing gets its own surface and context, so a drawer may leave a transform or line style
// behind, as loadingWarrior does, without affecting the next one.
Surface render(const Drawer& d, int w, int h) {
    Surface s = makeSurface(w, h);
    Context c = makeContext(s);
    d(c.get(), w, h);
    return s;
}

}  // namespace

void addUiJobs(std::vector<Job>& jobs, const BakeContext& ctx) {
    for (const UiSheet& sheet : uiSheets()) {
        // The job keeps only a pointer, which is enough because the sheets live as long as the
        // program.
        const UiSheet* sp = &sheet;
        jobs.push_back({sheet.plist,
                        [sp](const fs::path& out) {
                            SheetBuilder b(sp->trim);
                            // Frames are rendered one at a time inside the job and added in list
                            // order, which is the order they are packed in.
                            for (const UiFrame& f : sp->frames) b.add(f.name, render(f.draw, f.w, f.h));
                            return b.write(out / sp->plist);
                        },
                        4});
    }
    for (const UiImage& img : uiImages(ctx.cast)) {
        // img is copied into the job, as the vector it comes from is a temporary that ends with
        // this loop.
        jobs.push_back({img.path, [img](const fs::path& out) {
                            return writePng(render(img.draw, img.w, img.h), out / img.path);
                        }});
    }
}

}  // namespace assetgen
