// The skill hit effects: one painter per skill, each a few seconds of flashes, rings, flames or ice drawn
// frame by frame on the skill's canvas, baked as the skill's hit sheet.
#include "skill_hits.h"

#include <cmath>
#include <utility>

#include "game/data/asset_manifest.h"
#include "game/data/skill_id.h"
#include "sheet.h"

namespace assetgen {

namespace {

struct HitSize {
    int w, h;
};
HitSize hitSize(const SkillInfo& k) {
    if (k.canvasW > 0 && k.canvasH > 0) return {k.canvasW, k.canvasH};
    static constexpr std::pair<SkillId, HitSize> kSizes[] = {
        {SkillId::rowSweep, {560, 200}},      {SkillId::areaBlast, {420, 360}},
        {SkillId::budgetedSweep, {600, 280}}, {SkillId::freeze, {960, 300}},
        {SkillId::doubleRow, {520, 170}},     {SkillId::whirlwind, {360, 460}}};
    static_assert(coversEverySkill(kSizes));
    const auto* entry = findSkill(kSizes, k.id);
    return entry ? entry->second : HitSize{400, 300};
}

Rgb skillColor(int skillId) {
    static constexpr std::pair<SkillId, uint32_t> kColours[] = {
        {SkillId::rowSweep, 0xff5a2a}, {SkillId::areaBlast, 0xffa020}, {SkillId::budgetedSweep, 0x4aa0ff},
        {SkillId::freeze, 0x9ee8ff},   {SkillId::doubleRow, 0xc060ff}, {SkillId::whirlwind, 0xf0e060}};
    static_assert(coversEverySkill(kColours));
    const auto* entry = findSkill(kColours, skillId);
    return hex(entry ? entry->second : 0xffffff);
}

void flameTongue(cairo_t* cr, double x, double y, double w, double h, const Rgb& c, double a) {
    cairo_move_to(cr, x - w / 2, y);
    cairo_curve_to(cr, x - w / 2, y - h * 0.5, x - w * 0.1, y - h * 0.6, x, y - h);
    cairo_curve_to(cr, x + w * 0.1, y - h * 0.6, x + w / 2, y - h * 0.5, x + w / 2, y);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y - h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, a);
    cairo_pattern_add_color_stop_rgba(g, 0.4, c.r, c.g, c.b, a * 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r * 0.6, c.g * 0.3, c.b * 0.2, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// One frame of a skill's hit effect being painted: the canvas, the frame's place in the effect (t from 0 to
// 1), its fade in and out, the skill's colour and the skill's random stream.
struct HitPainter {
    cairo_t* cr;
    int frame;
    double t, W, H, fade;
    Rgb c;
    Rng& rng;

    void rowSweep();
    void areaBlast();
    void budgetedSweep();
    void freeze();
    void doubleRow();
    void whirlwind();
    void ring();  // an id no skill has: a growing ring
};

void HitPainter::rowSweep() {
    // a wave of slashes racing along a row, drawn from the left edge to the right and mirrored: it starts at
    // the warrior on the right end and races left; the game mirrors the second copy
    double head = W * (0.15 + 0.85 * easeOut(t));
    cairo_translate(cr, W, 0), cairo_scale(cr, -1, 1);
    for (int i = 0; i < 7; ++i) {
        double x = head - i * W * 0.09;
        if (x < 0) break;
        double a = fade * (1 - i / 7.0);
        double hh = H * (0.75 - i * 0.06);
        cairo_save(cr);
        cairo_translate(cr, x, H * 0.55);
        cairo_scale(cr, 0.35, 1);
        cairo_arc(cr, 0, 0, hh / 2, -kPi / 2, kPi / 2);
        cairo_restore(cr);
        cairo_set_line_width(cr, 7 - i * 0.8);
        cairo_set_source_rgba(cr, i == 0 ? 1 : c.r, i == 0 ? 1 : c.g, i == 0 ? 0.95 : c.b, a);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 30; ++i) {
        double x = rng.range(0, head), y = rng.range(H * 0.2, H * 0.9);
        cairo_arc(cr, x, y, rng.range(1.5, 4), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 0.9, 0.6, fade * rng.range(0.3, 0.9));
        cairo_fill(cr);
    }
}

void HitPainter::areaBlast() {
    // area blast: shock ring, fireball and flame tongues
    double e = easeOut(t);
    cairo_save(cr);
    cairo_translate(cr, W / 2, H * 0.7);
    cairo_scale(cr, 1, 0.4);
    cairo_arc(cr, 0, 0, W * 0.48 * e, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_line_width(cr, 10 * (1 - e) + 1);
    cairo_set_source_rgba(cr, 1, 0.9, 0.6, fade);
    cairo_stroke(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(W / 2, H * 0.6, 0, W / 2, H * 0.6, H * 0.5 * (0.4 + e));
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, fade);
    cairo_pattern_add_color_stop_rgba(g, 0.4, c.r, c.g, c.b, fade * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.1, 0.0, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 9; ++i) {
        double x = W * (0.15 + 0.7 * i / 8.0) + rng.range(-10, 10);
        flameTongue(cr, x, H * 0.78, W * 0.12, H * (0.3 + 0.4 * std::sin(kPi * t) * rng.range(0.6, 1.0)), c,
                    fade);
    }
}

void HitPainter::budgetedSweep() {
    // a rain of arrows: volleys fall slanting from the upper right and stick in the ground, the front
    // moving from the right edge (the centre of the field) outwards to the left
    double front = W * (1 - easeOut(clamp01(t * 1.2)));
    for (int i = 0; i < 46; ++i) {
        double x0 = rng.range(0, W);
        double start = (W - x0) / W * 0.55 + rng.range(0, 0.15);
        double p = clamp01((t - start) / 0.25);
        if (t < start || x0 < front - 40) continue;
        double gx = x0, gy = H * rng.range(0.72, 0.95);
        double len = rng.range(26, 36);
        double ang = rad(rng.range(200, 215));  // pointing down-left
        double fly = (1 - p) * H * 0.9;
        double hx = gx - std::cos(ang) * fly * 0.45, hy = gy - fly;
        double tx = hx - std::cos(ang) * len, ty = hy - std::sin(ang) * len;
        double a = p >= 1 ? fade : 1.0;
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, hx, hy);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0.35, 0.22, 0.1, a);
        cairo_stroke(cr);
        cairo_move_to(cr, hx, hy);
        cairo_line_to(cr, hx - std::cos(ang - 0.35) * 7, hy - std::sin(ang - 0.35) * 7);
        cairo_line_to(cr, hx - std::cos(ang + 0.35) * 7, hy - std::sin(ang + 0.35) * 7);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.85, 0.88, 0.92, a);
        cairo_fill(cr);
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, tx + std::cos(ang + 2.6) * 8, ty + std::sin(ang + 2.6) * 8);
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, tx + std::cos(ang - 2.6) * 8, ty + std::sin(ang - 2.6) * 8);
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
        cairo_stroke(cr);
        if (p >= 1) {  // dust where it struck
            cairo_save(cr);
            cairo_translate(cr, gx, gy);
            cairo_scale(cr, 10, 3);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.6, 0.5, 0.35, 0.5 * fade);
            cairo_fill(cr);
        }
    }
}

void HitPainter::freeze() {
    // freeze: a field of ice shards rising over the ground with a frosty mist
    double e = easeOut(clamp01(t * 1.6));
    cairo_pattern_t* g = cairo_pattern_create_linear(0, H, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.75, 0.95, 1, 0.55 * fade);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.75, 0.95, 1, 0);
    cairo_set_source(cr, g);
    cairo_save(cr);
    cairo_translate(cr, W / 2, H * 0.75);
    cairo_scale(cr, W / 2, H * 0.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(W * 0.05, W * 0.95), base = rng.range(H * 0.6, H * 0.95);
        double h = rng.range(H * 0.25, H * 0.6) * e, w = rng.range(14, 30);
        double lean = rng.range(-8, 8);
        cairo_move_to(cr, x - w / 2, base);
        cairo_line_to(cr, x + lean, base - h);
        cairo_line_to(cr, x + w / 2, base);
        cairo_close_path(cr);
        cairo_pattern_t* ig = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
        cairo_pattern_add_color_stop_rgba(ig, 0, 0.85, 0.97, 1, 0.95 * fade);
        cairo_pattern_add_color_stop_rgba(ig, 1, 0.35, 0.65, 0.9, 0.9 * fade);
        cairo_set_source(cr, ig);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(ig);
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgba(cr, 1, 1, 1, fade);
        cairo_stroke(cr);
    }
}

void HitPainter::doubleRow() {
    // a dragon streaking along the row: a scaled, sinuous body with a glowing head
    double head = W * (0.1 + 0.95 * easeOut(t));
    double bodyLen = W * 0.55;
    int segs = 40;
    for (int i = segs; i >= 0; --i) {
        double u = double(i) / segs;
        double x = head - u * bodyLen;
        if (x < -20 || x > W + 20) continue;
        double y = H * 0.5 + std::sin(u * 9 - t * 12) * H * 0.18 * (0.3 + u);
        double r = H * (0.16 * (1 - u) + 0.04);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_set_source_rgba(cr, c.r * (0.7 + 0.3 * (i % 2)), c.g * 0.8, c.b, fade * (1 - u * 0.6));
        cairo_fill(cr);
        cairo_arc(cr, x, y - r * 0.3, r * 0.45, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 0.85, 0.4, fade * 0.6 * (1 - u));
        cairo_fill(cr);
    }
    double hy = H * 0.5 + std::sin(-t * 12) * H * 0.05;
    cairo_pattern_t* g = cairo_pattern_create_radial(head, hy, 0, head, hy, H * 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, fade);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, head, hy, H * 0.35, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // horns
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, head - H * 0.05, hy + side * H * 0.06);
        cairo_line_to(cr, head - H * 0.28, hy + side * H * 0.2);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, 1, 0.9, 0.5, fade);
        cairo_stroke(cr);
    }
}

void HitPainter::whirlwind() {
    // whirlwind: a twisting funnel of wind bands and dust growing from the ground
    double grow = clamp01(t * 1.5);
    double top = H * (1 - 0.95 * easeOut(grow));
    for (int band = 0; band < 14; ++band) {
        double v = band / 13.0;
        double y = H * 0.96 - (H * 0.96 - top) * v;
        double rw = W * (0.08 + 0.38 * v);
        double phase = frame * 0.9 + band * 0.7;
        cairo_save(cr);
        cairo_translate(cr, W / 2 + std::sin(phase * 0.5) * 8 * v, y);
        cairo_scale(cr, rw, rw * 0.25);
        cairo_arc(cr, 0, 0, 1, phase, phase + kPi * 1.4);
        cairo_restore(cr);
        cairo_set_line_width(cr, 4 + 3 * v);
        cairo_set_source_rgba(cr, 0.95, 0.92, 0.7, 0.75);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, W / 2 + std::sin(phase * 0.5) * 8 * v, y);
        cairo_scale(cr, rw * 0.85, rw * 0.2);
        cairo_arc(cr, 0, 0, 1, phase + kPi, phase + kPi * 2.2);
        cairo_restore(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.7);
        cairo_stroke(cr);
    }
    Rng dust(static_cast<uint64_t>(frame) * 7 + 3);
    for (int i = 0; i < 40; ++i) {
        double v = dust.uniform();
        double y = H * 0.96 - (H * 0.96 - top) * v;
        double x = W / 2 + std::cos(dust.range(0, 2 * kPi)) * W * (0.08 + 0.38 * v);
        cairo_arc(cr, x, y, dust.range(1.5, 4), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.6, 0.5, 0.35, 0.8);
        cairo_fill(cr);
    }
}

void HitPainter::ring() {
    cairo_arc(cr, W / 2, H / 2, std::min(W, H) * 0.45 * easeOut(t), 0, 2 * kPi);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, fade);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

}  // namespace

Surface drawSkillHitFrame(const SkillInfo& k, int frame, int frames) {
    static constexpr std::pair<SkillId, void (HitPainter::*)()> kPainters[] = {
        {SkillId::rowSweep, &HitPainter::rowSweep},           {SkillId::areaBlast, &HitPainter::areaBlast},
        {SkillId::budgetedSweep, &HitPainter::budgetedSweep}, {SkillId::freeze, &HitPainter::freeze},
        {SkillId::doubleRow, &HitPainter::doubleRow},         {SkillId::whirlwind, &HitPainter::whirlwind}};
    static_assert(coversEverySkill(kPainters));
    int skillId = k.id;
    HitSize sz = hitSize(k);
    Surface s = makeSurface(sz.w, sz.h);
    Context ctx = makeContext(s);
    double t = frames > 1 ? double(frame) / (frames - 1) : 0;
    double fade = t < 0.15 ? t / 0.15 : (t > 0.7 ? (1 - t) / 0.3 : 1);
    Rng rng(static_cast<uint64_t>(skillId), "hit");
    HitPainter painter{ctx.get(), frame, t, double(sz.w), double(sz.h), fade, skillColor(skillId), rng};
    if (const auto* entry = findSkill(kPainters, skillId))
        (painter.*entry->second)();
    else
        painter.ring();
    return s;
}

bool bakeSkillHit(const SkillInfo& k, const fs::path& assetsDir) {
    int n = k.frames > 0 ? k.frames : skillHitFrameCount(k.id);
    std::string stem = assets::modelStem(k.id, assets::kSkillHitAnimation);
    SheetBuilder sheet(true);
    for (int i = 0; i < n; ++i) sheet.add(fmt("%s_%04d.png", stem.c_str(), i), drawSkillHitFrame(k, i, n));
    return sheet.write(assetsDir / assets::modelSheet(k.id, assets::kSkillHitAnimation));
}

}  // namespace assetgen
