// Procedural actors: feet stand on the model's anchor in every frame of every kind, animations actually move,
// warriors wear their signature colour, and the whirlwind hit has the frames its sequence plays.
#include "actors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "assetgen_test_support.h"
#include "cast.h"
#include "game/data/skill_id.h"
#include "skill_hits.h"
#include "tables.h"

namespace {

using namespace assetgen;

struct Bounds {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool empty() const { return maxX < 0; }
};

Bounds opaque(const Surface& s, int alphaMin = 60) {
    cairo_surface_flush(s.get());
    Bounds b;
    int w = surfaceWidth(s), h = surfaceHeight(s), stride = cairo_image_surface_get_stride(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if (static_cast<int>(row[x] >> 24) < alphaMin) continue;
            b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
        }
    }
    return b;
}

Cast shippedCast() {
    return buildCast(loadContent(assetgen_test::contentDir()));
}

TEST(Actors, FeetStandOnTheAnchorInEveryUprightFrame) {
    Cast cast = shippedCast();
    ASSERT_FALSE(cast.madeUp);
    int checked = 0;
    for (const ModelInfo& m : cast.models) {
        int anchorY = static_cast<int>(std::lround((1 - m.pointY) * m.frameH));
        int anchorX = static_cast<int>(std::lround(m.pointX * m.frameW));
        for (const std::string& anim :
             {std::string("stand"), std::string(m.kind == ActorKind::Warrior ? "run" : "walk")}) {
            int n = frameCount(m.kind, anim);
            for (int i = 0; i < n; ++i) {
                Surface f = drawActorFrame(m, anim, i, n);
                ASSERT_EQ(surfaceWidth(f), m.frameW);
                ASSERT_EQ(surfaceHeight(f), m.frameH);
                Bounds b = opaque(f);
                ASSERT_FALSE(b.empty()) << m.id << " " << anim << " " << i;
                // the soles reach the ground line at the anchor (feet may lift a little while walking)
                EXPECT_NEAR(b.maxY, anchorY, m.frameH * 0.06) << m.id << " " << anim << " " << i;
                EXPECT_LT(b.minX, anchorX);
                EXPECT_GT(b.maxX, anchorX);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
}

TEST(Actors, AnimationsChangeFromFrameToFrame) {
    Cast cast = shippedCast();
    const ModelInfo* soldier = cast.model(10001);
    const ModelInfo* warrior = cast.model(20001);
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(warrior, nullptr);
    struct Case {
        const ModelInfo* m;
        std::string anim;
    };
    for (const Case& c : {Case{soldier, "walk"}, Case{soldier, "attack"}, Case{soldier, "die"},
                          Case{warrior, "attack_3"}, Case{warrior, "skill"}}) {
        int n = frameCount(c.m->kind, c.anim);
        Surface a = drawActorFrame(*c.m, c.anim, 0, n), b = drawActorFrame(*c.m, c.anim, n / 2, n);
        cairo_surface_flush(a.get());
        cairo_surface_flush(b.get());
        size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(a.get())) *
                       static_cast<size_t>(surfaceHeight(a));
        EXPECT_NE(
            std::memcmp(cairo_image_surface_get_data(a.get()), cairo_image_surface_get_data(b.get()), bytes),
            0)
            << c.m->id << " " << c.anim;
    }
    // A fallen soldier lies flat: wider than tall at the end of its fall.
    int n = frameCount(soldier->kind, "die");
    Bounds lying = opaque(drawActorFrame(*soldier, "die", n - 1, n));
    EXPECT_GT(lying.maxX - lying.minX, lying.maxY - lying.minY);
}

TEST(Actors, WarriorsWearTheirSignatureColour) {
    Cast cast = shippedCast();
    struct Case {
        int id;
        double r, g, b;  // dominant channel pattern
    };
    for (const Case& c :
         {Case{20001, 1, 0, 0}, Case{20002, 0, 0, 1}, Case{20003, 1, 0, 1}, Case{20005, 1, 1, 0}}) {
        const ModelInfo* m = cast.model(c.id);
        ASSERT_NE(m, nullptr) << c.id;
        Rgb col = actorColor(*m);
        auto high = [](double v) { return v > 0.45; };
        EXPECT_EQ(high(col.r), c.r > 0) << c.id;
        EXPECT_EQ(high(col.g), c.g > 0) << c.id;
        EXPECT_EQ(high(col.b), c.b > 0) << c.id;
    }
}

TEST(Actors, SkillHitsUseTheTableCanvasAndTheWhirlwindHasItsFrames) {
    Cast cast = shippedCast();
    const SkillInfo* whirl = cast.skill(tableId(SkillId::whirlwind));
    ASSERT_NE(whirl, nullptr);
    EXPECT_GE(whirl->frames, 21);
    for (SkillId skill : kAllSkillIds) {
        const int id = tableId(skill);
        const SkillInfo* k = cast.skill(id);
        ASSERT_NE(k, nullptr) << id;
        Surface mid = drawSkillHitFrame(*k, k->frames / 2, k->frames);
        if (k->canvasW > 0) {
            EXPECT_EQ(surfaceWidth(mid), k->canvasW) << id;
            EXPECT_EQ(surfaceHeight(mid), k->canvasH) << id;
        }
        EXPECT_FALSE(opaque(mid).empty()) << id << " shows something mid-way";
    }
}

}  // namespace
