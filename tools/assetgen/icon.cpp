// The icon, drawn on a 512-unit square scaled to the size asked for.
#include "icon.h"

#include <cmath>

#include "bake.h"

namespace assetgen {

namespace {

constexpr double kUnits = 512;

// A straight sword from the hilt's end (x0, y0) to the tip (x1, y1), in icon units.
void drawSword(cairo_t* cr, double x0, double y0, double x1, double y1) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, std::atan2(y1 - y0, x1 - x0));
    const Rgb ink = hex(0x1e140e);
    const double grip = len * 0.2, half = 17;
    // Blade: a long taper with a ridge, steel lit from above.
    cairo_move_to(cr, grip + 14, -half);
    cairo_line_to(cr, len - 46, -half * 0.85);
    cairo_line_to(cr, len, 0);
    cairo_line_to(cr, len - 46, half * 0.85);
    cairo_line_to(cr, grip + 14, half);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -half, 0, half);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.96, 0.97, 0.98);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.78, 0.81, 0.85);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.48, 0.52, 0.57);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeWidth(cr, 7, ink);
    cairo_move_to(cr, grip + 24, 0);
    cairo_line_to(cr, len - 30, 0);
    strokeWidth(cr, 3, hex(0x6f767e));
    // Grip wrapped in dark cord, a gold pommel and a gold guard with a red tassel knot.
    roundedRect(cr, 6, -10, grip, 20, 6);
    setColor(cr, hex(0x3a2416));
    cairo_fill_preserve(cr);
    strokeWidth(cr, 6, ink);
    for (double x = 18; x < grip; x += 16) {
        cairo_move_to(cr, x, -9);
        cairo_line_to(cr, x + 8, 9);
    }
    strokeWidth(cr, 4, hex(0x8a5a2a));
    cairo_arc(cr, 6, 0, 16, 0, 2 * M_PI);
    fillVertical(cr, -16, 16, hex(0xf3d27a), hex(0x9a6512));
    cairo_arc(cr, 6, 0, 16, 0, 2 * M_PI);
    strokeWidth(cr, 6, ink);
    roundedRect(cr, grip, -44, 22, 88, 10);
    fillVertical(cr, -44, 44, hex(0xf3d27a), hex(0x8c5d16));
    roundedRect(cr, grip, -44, 22, 88, 10);
    strokeWidth(cr, 6, ink);
    cairo_restore(cr);
}

}  // namespace

std::string iconPath(int size) {
    return fmt("icon/tessarind_%d.png", size);
}

std::string launcherIconPath(const LauncherDensity& density) {
    return fmt("icon/android/mipmap-%s/ic_launcher.png", density.name);
}

Surface drawIcon(int size) {
    Surface s = makeSurface(size, size);
    Context c = makeContext(s);
    cairo_t* cr = c.get();
    cairo_scale(cr, size / kUnits, size / kUnits);
    // The plate fills the square but for a margin, as icon themes expect.
    drawLacquerPlate(cr, 24, 24, 464, 464, 92, false, hex(0xb3261e));
    // An ink wash ring behind the coin, then the coin and the sword across it.
    cairo_arc(cr, 256, 250, 172, 0, 2 * M_PI);
    setColor(cr, hex(0x2a0c08, 0.35));
    cairo_fill(cr);
    drawCoin(cr, 256, 250, 150);
    drawSword(cr, 112, 400, 420, 92);
    return s;
}

void addIconJobs(std::vector<Job>& jobs, const BakeContext&) {
    for (int size : kIconSizes) {
        jobs.push_back({iconPath(size), [size](const fs::path& out) {
                            return writePng(drawIcon(size), out / iconPath(size));
                        }});
    }
    for (const LauncherDensity& d : kLauncherDensities) {
        jobs.push_back({launcherIconPath(d), [d](const fs::path& out) {
                            return writePng(drawIcon(d.size), out / launcherIconPath(d));
                        }});
    }
}

}  // namespace assetgen
