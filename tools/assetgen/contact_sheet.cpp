// The contact sheet: one row per model with the first frame of each of its animations, the skill hits, then
// every baked UI sheet and image scaled into a column, for looking at the whole cast at once.
#include "contact_sheet.h"

#include <algorithm>

#include "actors.h"
#include "skill_hits.h"

namespace assetgen {

namespace {

constexpr int kCell = 96;
constexpr int kWidth = 1400;

void placeScaled(cairo_t* cr, cairo_surface_t* src, double x, double y, double boxW, double boxH) {
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    double s = std::min(boxW / std::max(1, w), boxH / std::max(1, h));
    s = std::min(s, 1.0);
    cairo_save(cr);
    cairo_translate(cr, x + (boxW - w * s) / 2, y + (boxH - h * s) / 2);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

std::vector<fs::path> uiImages(const fs::path& out) {
    std::vector<fs::path> files;
    for (const char* dir : {"ui", "common", "fightImg", "joyStick", "guide", "bossAvatar", "font"}) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(out / dir, ec); !ec && it != fs::end(it);
             it.increment(ec))
            if (it->path().extension() == ".png") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool writeContactSheet(const BakeContext& ctx, const fs::path& out) {
    const Cast& cast = ctx.cast;
    int actorRows = static_cast<int>(cast.models.size()) + 1;
    std::vector<fs::path> ui = uiImages(out);
    // UI images in rows of boxes of 200 x 200
    const int box = 200;
    int perRow = kWidth / box;
    int uiRows = (static_cast<int>(ui.size()) + perRow - 1) / perRow;
    int height = actorRows * kCell + uiRows * box + 20;
    Surface sheet = makeSurface(kWidth, height);
    Context c = makeContext(sheet);
    cairo_t* cr = c.get();
    cairo_set_source_rgb(cr, 0.93, 0.88, 0.76);
    cairo_paint(cr);
    int y = 0;
    for (const ModelInfo& m : cast.models) {
        int x = 0;
        for (const std::string& anim : animationsFor(m.kind)) {
            Surface f = drawActorFrame(m, anim, anim == "skill_effect" || anim == "attack_effect" ? 2 : 0,
                                       frameCount(m.kind, anim));
            placeScaled(cr, f.get(), x, y, kCell, kCell);
            x += kCell;
        }
        y += kCell;
    }
    int x = 0;
    for (const SkillInfo& k : cast.skillInfo) {
        Surface f = drawSkillHitFrame(k, k.frames / 2, k.frames);
        placeScaled(cr, f.get(), x, y, kCell * 2, kCell);
        x += kCell * 2;
    }
    y += kCell + 20;
    for (size_t i = 0; i < ui.size(); ++i) {
        cairo_surface_t* img = cairo_image_surface_create_from_png(ui[i].c_str());
        const int column = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS)
            placeScaled(cr, img, column * box, y + row * box, box - 4, box - 4);
        cairo_surface_destroy(img);
    }
    return writePng(sheet, out / "contact_sheet.png");
}

}  // namespace assetgen
