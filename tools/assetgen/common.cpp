// Shared helpers of the asset baker: colours, seeded random numbers, surfaces, files, primitives.
#include "common.h"

#include "bake_ledger.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {

Rgb hex(uint32_t rgb, double alpha) {
    return Rgb{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgb shade(const Rgb& c, double f) {
    auto cl = [](double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); };
    if (f <= 1) return Rgb{c.r * f, c.g * f, c.b * f, c.a};
    double t = f - 1;
    return Rgb{cl(c.r + (1 - c.r) * t), cl(c.g + (1 - c.g) * t), cl(c.b + (1 - c.b) * t), c.a};
}

uint64_t hashString(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (char ch : s) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    return h;
}

Rng::Rng(uint64_t seed, const std::string& salt) : state_(seed ^ hashString(salt)) {}

uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}
double Rng::range(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}
int Rng::below(int n) {
    return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n));
}

Surface makeSurface(int w, int h) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w < 1 ? 1 : w, h < 1 ? 1 : h));
}
Context makeContext(const Surface& s) {
    return Context(cairo_create(s.get()));
}
int surfaceWidth(const Surface& s) {
    return cairo_image_surface_get_width(s.get());
}
int surfaceHeight(const Surface& s) {
    return cairo_image_surface_get_height(s.get());
}

static bool ensureParent(const fs::path& p) {
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    return !ec;
}

bool writePng(const Surface& s, const fs::path& path) {
    if (!ensureParent(path)) return false;
    cairo_surface_flush(s.get());
    BakeLedger::instance().note(path);
    return cairo_surface_write_to_png(s.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool writeText(const fs::path& path, const std::string& text) {
    if (!ensureParent(path)) return false;
    BakeLedger::instance().note(path);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    if (!ensureParent(path)) return false;
    BakeLedger::instance().note(path);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool copyFile(const fs::path& from, const fs::path& to) {
    if (!ensureParent(to)) return false;
    BakeLedger::instance().note(to);
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

std::string readText(const fs::path& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    if (ok) *ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void desaturate(const Surface& s, double darken) {
    cairo_surface_flush(s.get());
    int w = surfaceWidth(s), h = surfaceHeight(s), stride = cairo_image_surface_get_stride(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            double l = (0.3 * r + 0.59 * g + 0.11 * b) * darken;
            uint32_t v = static_cast<uint32_t>(std::min<double>(l, a));
            row[x] = (a << 24) | (v << 16) | (v << 8) | v;
        }
    }
    cairo_surface_mark_dirty(s.get());
}

void setColor(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillRounded(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& c) {
    roundedRect(cr, x, y, w, h, r);
    setColor(cr, c);
    cairo_fill(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void strokeWidth(cairo_t* cr, double width, const Rgb& c) {
    cairo_set_line_width(cr, width);
    setColor(cr, c);
    cairo_stroke(cr);
}

void speckle(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, const Rgb& c,
             double minR, double maxR) {
    setColor(cr, c);
    for (int i = 0; i < count; ++i) {
        double cx = rng.range(x, x + w), cy = rng.range(y, y + h), r = rng.range(minR, maxR);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.0, rng.range(0.4, 1.0));
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
}

void drawParchmentPanel(cairo_t* cr, double x, double y, double w, double h, double radius, uint64_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    // ink outer border
    fillRounded(cr, x, y, w, h, radius, hex(0x2a1d14));
    // gold rim
    double b = std::max(2.0, std::min(w, h) * 0.03);
    roundedRect(cr, x + b, y + b, w - 2 * b, h - 2 * b, std::max(0.0, radius - b));
    fillVertical(cr, y, y + h, hex(0xe8c25a), hex(0x9a6b1f));
    // parchment
    double p = b * 2;
    roundedRect(cr, x + p, y + p, w - 2 * p, h - 2 * p, std::max(0.0, radius - p));
    cairo_clip_preserve(cr);
    fillVertical(cr, y + p, y + h - p, hex(0xf1e2bd), hex(0xd9c08c));
    // fibre speckles and ink stains
    speckle(cr, rng, x + p, y + p, w - 2 * p, h - 2 * p, static_cast<int>(w * h / 900) + 4,
            hex(0x8a6a3a, 0.10), 1.0, 3.0);
    speckle(cr, rng, x + p, y + p, w - 2 * p, h - 2 * p, 3, hex(0x5a4028, 0.05), w * 0.05, w * 0.15);
    // inner shadow near the border
    cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h / 2, std::min(w, h) * 0.3, x + w / 2,
                                                     y + h / 2, std::max(w, h) * 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.35, 0.2, 0.05, 0.35);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void drawLacquerPlate(cairo_t* cr, double x, double y, double w, double h, double radius, bool pressed,
                      const Rgb& base) {
    cairo_save(cr);
    double drop = pressed ? 1 : std::max(2.0, h * 0.06);
    fillRounded(cr, x, y + drop, w, h - drop, radius, hex(0x1a0f08, 0.8));  // shadow
    double top = pressed ? y + drop : y;
    double hh = h - drop;
    roundedRect(cr, x, top, w, hh, radius);
    fillVertical(cr, top, top + hh, hex(0xf3d27a), hex(0x8c5d16));  // gold rim
    double b = std::max(2.0, std::min(w, hh) * 0.08);
    Rgb lac = pressed ? shade(base, 0.7) : base;
    roundedRect(cr, x + b, top + b, w - 2 * b, hh - 2 * b, std::max(0.0, radius - b));
    fillVertical(cr, top + b, top + hh - b, shade(lac, 1.25), shade(lac, 0.65));
    // lacquer gloss
    roundedRect(cr, x + b * 1.6, top + b * 1.4, w - 3.2 * b, (hh - 2 * b) * 0.38, std::max(0.0, radius - b));
    fillVertical(cr, top + b, top + hh * 0.5, Rgb{1, 1, 1, pressed ? 0.12 : 0.28}, Rgb{1, 1, 1, 0.0});
    cairo_restore(cr);
}

void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, hex(0x6b4208));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.92, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.93, 0.72, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.6, 0.38, 0.06);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // square hole with rim
    double s = r * 0.32;
    cairo_rectangle(cr, cx - s - r * 0.08, cy - s - r * 0.08, 2 * s + r * 0.16, 2 * s + r * 0.16);
    setColor(cr, hex(0xb07a1c));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - s, cy - s, 2 * s, 2 * s);
    setColor(cr, hex(0x3a2206));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.75, 0, 2 * M_PI);
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    setColor(cr, hex(0x9a6512, 0.8));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawIngot(cairo_t* cr, double cx, double cy, double w) {
    cairo_save(cr);
    double h = w * 0.6;
    // boat-shaped base
    cairo_move_to(cr, cx - w / 2, cy - h * 0.15);
    cairo_curve_to(cr, cx - w * 0.42, cy + h * 0.45, cx + w * 0.42, cy + h * 0.45, cx + w / 2, cy - h * 0.15);
    cairo_curve_to(cr, cx + w * 0.3, cy - h * 0.05, cx - w * 0.3, cy - h * 0.05, cx - w / 2, cy - h * 0.15);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx, cy - h * 0.2, cx, cy + h * 0.4);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.9, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.7, 0.42, 0.05);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, std::max(1.0, w * 0.03));
    setColor(cr, hex(0x5a3405));
    cairo_stroke(cr);
    // central dome
    cairo_save(cr);
    cairo_translate(cr, cx, cy - h * 0.12);
    cairo_scale(cr, w * 0.24, h * 0.3);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
    g = cairo_pattern_create_radial(cx - w * 0.06, cy - h * 0.3, 0, cx, cy - h * 0.15, w * 0.26);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.98, 0.75);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.58, 0.1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, hex(0x5a3405));
    cairo_stroke(cr);
    cairo_restore(cr);
}

std::string fmt(const char* pattern, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, pattern);
    vsnprintf(buf, sizeof buf, pattern, ap);
    va_end(ap);
    return buf;
}

}  // namespace assetgen
