// The offscreen backend draws a known arrangement of quads (plain, upright, turned, mirrored, tinted,
// translucent, additive, non-rectangular) the same way through both sprite paths, and matches the committed
// picture tests/engine/backends/sdl/golden/arrangement.png within a tolerance.
//
// To regenerate the picture after a deliberate change in drawing, run
//   TESSARIND_UPDATE_GOLDEN=1 build/tests/test_engine_backends_sdl --gtest_filter='*Golden*'
// and look at the new file before committing it.
#include "engine/backends/sdl/offscreen_renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "render_test_support.h"

namespace {
using engine::Color4B;
using engine::OffscreenRenderer;
using engine::SdlRenderer;
using render_test::makeQuad;

const std::string kGolden =
    std::string(TESSARIND_SOURCE_DIR) + "/tests/engine/backends/sdl/golden/arrangement.png";

// Design 160 × 120 drawn at 320 × 240: every design point covers 2 × 2 pixels.
engine::RenderQueue arrangement(const engine::Texture* tex) {
    engine::RenderQueue q;
    q.designSize = {160, 120};
    q.clearColor = {20, 30, 40, 255};
    using engine::BlendFunc;
    q.quads = {
        makeQuad(nullptr,
                 {.centre = {30, 25}, .size = {40, 30}, .color = {0, 0, 255, 255}}),  // plain, bottom left
        makeQuad(tex, {.centre = {40, 80}, .size = {32, 32}}),                        // upright
        makeQuad(tex, {.centre = {88, 80}, .size = {32, 32}, .degrees = 30}),         // turned 30°
        makeQuad(tex, {.centre = {136, 84}, .size = {24, 24}, .flipX = true}),        // mirrored
        makeQuad(tex, {.centre = {136, 50}, .size = {24, 24}, .degrees = 180}),       // half turn
        makeQuad(tex, {.centre = {96, 26},
                       .size = {40, 20},
                       .u1 = 0.5f,
                       .v1 = 0.5f,
                       .color = {255, 255, 0, 128}}),  // red quadrant tinted yellow, half opaque
        makeQuad(nullptr, {.centre = {70, 26},
                           .size = {30, 30},
                           .color = {200, 0, 0, 255},
                           .blend = BlendFunc::additive()}),
    };
    engine::Quad trapezoid = makeQuad(tex, {.centre = {40, 30}, .size = {20, 20}});
    trapezoid.v[3].pos.x += 8;  // top right corner pulled out
    q.quads.push_back(trapezoid);
    return q;
}

struct Diff {
    double meanAbs = 0;
    double badFraction = 0;  // pixels with a channel more than 48 apart
};

Diff compare(SDL_Surface* a, SDL_Surface* b) {
    Diff d;
    long bad = 0;
    double sum = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch + x * 4;
            const auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch + x * 4;
            int worst = 0;
            for (int k = 0; k < 4; ++k) {
                int delta = std::abs(pa[k] - pb[k]);
                sum += delta;
                worst = std::max(worst, delta);
            }
            if (worst > 48) ++bad;
        }
    }
    d.meanAbs = sum / (a->w * a->h * 4.0);
    d.badFraction = static_cast<double>(bad) / (a->w * a->h);
    return d;
}

SDL_Surface* loadRgba(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

std::string tempPng(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("tessarind-") + name + "-" + std::to_string(::getpid()) + ".png"))
        .string();
}

class OffscreenRendererTest : public ::testing::TestWithParam<SdlRenderer::Path> {};

TEST_P(OffscreenRendererTest, PlacesColoursAndBlendsTheArrangement) {
    auto tex = render_test::quadrantTexture();
    OffscreenRenderer r(320, 240, GetParam());
    ASSERT_TRUE(r.ok());
    r.render(arrangement(tex.get()));
    struct Probe {
        const char* what;
        int x, y;  // output pixels, y down
        Color4B expected;
    } probes[] = {
        {"background", 2, 2, {20, 30, 40, 255}},
        {"plain quad, y up", 60, 190, {0, 0, 255, 255}},
        {"upright top left is red", 66, 62, {255, 0, 0, 255}},
        {"upright top right is green", 94, 62, {0, 255, 0, 255}},
        {"upright bottom left is blue", 66, 90, {0, 0, 255, 255}},
        {"upright bottom right is white", 94, 90, {255, 255, 255, 255}},
        {"mirrored top left is green", 256, 60, {0, 255, 0, 255}},
        {"mirrored top right is red", 288, 60, {255, 0, 0, 255}},
        {"half turn top left is white", 256, 124, {255, 255, 255, 255}},
        {"half turn bottom right is red", 288, 152, {255, 0, 0, 255}},
        // The red top-left quadrant tinted yellow at half opacity over the background.
        {"tinted translucent", 192, 188, {137, 15, 20, 255}},
        // Additive red over the background.
        {"additive", 140, 188, {220, 30, 40, 255}},
    };
    for (const auto& p : probes) {
        Color4B got = r.pixel(p.x, p.y);
        EXPECT_NEAR(got.r, p.expected.r, 4) << p.what;
        EXPECT_NEAR(got.g, p.expected.g, 4) << p.what;
        EXPECT_NEAR(got.b, p.expected.b, 4) << p.what;
        EXPECT_EQ(got.a, 255) << p.what;
    }
}

TEST_P(OffscreenRendererTest, MatchesTheGoldenPicture) {
    auto tex = render_test::quadrantTexture();
    OffscreenRenderer r(320, 240, GetParam());
    ASSERT_TRUE(r.ok());
    r.render(arrangement(tex.get()));
    if (std::getenv("TESSARIND_UPDATE_GOLDEN") && GetParam() == SdlRenderer::Path::CopyEx) {
        ASSERT_TRUE(r.savePng(kGolden));
        GTEST_SKIP() << "wrote " << kGolden;
    }
    std::string out = tempPng("arrangement");
    ASSERT_TRUE(r.savePng(out));
    SDL_Surface* got = loadRgba(out);
    SDL_Surface* golden = loadRgba(kGolden);
    std::filesystem::remove(out);
    ASSERT_NE(got, nullptr);
    ASSERT_NE(golden, nullptr) << kGolden;
    ASSERT_EQ(got->w, golden->w);
    ASSERT_EQ(got->h, golden->h);
    Diff d = compare(got, golden);
    EXPECT_LT(d.meanAbs, 2.0);
    EXPECT_LT(d.badFraction, 0.01);
    SDL_FreeSurface(got);
    SDL_FreeSurface(golden);
}

INSTANTIATE_TEST_SUITE_P(Paths, OffscreenRendererTest,
                         ::testing::Values(SdlRenderer::Path::Geometry, SdlRenderer::Path::CopyEx),
                         [](const auto& p) {
                             return std::string(p.param == SdlRenderer::Path::Geometry ? "Geometry"
                                                                                       : "CopyEx");
                         });

TEST(OffscreenRendererSizeTest, StretchesTheDesignAreaOverTheWholeBuffer) {
    // Exact fit: a quad filling the design area fills a buffer of another aspect ratio edge to edge.
    engine::RenderQueue q;
    q.designSize = {100, 100};
    q.quads = {makeQuad(nullptr, {.centre = {50, 50}, .size = {100, 100}, .color = {0, 255, 0, 255}})};
    OffscreenRenderer r(300, 60);
    ASSERT_TRUE(r.ok());
    r.render(q);
    for (auto [x, y] : {std::pair{0, 0}, {299, 0}, {0, 59}, {299, 59}, {150, 30}}) {
        EXPECT_EQ(r.pixel(x, y), (Color4B{0, 255, 0, 255})) << x << "," << y;
    }
    std::string out = tempPng("size");
    ASSERT_TRUE(r.savePng(out));
    SDL_Surface* s = IMG_Load(out.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 300);
    EXPECT_EQ(s->h, 60);
    SDL_FreeSurface(s);
    std::filesystem::remove(out);
    EXPECT_FALSE(r.savePng("/nonexistent-dir/x.png"));
}

}  // namespace
