// Battlefield maps: earthy ground, a road along the soldiers' lanes, a river, hills, camps with banners,
// trees and rocks, in an ink-wash style; each battlefield has its own season and seed. Mini maps are the
// same picture drawn small inside a thin ink frame.
#include "maps.h"

#include <cmath>

namespace assetgen {

namespace {

struct Season {
    Rgb skyTop, skyBottom, hill, groundFar, groundNear, road, water, tree, tent;
};

Season seasonFor(int index) {
    switch (index % 6) {
        case 0:
            return {hex(0xd9d2b8), hex(0xc9c39c), hex(0x7f8a68), hex(0x8d9560), hex(0x6f7a45),
                    hex(0xb59a6a), hex(0x6f93a0), hex(0x3e5230), hex(0xe6dcc0)};
        case 1:
            return {hex(0xe0c9a0), hex(0xd4b47c), hex(0x9a7a4c), hex(0xb89858), hex(0x977a40),
                    hex(0xc8a874), hex(0x7a98a0), hex(0x8a4a20), hex(0xeadcc0)};
        case 2:
            return {hex(0xe8c8a0), hex(0xdca878), hex(0xa8583a), hex(0xc8784a), hex(0xb0603a),
                    hex(0xd8a070), hex(0x6a8a98), hex(0x6a5030), hex(0xf0e2c4)};
        case 3:
            return {hex(0xd8d6cc), hex(0xc0beb0), hex(0x8a8a80), hex(0xa09a80), hex(0x8a8468),
                    hex(0xb0a890), hex(0x7aa0b6), hex(0x3a4a34), hex(0xe6dcc0)};
        case 4:
            return {hex(0xc9c6a8), hex(0xaeb08a), hex(0x5e6a50), hex(0x707a4c), hex(0x58623a),
                    hex(0x9a8a60), hex(0x4f6e6a), hex(0x2e3a26), hex(0xd8ccb0)};
        default:
            return {hex(0xc8a890), hex(0xb08a70), hex(0x6a4a3a), hex(0x8a5a3a), hex(0x6e442c),
                    hex(0xa8805a), hex(0x5a7080), hex(0x3a2a1a), hex(0xe0ccb0)};
    }
}

void tent(cairo_t* cr, double x, double y, double s, const Season& se, const Rgb& flag) {
    cairo_move_to(cr, x - 30 * s, y);
    cairo_line_to(cr, x, y - 32 * s);
    cairo_line_to(cr, x + 30 * s, y);
    cairo_close_path(cr);
    setColor(cr, se.tent);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2 * s);
    setColor(cr, hex(0x2a1d14));
    cairo_stroke(cr);
    cairo_move_to(cr, x, y - 32 * s);
    cairo_line_to(cr, x - 4 * s, y);
    cairo_line_to(cr, x + 4 * s, y);
    cairo_close_path(cr);
    setColor(cr, hex(0x2a1d14, 0.7));
    cairo_fill(cr);
    // pole and pennant
    cairo_move_to(cr, x, y - 32 * s);
    cairo_line_to(cr, x, y - 52 * s);
    cairo_set_line_width(cr, 1.6 * s);
    setColor(cr, hex(0x3a2a1a));
    cairo_stroke(cr);
    cairo_move_to(cr, x, y - 52 * s);
    cairo_curve_to(cr, x + 8 * s, y - 50 * s, x + 12 * s, y - 54 * s, x + 20 * s, y - 48 * s);
    cairo_line_to(cr, x, y - 42 * s);
    cairo_close_path(cr);
    setColor(cr, flag);
    cairo_fill(cr);
}

void tree(cairo_t* cr, Rng& rng, double x, double y, double s, const Rgb& c) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.range(-3, 3) * s, y - 22 * s);
    cairo_set_line_width(cr, 3 * s);
    setColor(cr, hex(0x3a2a1a));
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        double cx = x + rng.range(-14, 14) * s, cy = y - rng.range(20, 40) * s;
        cairo_arc(cr, cx, cy, rng.range(8, 13) * s, 0, 2 * M_PI);
        Rgb k = shade(c, rng.range(0.8, 1.2));
        k.a = 0.85;
        setColor(cr, k);
        cairo_fill(cr);
    }
}

void pine(cairo_t* cr, double x, double y, double s, const Rgb& c) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - 10 * s);
    cairo_set_line_width(cr, 3 * s);
    setColor(cr, hex(0x3a2a1a));
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {
        double by = y - 8 * s - k * 12 * s, w = (22 - k * 5) * s;
        cairo_move_to(cr, x - w, by);
        cairo_line_to(cr, x, by - 20 * s);
        cairo_line_to(cr, x + w, by);
        cairo_close_path(cr);
        setColor(cr, shade(c, 0.85 + 0.1 * k));
        cairo_fill(cr);
    }
}

void yurt(cairo_t* cr, double x, double y, double s, const Season& se) {
    cairo_move_to(cr, x - 30 * s, y);
    cairo_line_to(cr, x - 30 * s, y - 18 * s);
    cairo_curve_to(cr, x - 26 * s, y - 36 * s, x + 26 * s, y - 36 * s, x + 30 * s, y - 18 * s);
    cairo_line_to(cr, x + 30 * s, y);
    cairo_close_path(cr);
    setColor(cr, se.tent);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2 * s);
    setColor(cr, hex(0x2a1d14));
    cairo_stroke(cr);
    cairo_rectangle(cr, x - 6 * s, y - 14 * s, 12 * s, 14 * s);
    setColor(cr, hex(0x8e1c16));
    cairo_fill(cr);
    cairo_move_to(cr, x - 30 * s, y - 18 * s);
    cairo_line_to(cr, x + 30 * s, y - 18 * s);
    cairo_set_line_width(cr, 2.5 * s);
    setColor(cr, hex(0x3b4a5c));
    cairo_stroke(cr);
}

void pennant(cairo_t* cr, double x, double y, double h, const Rgb& c, double wave) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - h);
    cairo_set_line_width(cr, std::max(2.0, h * 0.03));
    setColor(cr, hex(0x3a2a1a));
    cairo_stroke(cr);
    double fw = h * 0.45;
    cairo_move_to(cr, x, y - h);
    cairo_curve_to(cr, x + fw * 0.3, y - h + wave, x + fw * 0.7, y - h - wave, x + fw, y - h + 4);
    cairo_line_to(cr, x + fw * 0.85, y - h * 0.55);
    cairo_curve_to(cr, x + fw * 0.6, y - h * 0.6, x + fw * 0.3, y - h * 0.5, x, y - h * 0.55);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0x2a1d14));
    cairo_stroke(cr);
}

void cityWall(cairo_t* cr, double W, double y, double h) {
    cairo_rectangle(cr, 0, y - h, W, h);
    fillVertical(cr, y - h, y, hex(0x8a8478), hex(0x5a5650));
    for (double bx = 0; bx < W; bx += 40) {  // bricks
        for (double by = y - h + 12; by < y; by += 14) {
            cairo_move_to(cr, bx + (static_cast<int>((by - y) / 14) % 2) * 20, by);
            cairo_line_to(cr, bx + (static_cast<int>((by - y) / 14) % 2) * 20 + 36, by);
        }
    }
    cairo_set_line_width(cr, 1);
    setColor(cr, hex(0x3a3632, 0.5));
    cairo_stroke(cr);
    for (double bx = 0; bx < W; bx += 36) {  // crenellations
        cairo_rectangle(cr, bx, y - h - 14, 20, 14);
    }
    setColor(cr, hex(0x7a7468));
    cairo_fill(cr);
    // gate with a tower roof
    double gx = W * 0.5;
    cairo_rectangle(cr, gx - 90, y - h - 60, 180, 60);
    setColor(cr, hex(0x6a1a12));
    cairo_fill(cr);
    cairo_move_to(cr, gx - 120, y - h - 60);
    cairo_line_to(cr, gx - 70, y - h - 100);
    cairo_line_to(cr, gx + 70, y - h - 100);
    cairo_line_to(cr, gx + 120, y - h - 60);
    cairo_close_path(cr);
    setColor(cr, hex(0x2a2624));
    cairo_fill(cr);
    cairo_move_to(cr, gx - 40, y);
    cairo_line_to(cr, gx - 40, y - h * 0.6);
    cairo_curve_to(cr, gx - 40, y - h * 0.95, gx + 40, y - h * 0.95, gx + 40, y - h * 0.6);
    cairo_line_to(cr, gx + 40, y);
    cairo_close_path(cr);
    setColor(cr, hex(0x1a120c));
    cairo_fill(cr);
}

void watchtower(cairo_t* cr, double x, double y, double s) {
    for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, x + k * 22 * s, y);
        cairo_line_to(cr, x + k * 12 * s, y - 110 * s);
    }
    cairo_move_to(cr, x - 20 * s, y - 40 * s);
    cairo_line_to(cr, x + 16 * s, y - 80 * s);
    cairo_move_to(cr, x + 20 * s, y - 40 * s);
    cairo_line_to(cr, x - 16 * s, y - 80 * s);
    cairo_set_line_width(cr, 4 * s);
    setColor(cr, hex(0x4a3020));
    cairo_stroke(cr);
    cairo_rectangle(cr, x - 22 * s, y - 130 * s, 44 * s, 22 * s);
    setColor(cr, hex(0x6a4a2a));
    cairo_fill(cr);
    cairo_move_to(cr, x - 30 * s, y - 130 * s);
    cairo_line_to(cr, x, y - 150 * s);
    cairo_line_to(cr, x + 30 * s, y - 130 * s);
    cairo_close_path(cr);
    setColor(cr, hex(0x2a1d14));
    cairo_fill(cr);
    pennant(cr, x, y - 150 * s, 40 * s, hex(0xc8281e), 3);
}

void geese(cairo_t* cr, Rng& rng, double W, double H) {
    double cx = rng.range(W * 0.3, W * 0.7), cy = H * 0.1;
    for (int i = 0; i < 9; ++i) {
        int side = i % 2 ? 1 : -1, rank = (i + 1) / 2;
        double x = cx - rank * 26, y = cy + side * rank * 12;
        cairo_move_to(cr, x - 8, y - 3);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x + 8, y - 3);
    }
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x2a1d14, 0.7));
    cairo_stroke(cr);
}

}  // namespace

Surface drawMap(const BattlefieldInfo& b, int width, int height) {
    Surface s = makeSurface(width, height);
    Context ctx = makeContext(s);
    cairo_t* cr = ctx.get();
    cairo_scale(cr, double(width) / kMapWidth, double(height) / kMapHeight);
    const double W = kMapWidth, H = kMapHeight;
    Season se = seasonFor(b.index);
    Rng rng(static_cast<uint64_t>(b.image) * 977 + 5, "map");

    // sky wash
    cairo_rectangle(cr, 0, 0, W, H);
    fillVertical(cr, 0, H * 0.3, se.skyTop, se.skyBottom);
    // far hills, two ink-wash ranges
    for (int range = 0; range < 2; ++range) {
        double base = H * (0.22 + 0.08 * range);
        cairo_move_to(cr, 0, H);
        cairo_line_to(cr, 0, base);
        double x = 0;
        while (x < W) {
            double w = rng.range(120, 260), h = rng.range(30, 90) * (range ? 0.7 : 1.0);
            cairo_curve_to(cr, x + w * 0.3, base - h, x + w * 0.7, base - h, x + w, base - rng.range(-5, 10));
            x += w;
        }
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        Rgb c = shade(se.hill, range ? 0.85 : 1.05);
        c.a = range ? 0.9 : 0.6;
        setColor(cr, c);
        cairo_fill(cr);
    }
    // ground
    cairo_rectangle(cr, 0, H * 0.3, W, H * 0.7);
    fillVertical(cr, H * 0.3, H, se.groundFar, se.groundNear);
    speckle(cr, rng, 0, H * 0.3, W, H * 0.7, 900, shade(se.groundNear, 0.8), 1, 3);
    speckle(cr, rng, 0, H * 0.3, W, H * 0.7, 500, shade(se.groundFar, 1.15), 1, 2.5);

    // river winding across the upper field: the ford, the plain's stream and the ridge's creek
    if (b.index % 6 == 0 || b.index % 6 == 1 || b.index % 6 == 4) {
        double y0 = H * rng.range(0.36, 0.42);
        cairo_move_to(cr, -10, y0);
        double x = -10, y = y0;
        std::vector<std::pair<double, double>> pts;
        while (x < W + 10) {
            double nx = x + rng.range(150, 260), ny = y0 + rng.range(-25, 25);
            cairo_curve_to(cr, x + (nx - x) * 0.4, y, x + (nx - x) * 0.6, ny, nx, ny);
            x = nx;
            y = ny;
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_set_line_width(cr, 44);
        setColor(cr, shade(se.groundFar, 0.75));
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        cairo_set_line_width(cr, 34);
        setColor(cr, se.water);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        cairo_set_line_width(cr, 6);
        setColor(cr, Rgb{1, 1, 1, 0.25});
        cairo_stroke(cr);
        cairo_path_destroy(path);
        if (b.index % 6 == 0) {  // stepping stones of the ford and reeds on the banks
            for (int i = 0; i < 7; ++i) {
                double sx = W * 0.46 + i * 14 + rng.range(-3, 3), sy = y0 - 40 + i * 12;
                cairo_save(cr);
                cairo_translate(cr, sx, sy + 30);
                cairo_scale(cr, 9, 5);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                setColor(cr, hex(0x8a8a80));
                cairo_fill(cr);
            }
            for (int i = 0; i < 70; ++i) {
                double rx = rng.range(0, W), ry = y0 + (rng.uniform() < 0.5 ? -28 : 26) + rng.range(-6, 6);
                cairo_move_to(cr, rx, ry);
                cairo_line_to(cr, rx + rng.range(-4, 4), ry - rng.range(12, 22));
                cairo_set_line_width(cr, 1.4);
                setColor(cr, hex(0x5a6a30));
                cairo_stroke(cr);
            }
        }
    }

    // landmarks of each battlefield behind the road (upper ground)
    static const uint32_t flags[] = {0xc8281e, 0x2456b8, 0xe0b020, 0x3a3434};
    int theme = b.index % 6;
    if (theme == 1) geese(cr, rng, W, H);
    if (theme == 3) cityWall(cr, W, H * 0.5, H * 0.16);
    if (theme == 2) {
        // red cliffs narrowing the pass, and a watchtower
        for (int side = 0; side < 2; ++side) {
            double x0 = side ? W : 0, dir = side ? -1 : 1;
            cairo_move_to(cr, x0, H * 0.2);
            cairo_line_to(cr, x0 + dir * W * 0.22, H * 0.32);
            cairo_line_to(cr, x0 + dir * W * 0.16, H * 0.5);
            cairo_line_to(cr, x0, H * 0.52);
            cairo_close_path(cr);
            fillVertical(cr, H * 0.2, H * 0.52, hex(0xb05a3a), hex(0x6a2a1a));
        }
        watchtower(cr, W * 0.62, H * 0.5, 1.0);
    }
    if (theme == 0 || theme == 1 || theme == 5) {
        int camps = theme == 1 ? 2 : 3;
        for (int i = 0; i < camps; ++i) {
            double cx = W * (0.15 + 0.35 * i) + rng.range(-60, 60), cy = H * 0.5 + rng.range(-10, 10);
            Rgb flag = hex(flags[(b.index + i) % 4]);
            for (int k = 0; k < 4; ++k) {
                double tx = cx + k * 46 + rng.range(-6, 6), ty = cy + (k % 2) * 10;
                if (theme == 5)
                    yurt(cr, tx, ty, 0.9, se);
                else
                    tent(cr, tx, ty, 0.9, se, flag);
            }
            if (theme != 5) {
                for (int k = 0; k < 16; ++k) {  // palisade
                    double px = cx - 40 + k * 14;
                    cairo_move_to(cr, px, cy + 26);
                    cairo_line_to(cr, px, cy + 8);
                    cairo_set_line_width(cr, 4);
                    setColor(cr, hex(0x5a3a1c));
                    cairo_stroke(cr);
                }
            }
        }
    }
    if (theme == 5) pennant(cr, W * 0.5, H * 0.52, 190, hex(0x8e1c16), 8);  // the great banner
    if (theme == 4) {
        for (int i = 0; i < 4; ++i)
            pennant(cr, W * (0.12 + 0.26 * i), H * 0.51, 80, hex(0x6a6a70), 4);  // wolf banners
    }
    int trees = theme == 3 ? 0 : (theme == 2 ? 4 : 22);
    for (int i = 0; i < trees; ++i) {
        double x = rng.range(0, W), y = rng.range(H * 0.31, H * 0.52);
        if (theme == 4 || theme == 5)
            pine(cr, x, y, rng.range(0.8, 1.3), se.tree);
        else
            tree(cr, rng, x, y, rng.range(0.7, 1.2), se.tree);
    }

    // the road under the five lanes (image y about 380 to 640)
    {
        double top = H * 0.515, bottom = H * 0.93;
        cairo_move_to(cr, 0, top + rng.range(-6, 6));
        for (int i = 1; i <= 8; ++i) cairo_line_to(cr, W * i / 8.0, top + rng.range(-8, 8));
        for (int i = 8; i >= 0; --i) cairo_line_to(cr, W * i / 8.0, bottom + rng.range(-8, 8));
        cairo_close_path(cr);
        Rgb r = se.road;
        r.a = 0.75;
        setColor(cr, r);
        cairo_fill(cr);
        // wheel ruts and footprints along the lanes
        for (int lane = 0; lane < 5; ++lane) {
            double y = kMapHeight / 2 - (-10 - 60 * lane - kMapOffsetY) + 18;
            cairo_move_to(cr, 0, y);
            for (int i = 1; i <= 16; ++i) cairo_line_to(cr, W * i / 16.0, y + rng.range(-3, 3));
            cairo_set_line_width(cr, 2);
            setColor(cr, shade(se.road, 0.8));
            cairo_stroke(cr);
        }
        speckle(cr, rng, 0, top, W, bottom - top, 600, shade(se.road, 0.75), 0.8, 2.2);
    }
    // rocks and grass tufts at the foreground edge
    for (int i = 0; i < 30; ++i) {
        double x = rng.range(0, W), y = rng.range(H * 0.93, H);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rng.range(10, 24), rng.range(6, 12));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, shade(se.hill, 0.7));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, hex(0x2a1d14, 0.8));
        cairo_stroke(cr);
    }
    for (int i = 0; i < 160; ++i) {
        double x = rng.range(0, W), y = rng.range(H * 0.3, H);
        if (y > H * 0.52 && y < H * 0.92) continue;
        if (theme == 3 && y < H * 0.52) continue;  // no grass on the city wall
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + k * 4 + rng.range(-1, 1), y - rng.range(6, 12));
        }
        cairo_set_line_width(cr, 1.3);
        setColor(cr, shade(se.tree, 1.1));
        cairo_stroke(cr);
    }
    // ink vignette
    cairo_identity_matrix(cr);
    cairo_pattern_t* v = cairo_pattern_create_radial(width / 2.0, height / 2.0, height * 0.4, width / 2.0,
                                                     height / 2.0, width * 0.6);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.15, 0.08, 0.02, 0.35);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    return s;
}

Surface drawMiniMap(const BattlefieldInfo& b) {
    Surface map = drawMap(b, kMiniMapWidth, kMiniMapHeight);
    Context ctx = makeContext(map);
    cairo_t* cr = ctx.get();
    cairo_rectangle(cr, 1.5, 1.5, kMiniMapWidth - 3, kMiniMapHeight - 3);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x2a1d14));
    cairo_stroke(cr);
    return map;
}

}  // namespace assetgen
