// Shared helpers of the asset baker: colours, a seeded random source, Cairo surface ownership,
// file writing and small drawing primitives used by every generator.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

// Hex colour such as 0xb3261e, optional alpha.
Rgb hex(uint32_t rgb, double alpha = 1.0);
Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb shade(const Rgb& c, double factor);  // <1 darker, >1 lighter

// Small deterministic generator (splitmix64); every generator seeds its own from a fixed number
// and the name of what it draws, so outputs do not depend on job order.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    Rng(uint64_t seed, const std::string& salt);
    uint64_t next();
    double uniform();                    // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
    int below(int n);                    // 0 .. n-1

  private:
    uint64_t state_;
};

uint64_t hashString(const std::string& s);

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface makeSurface(int w, int h);
Context makeContext(const Surface& s);
int surfaceWidth(const Surface& s);
int surfaceHeight(const Surface& s);

// Writes a surface as PNG, creating parent folders. Returns false on failure.
bool writePng(const Surface& s, const fs::path& path);
bool writeText(const fs::path& path, const std::string& text);
bool writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes);
bool copyFile(const fs::path& from, const fs::path& to);
std::string readText(const fs::path& path, bool* ok = nullptr);

// Greys a surface in place (keeping alpha); darken multiplies the grey (1 = same brightness).
void desaturate(const Surface& s, double darken = 1.0);

// Drawing primitives.
void setColor(cairo_t* cr, const Rgb& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void fillRounded(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& c);
// Vertical linear gradient fill of the current path (keeps nothing).
void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom);
void strokeWidth(cairo_t* cr, double width, const Rgb& c);
// Irregular ink blot / brush speckle inside a rectangle, for textures.
void speckle(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, const Rgb& c,
             double minR, double maxR);

// Parchment panel with a dark ink border and gold rim; used by frames and pop-ups.
void drawParchmentPanel(cairo_t* cr, double x, double y, double w, double h, double radius, uint64_t seed);
// Red lacquer plate with gold rim (buttons, plaques); pressed draws darker and lower.
void drawLacquerPlate(cairo_t* cr, double x, double y, double w, double h, double radius, bool pressed,
                      const Rgb& base);
// A gold coin of the given radius centred at (cx, cy).
void drawCoin(cairo_t* cr, double cx, double cy, double r);
// A gold ingot (yuanbao) centred at (cx, cy), width w.
void drawIngot(cairo_t* cr, double cx, double cy, double w);

std::string fmt(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Angles and easing for the drawings.
inline constexpr double kPi = M_PI;
inline double rad(double deg) {
    return deg * kPi / 180.0;
}
inline double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Fast start, slow finish, over t in [0, 1].
inline double easeOut(double t) {
    return 1 - (1 - t) * (1 - t);
}

}  // namespace assetgen
