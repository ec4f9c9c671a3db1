// The SDL backend's bookkeeping: draw calls per run of texture and blend mode, uploads that follow replaced
// pixels, and device copies that stay correct when two backends draw the same texture.
#include "engine/render/sdl_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/offscreen_renderer.h"
#include "render_test_support.h"

namespace {
using engine::BlendFunc;
using engine::Color4B;
using engine::OffscreenRenderer;
using engine::SdlRenderer;
using render_test::makeQuad;

engine::TexturePtr solid(Color4B c, int n = 8) {
    std::vector<uint8_t> px;
    for (int i = 0; i < n * n; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return std::make_shared<engine::Texture>(n, n, std::move(px));
}

engine::RenderQueue oneQuad(const engine::Texture* tex) {
    engine::RenderQueue q;
    q.designSize = {10, 10};
    q.quads = {makeQuad(tex, {.centre = {5, 5}, .size = {10, 10}})};
    return q;
}

TEST(SdlRendererTest, OneDrawCallPerRunOfTextureAndBlendMode) {
    auto a = solid({255, 0, 0, 255}), b = solid({0, 255, 0, 255});
    engine::RenderQueue q;
    q.designSize = {100, 100};
    auto at = [](float x, float deg = 0) { return render_test::QuadSpec{.centre = {x, 50}, .size = {8, 8}, .degrees = deg}; };
    auto additive = [&](float x) {
        auto s = at(x);
        s.blend = BlendFunc::additive();
        return s;
    };
    q.quads = {makeQuad(a.get(), at(10)),      makeQuad(a.get(), at(20, 45)), makeQuad(a.get(), at(30)),
               makeQuad(b.get(), at(40)),      makeQuad(a.get(), additive(50)), makeQuad(a.get(), additive(60)),
               makeQuad(nullptr, at(70)),      makeQuad(nullptr, at(80)),     makeQuad(a.get(), at(90))};
    struct Case {
        SdlRenderer::Path path;
        int drawCalls;
    } cases[] = {
        {SdlRenderer::Path::Geometry, 5},  // a×3 | b | a additive ×2 | plain ×2 | a
        {SdlRenderer::Path::CopyEx, 9},    // every rectangle is its own copy
    };
    for (const auto& c : cases) {
        OffscreenRenderer r(100, 100, c.path);
        ASSERT_TRUE(r.ok());
        r.render(q);
        EXPECT_EQ(r.lastBatchCount(), c.drawCalls);
    }
    EXPECT_EQ(engine::countBatches(q), 5);
}

TEST(SdlRendererTest, CopyPathSendsOtherShapesThroughGeometry) {
    auto a = solid({255, 0, 0, 255});
    engine::RenderQueue q = oneQuad(a.get());
    q.quads.push_back(q.quads[0]);
    q.quads[1].v[3].pos.x += 2;  // not a rectangle
    q.quads.push_back(q.quads[0]);
    q.quads[2].v[0].color = {0, 0, 0, 255};  // corners of different colours
    OffscreenRenderer r(10, 10, SdlRenderer::Path::CopyEx);
    r.render(q);
    EXPECT_EQ(r.lastBatchCount(), 2);  // one copy, then one geometry run for the other two
}

TEST(SdlRendererTest, ReplacedPixelsAreUploadedAgain) {
    auto tex = solid({255, 0, 0, 255});
    for (auto path : {SdlRenderer::Path::Geometry, SdlRenderer::Path::CopyEx}) {
        OffscreenRenderer r(10, 10, path);
        tex->update(8, 8, solid({255, 0, 0, 255})->pixels());
        r.render(oneQuad(tex.get()));
        EXPECT_EQ(r.pixel(5, 5), (Color4B{255, 0, 0, 255}));
        tex->update(8, 8, solid({0, 0, 255, 255})->pixels());
        r.render(oneQuad(tex.get()));
        EXPECT_EQ(r.pixel(5, 5), (Color4B{0, 0, 255, 255}));
    }
}

TEST(SdlRendererTest, TwoBackendsDrawingOneTextureEachUseTheirOwnCopy) {
    auto tex = solid({0, 255, 0, 255});
    auto first = std::make_unique<OffscreenRenderer>(10, 10);
    OffscreenRenderer second(10, 10);
    for (int round = 0; round < 2; ++round) {
        first->render(oneQuad(tex.get()));
        second.render(oneQuad(tex.get()));
        EXPECT_EQ(first->pixel(5, 5), (Color4B{0, 255, 0, 255}));
        EXPECT_EQ(second.pixel(5, 5), (Color4B{0, 255, 0, 255}));
    }
    // A backend that is gone leaves nothing dangling behind in the texture.
    first.reset();
    OffscreenRenderer third(10, 10);
    third.render(oneQuad(tex.get()));
    EXPECT_EQ(third.pixel(5, 5), (Color4B{0, 255, 0, 255}));
}

TEST(SdlRendererTest, TextureThatCannotBeUploadedIsSkippedUntilItsPixelsChange) {
    std::vector<std::string> log;
    engine::Log::setSink([&](const std::string& l) { log.push_back(l); });
    auto broken = std::make_shared<engine::Texture>(4, 4, std::vector<uint8_t>(8, 255));  // too few pixels
    auto empty = std::make_shared<engine::Texture>(0, 0, std::vector<uint8_t>());        // a label with no text
    engine::RenderQueue q = oneQuad(broken.get());
    q.quads.push_back(makeQuad(empty.get(), {.centre = {5, 5}, .size = {10, 10}}));
    q.clearColor = {1, 2, 3, 255};
    OffscreenRenderer r(10, 10);
    r.render(q);
    r.render(q);
    EXPECT_EQ(r.pixel(5, 5), (Color4B{1, 2, 3, 255}));
    EXPECT_EQ(r.lastBatchCount(), 0);
    EXPECT_EQ(log.size(), 1u);  // the broken one, once; the empty one is no fault

    broken->update(8, 8, solid({0, 0, 255, 255})->pixels());
    empty->update(8, 8, solid({0, 255, 0, 255})->pixels());
    r.render(q);
    EXPECT_EQ(r.pixel(5, 5), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(r.lastBatchCount(), 2);
    engine::Log::setSink(nullptr);
}

}  // namespace
