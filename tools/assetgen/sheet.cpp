// Shelf packing of sprite frames and the sprite-sheet property-list writer.
#include "sheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

namespace assetgen {

namespace {
// Pixels between neighbouring frames: each frame's edge pixels are repeated kExtrude times into the gap, so a
// frame drawn scaled with smooth filtering blends its own edge, never a neighbour or the empty gap.
constexpr int kExtrude = 2;
constexpr int kPad = 2 * kExtrude;
constexpr int kMaxWidth = 4096;

// Repeats the frame's outer rows and columns kExtrude pixels outwards, as far as the sheet reaches.
void extrude(const Surface& sheet, const PackedFrame& f) {
    cairo_surface_flush(sheet.get());
    const int w = surfaceWidth(sheet), h = surfaceHeight(sheet),
              stride = cairo_image_surface_get_stride(sheet.get());
    unsigned char* data = cairo_image_surface_get_data(sheet.get());
    auto px = [&](int x, int y) -> uint32_t& { return reinterpret_cast<uint32_t*>(data + y * stride)[x]; };
    const int x0 = std::max(0, f.x - kExtrude), x1 = std::min(w - 1, f.x + f.w - 1 + kExtrude);
    const int y0 = std::max(0, f.y - kExtrude), y1 = std::min(h - 1, f.y + f.h - 1 + kExtrude);
    for (int y = y0; y <= y1; ++y) {
        const int sy = std::clamp(y, f.y, f.y + f.h - 1);
        for (int x = x0; x <= x1; ++x) {
            const int sx = std::clamp(x, f.x, f.x + f.w - 1);
            if (sx != x || sy != y) px(x, y) = px(sx, sy);
        }
    }
    cairo_surface_mark_dirty(sheet.get());
}
}  // namespace

void SheetBuilder::add(const std::string& name, Surface surface) {
    items_.push_back({name, std::move(surface)});
}

void opaqueBounds(const Surface& s, int* ox, int* oy, int* ow, int* oh) {
    cairo_surface_flush(s.get());
    int w = surfaceWidth(s), h = surfaceHeight(s), stride = cairo_image_surface_get_stride(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        *ox = w / 2 - 1;
        *oy = h / 2 - 1;
        *ow = 2;
        *oh = 2;
        if (*ox < 0) *ox = 0, *ow = w;
        if (*oy < 0) *oy = 0, *oh = h;
        return;
    }
    int tw = maxX - minX + 1, th = maxY - minY + 1;
    if ((tw % 2) != (w % 2)) {
        if (maxX + 1 < w)
            ++maxX;
        else
            --minX;
        ++tw;
    }
    if ((th % 2) != (h % 2)) {
        if (maxY + 1 < h)
            ++maxY;
        else
            --minY;
        ++th;
    }
    *ox = minX;
    *oy = minY;
    *ow = tw;
    *oh = th;
}

std::vector<PackedFrame> SheetBuilder::pack(int* sheetW, int* sheetH) {
    std::vector<PackedFrame> frames(items_.size());
    double area = 0;
    int widest = 1;
    for (size_t i = 0; i < items_.size(); ++i) {
        PackedFrame& f = frames[i];
        f.name = items_[i].name;
        f.srcW = surfaceWidth(items_[i].surface);
        f.srcH = surfaceHeight(items_[i].surface);
        if (trim_) {
            opaqueBounds(items_[i].surface, &f.srcX, &f.srcY, &f.w, &f.h);
        } else {
            f.srcX = f.srcY = 0;
            f.w = f.srcW;
            f.h = f.srcH;
        }
        f.offsetX = (f.srcX + f.w / 2) - f.srcW / 2;
        f.offsetY = f.srcH / 2 - (f.srcY + f.h / 2);
        area += double(f.w + kPad) * (f.h + kPad);
        widest = std::max(widest, f.w + kPad);
    }
    // Shelf packing: tallest first, rows of a width near the square root of the total area.
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return frames[a].h > frames[b].h; });
    int width = static_cast<int>(std::ceil(std::sqrt(area) * 1.08));
    width = std::clamp(std::max(width, widest), 1, std::max(kMaxWidth, widest));
    int x = 0, y = 0, shelfH = 0, usedW = 0;
    for (size_t idx : order) {
        PackedFrame& f = frames[idx];
        if (x > 0 && x + f.w > width) {
            y += shelfH + kPad;
            x = 0;
            shelfH = 0;
        }
        f.x = x;
        f.y = y;
        x += f.w + kPad;
        shelfH = std::max(shelfH, f.h);
        usedW = std::max(usedW, f.x + f.w);
    }
    *sheetW = std::max(1, usedW);
    *sheetH = std::max(1, y + shelfH);
    return frames;
}

Surface SheetBuilder::compose(const std::vector<PackedFrame>& frames, int w, int h) const {
    Surface sheet = makeSurface(w, h);
    Context cr = makeContext(sheet);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < frames.size(); ++i) {
        const PackedFrame& f = frames[i];
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), f.x, f.y, f.w, f.h);
        cairo_clip(cr.get());
        cairo_set_source_surface(cr.get(), items_[i].surface.get(), f.x - f.srcX, f.y - f.srcY);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
    }
    cr.reset();
    for (const PackedFrame& f : frames) extrude(sheet, f);
    return sheet;
}

std::string sheetPlistText(const std::vector<PackedFrame>& frames, const std::string& textureFile, int w,
                           int h) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const PackedFrame& f : frames) {
        o << "        <key>" << f.name << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << f.x << "," << f.y << "},{" << f.w
          << "," << f.h << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{" << f.offsetX << "," << f.offsetY
          << "}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{" << f.srcX << "," << f.srcY
          << "},{" << f.w << "," << f.h << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f.srcW << "," << f.srcH
          << "}</string>\n        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << textureFile << "</string>\n"
      << "        <key>size</key>\n        <string>{" << w << "," << h << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << textureFile << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

bool SheetBuilder::write(const fs::path& plistPath) {
    int w = 0, h = 0;
    std::vector<PackedFrame> frames = pack(&w, &h);
    Surface sheet = compose(frames, w, h);
    fs::path png = plistPath;
    png.replace_extension(".png");
    bool ok = writePng(sheet, png);
    ok = writeText(plistPath, sheetPlistText(frames, png.filename().string(), w, h)) && ok;
    return ok;
}

}  // namespace assetgen
