// The SDL backend's bookkeeping: small textures sharing device pages, batches per run of device texture and
// blend mode, uploads that follow replaced pixels, page slots given back, and device copies that stay correct
// when two backends draw the same texture.
#include "engine/backends/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "engine/core/log.h"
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

TEST(SdlRendererTest, SmallTexturesShareAPageAndBatchByDeviceTextureAndBlendMode) {
    auto a = solid({255, 0, 0, 255}), b = solid({0, 255, 0, 255});
    auto large = solid({0, 0, 255, 255}, SdlRenderer::kPageSize / 2 + 1);  // more than a quarter of a page
    engine::RenderQueue q;
    q.designSize = {100, 100};
    auto at = [](float x, float deg = 0) {
        return render_test::QuadSpec{.centre = {x, 50}, .size = {8, 8}, .degrees = deg};
    };
    auto additive = [&](float x) {
        auto s = at(x);
        s.blend = BlendFunc::additive();
        return s;
    };
    q.quads = {
        makeQuad(a.get(), at(10)),     makeQuad(a.get(), at(20, 45)),   makeQuad(b.get(), at(30)),
        makeQuad(large.get(), at(40)), makeQuad(a.get(), additive(50)), makeQuad(b.get(), additive(60)),
        makeQuad(nullptr, at(70)),     makeQuad(a.get(), at(80)),       makeQuad(nullptr, at(90))};
    // The same, where the last three quads lie on the large one: they may not be drawn before it.
    engine::RenderQueue covered = q;
    for (size_t i = 6; i < 9; ++i) covered.quads[i] = makeQuad(covered.quads[i].texture, at(40));
    struct Case {
        const engine::RenderQueue* queue;
        SdlRenderer::Path path;
        int batches, drawCalls;
        Color4B at40;
    } cases[] = {
        // a, a, b, plain, a, plain | large | a, b additive: the last three overlap nothing drawn after the
        // first batch, so they join it.
        {&q, SdlRenderer::Path::Geometry, 3, 3, {0, 0, 255, 255}},
        // a, a, b | large | a, b additive | plain, a, plain
        {&covered, SdlRenderer::Path::Geometry, 4, 4, {255, 255, 255, 255}},
        // Runs of consecutive quads; every rectangle is its own copy.
        {&q, SdlRenderer::Path::CopyEx, 4, 9, {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        OffscreenRenderer r(100, 100, c.path);
        ASSERT_TRUE(r.ok());
        r.render(*c.queue);
        EXPECT_EQ(r.lastBatchCount(), c.batches);
        EXPECT_EQ(r.lastDrawCallCount(), c.drawCalls);
        EXPECT_EQ(r.pixel(40, 50), c.at40);  // the large one, from its own texture, or what lies on it
        EXPECT_EQ(r.pixel(30, 50), (Color4B{0, 255, 0, 255}));
    }
    EXPECT_EQ(engine::countBatches(q), 8);  // one per change of engine texture or blend
}

TEST(SdlRendererTest, TextureInAPageDrawsAsFromItsOwn) {
    // Drawn stretched, turned and cut (texture rectangles ending inside the texture, and at its edges), once
    // from the page beside a neighbour of another colour and once more after its pixels were replaced by the
    // same ones, which gives it a new slot in the page.
    auto tex = render_test::quadrantTexture();
    auto neighbour = solid({255, 0, 255, 255}, 32);
    engine::RenderQueue q;
    q.designSize = {100, 100};
    q.quads = {makeQuad(neighbour.get(), {.centre = {90, 90}, .size = {4, 4}}),
               makeQuad(tex.get(), {.centre = {25, 25}, .size = {45, 45}}),
               makeQuad(tex.get(), {.centre = {70, 30}, .size = {33, 21}, .degrees = 30}),
               makeQuad(tex.get(), {.centre = {30, 75}, .size = {37, 37}, .u0 = 0.25f, .v0 = 0.5f, .u1 = 1}),
               makeQuad(tex.get(), {.centre = {75, 75}, .size = {30, 30}, .flipX = true})};
    q.quads[4].v[3].pos.x += 6;  // not a rectangle: drawn through geometry on both paths
    for (auto path : {SdlRenderer::Path::Geometry, SdlRenderer::Path::CopyEx}) {
        OffscreenRenderer r(200, 200, path);
        r.render(q);
        EXPECT_EQ(r.lastBatchCount(), 1);
        std::vector<Color4B> fromPage;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) fromPage.push_back(r.pixel(x, y));
        }
        tex->update(32, 32, std::vector<uint8_t>(tex->pixels()));
        r.render(q);
        EXPECT_EQ(r.lastBatchCount(), 1);
        int differing = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x)
                differing += !(r.pixel(x, y) == fromPage[static_cast<size_t>(y * 200 + x)]);
        }
        EXPECT_EQ(differing, 0);
        tex = render_test::quadrantTexture();
        for (size_t i = 1; i < q.quads.size(); ++i) q.quads[i].texture = tex.get();
    }
}

TEST(SdlRendererTest, PageSlotGoesBackWhenTheTextureDiesOrChanges) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        SdlRenderer r(sdl);
        auto a = solid({255, 0, 0, 255}), b = solid({0, 0, 255, 255});
        r.render(oneQuad(a.get()));
        EXPECT_EQ(r.pagesInUse(), 1);
        a.reset();
        EXPECT_EQ(r.pagesInUse(), 0);
        r.render(oneQuad(b.get()));
        EXPECT_EQ(r.pagesInUse(), 1);
        b->update(8, 8, solid({0, 255, 0, 255})->pixels());
        EXPECT_EQ(r.pagesInUse(), 0);
        r.render(oneQuad(b.get()));
        EXPECT_EQ(r.pagesInUse(), 1);  // a texture that changes takes a slot again (labels share pages)
        Color4B got;
        SDL_Rect px{5, 5, 1, 1};
        SDL_RenderReadPixels(sdl, &px, SDL_PIXELFORMAT_RGBA32, &got, 4);
        EXPECT_EQ(got, (Color4B{0, 255, 0, 255}));
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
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
    EXPECT_EQ(r.lastDrawCallCount(), 2);  // one copy, then one geometry run for the other two
    EXPECT_EQ(r.lastBatchCount(), 1);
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
    auto empty = std::make_shared<engine::Texture>(0, 0, std::vector<uint8_t>());  // a label with no text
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
    EXPECT_EQ(r.lastBatchCount(), 1);  // both now in one page
    engine::Log::setSink(nullptr);
}

TEST(SdlRendererTest, QuadsThatMeetLeaveNoGapAtAnyOutputSize) {
    // A strip of five quads side by side and a row of three stacked, edges at fractions of a pixel as the
    // parts of a nine-slice button have them, drawn over a black clear into outputs larger and smaller than
    // the design size: every pixel well inside the strip is covered.
    auto tex = solid({255, 255, 255, 255});
    engine::RenderQueue q;
    q.designSize = {100, 100};
    const float xs[] = {10, 23.3f, 36.7f, 50, 63.3f, 76.7f};
    for (int i = 0; i + 1 < 6; ++i) {
        const float w = xs[i + 1] - xs[i];
        q.quads.push_back(makeQuad(tex.get(), {.centre = {xs[i] + w / 2, 30}, .size = {w, 20}}));
    }
    const float ys[] = {50, 61.1f, 72.2f, 83.3f};
    for (int i = 0; i + 1 < 4; ++i) {
        const float h = ys[i + 1] - ys[i];
        q.quads.push_back(makeQuad(tex.get(), {.centre = {50, ys[i] + h / 2}, .size = {60, h}}));
    }
    q.clearColor = {0, 0, 0, 255};
    struct Case {
        int width, height;
    } sizes[] = {{70, 70}, {133, 125}, {169, 169}, {100, 100}};
    for (const Case& c : sizes) {
        for (auto path : {SdlRenderer::Path::Geometry, SdlRenderer::Path::CopyEx}) {
            SCOPED_TRACE(testing::Message()
                         << c.width << "x" << c.height << " copy " << (path == SdlRenderer::Path::CopyEx));
            OffscreenRenderer r(c.width, c.height, path);
            ASSERT_TRUE(r.ok());
            r.render(q);
            const float sx = static_cast<float>(c.width) / 100.0f, sy = static_cast<float>(c.height) / 100.0f;
            int holes = 0;
            auto scan = [&](float x0, float x1, float y0, float y1) {  // design rectangle, y up
                for (int y = static_cast<int>(std::ceil((100 - y1) * sy)) + 1;
                     y < static_cast<int>((100 - y0) * sy) - 1; ++y) {
                    for (int x = static_cast<int>(std::ceil(x0 * sx)) + 1; x < static_cast<int>(x1 * sx) - 1;
                         ++x) {
                        holes += r.pixel(x, y).r != 255;
                    }
                }
            };
            scan(10, 76.7f, 20, 40);
            scan(20, 80, 50, 83.3f);
            EXPECT_EQ(holes, 0);
        }
    }
}

TEST(SdlRendererTest, AFrameThatWouldShowTheSamePictureIsNotDrawnAgain) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        SdlRenderer r(sdl);
        auto tex = solid({255, 0, 0, 255});
        const engine::RenderQueue q = oneQuad(tex.get());
        EXPECT_TRUE(r.renderIfChanged(q));
        EXPECT_FALSE(r.renderIfChanged(q));
        // Each change below must draw once, and the same queue after it not again.
        struct Change {
            const char* what;
            std::function<void(engine::RenderQueue&)> apply;
        };
        const Change changes[] = {
            {"a moved quad", [](engine::RenderQueue& c) { c.quads[0].v[0].pos.x += 1; }},
            {"another tint", [](engine::RenderQueue& c) { c.quads[0].v[2].color.a = 128; }},
            {"another clear colour",
             [](engine::RenderQueue& c) {
                 c.clearColor = {0, 0, 255, 255};
             }},
            {"one more quad", [](engine::RenderQueue& c) { c.quads.push_back(c.quads[0]); }},
        };
        for (const Change& c : changes) {
            engine::RenderQueue changed = q;
            c.apply(changed);
            EXPECT_TRUE(r.renderIfChanged(changed)) << c.what;
            EXPECT_FALSE(r.renderIfChanged(changed)) << c.what;
            EXPECT_TRUE(r.renderIfChanged(q)) << "back from " << c.what;
        }
        // The same quads over pixels that were replaced, over another texture at the same place, after a
        // plain render of something else, and after the window lost its picture.
        EXPECT_FALSE(r.renderIfChanged(q));
        tex->update(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
        EXPECT_TRUE(r.renderIfChanged(q));
        const uint8_t* centre = static_cast<uint8_t*>(surface->pixels) + 5 * surface->pitch + 5 * 4;
        EXPECT_EQ(centre[1], 255) << "the new pixels are drawn";
        r.render(oneQuad(nullptr));
        EXPECT_TRUE(r.renderIfChanged(q));
        r.invalidate();
        EXPECT_TRUE(r.renderIfChanged(q));
        EXPECT_FALSE(r.renderIfChanged(q));
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

TEST(SdlRendererTest, TheSoleBackendMakesItsPagesAheadAndKeepsOnlyTheDeviceCopy) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    auto centre = [surface] {
        const uint8_t* p = static_cast<uint8_t*>(surface->pixels) + 5 * surface->pitch + 5 * 4;
        return Color4B{p[0], p[1], p[2], 255};
    };
    {
        SdlRenderer r(sdl, SdlRenderer::Path::Geometry);
        r.setReleasesPixels(true);
        r.reservePages();
        EXPECT_EQ(r.pagesMade(), SdlRenderer::kMaxPages);
        auto tex = solid({255, 0, 0, 255});
        r.render(oneQuad(tex.get()));
        EXPECT_TRUE(tex->pixels().empty()) << "the pixels live on the device only";
        EXPECT_EQ(tex->width(), 8);
        r.render(oneQuad(nullptr));
        r.render(oneQuad(tex.get()));
        EXPECT_EQ(centre(), (Color4B{255, 0, 0, 255})) << "drawn again from the device copy";
        tex->update(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
        r.render(oneQuad(tex.get()));
        EXPECT_EQ(centre(), (Color4B{255, 255, 255, 255})) << "new pixels are uploaded";
        // Textures come and go in the reserved pages; none is made again.
        for (int i = 0; i < 3; ++i) r.render(oneQuad(solid({0, 255, 0, 255}).get()));
        EXPECT_EQ(r.pagesMade(), SdlRenderer::kMaxPages);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// With the pages fixed, textures move on the device to where the drawing needs them: one drawn after a quad
// of a full page takes the place of that page's textures undrawn for a while, which move out, or of the
// first page's textures drawn well after it in the frame, which go to the other page; one that had to go
// elsewhere comes back beside its neighbour. Every move keeps the pixels as they were.
TEST(SdlRendererTest, FixedPagesMoveTexturesBesideWhatIsDrawnWithThem) {
    static constexpr int kSide = 720;  // four to a page, their padding included
    auto pattern = [](int id) {
        std::vector<uint8_t> px;
        px.reserve(static_cast<size_t>(kSide) * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                px.insert(px.end(),
                          {static_cast<uint8_t>(x * 7 + id), static_cast<uint8_t>(y * 5),
                           static_cast<uint8_t>(id * 29), static_cast<uint8_t>(128 + (x + y) % 128)});
            }
        }
        return std::make_shared<engine::Texture>(kSide, kSide, std::move(px));
    };
    // Overlapping quads of the textures in turn, each showing another part of its texture.
    auto frame = [](const std::vector<engine::TexturePtr>& from, const std::vector<int>& ids) {
        engine::RenderQueue q;
        q.designSize = {64, 64};
        for (size_t k = 0; k < ids.size(); ++k) {
            const float f = static_cast<float>(k);
            q.quads.push_back(
                makeQuad(from[static_cast<size_t>(ids[k])].get(), {.centre = {24 + 4 * f, 24 + 3 * f},
                                                                   .size = {40, 36},
                                                                   .u0 = 0.1f * f,
                                                                   .v0 = 0.05f * f,
                                                                   .u1 = 0.1f * f + 0.3f,
                                                                   .v1 = 0.5f}));
        }
        return q;
    };
    struct Step {
        const char* what;
        int repeats;              // frames drawing `before` ahead of the step's frame
        std::vector<int> before;  // the step's own frame when empty
        std::vector<int> drawn;
        int batches;
    };
    const std::vector<Step> cold = {
        {"eight fill both pages", 0, {}, {0, 1, 2, 3, 4, 5, 6, 7}, 2},
        {"a new one takes the place of cold ones in its neighbour's page",
         SdlRenderer::kColdFrames + 1,
         {0},
         {0, 8, 0, 8},
         1},
        {"one moved out draws from where it went", 1, {0}, {1}, 1},
        {"and comes back beside its neighbour", SdlRenderer::kColdFrames + 1, {0}, {0, 1, 0, 1}, 1},
        {"one in the other page comes to its neighbour's", SdlRenderer::kRetryFrames, {0}, {0, 4, 0, 4}, 1},
    };
    const std::vector<Step> later = {
        {"four fill the first page, two the other", 0, {}, {0, 1, 2, 3, 4, 5}, 2},
        {"a new one drawn early goes to the other page", 0, {}, {0, 8, 0, 1, 2, 3}, 3},
        {"and then takes the place of the one drawn last, which goes there",
         SdlRenderer::kRetryFrames,
         {},
         {0, 8, 0, 1, 2, 3},
         2},
    };
    for (const auto* steps : {&cold, &later}) {
        // The moving backend's textures, and copies for a backend that moves nothing and draws the reference.
        std::vector<engine::TexturePtr> tex, copies;
        for (int id = 0; id < 9; ++id) {
            tex.push_back(pattern(id));
            copies.push_back(pattern(id));
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        {
            SdlRenderer r(sdl, SdlRenderer::Path::Geometry);
            r.setReleasesPixels(true);
            r.reservePages();
            OffscreenRenderer reference(64, 64, SdlRenderer::Path::Geometry);
            ASSERT_TRUE(reference.ok());
            auto sameAsReference = [&](const std::vector<int>& ids) {
                reference.render(frame(copies, ids));
                for (int y = 0; y < 64; ++y) {
                    for (int x = 0; x < 64; ++x) {
                        const uint8_t* p =
                            static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
                        if (!(Color4B{p[0], p[1], p[2], p[3]} == reference.pixel(x, y))) return false;
                    }
                }
                return true;
            };
            for (const Step& step : *steps) {
                for (int i = 0; i < step.repeats; ++i)
                    r.render(frame(tex, step.before.empty() ? step.drawn : step.before));
                r.render(frame(tex, step.drawn));
                EXPECT_EQ(r.lastBatchCount(), step.batches) << step.what;
                EXPECT_TRUE(sameAsReference(step.drawn)) << step.what;
            }
            EXPECT_EQ(r.pagesMade(), SdlRenderer::kMaxPages) << "no page is made for a move";
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
}

}  // namespace

TEST(SdlRendererTest, ALargeTurnedQuadFromDeepInATextureDrawsAsWhenSmallOnTheSoftwareRenderer) {
    // A window stretched unevenly from the design size shears a turned sprite, so the software renderer
    // draws it as geometry; at 1920x1080 this one is large enough, and its texture tall enough, to overflow
    // SDL's triangle filler if drawn in one piece. The same queue at half the output size cannot overflow.
    const int n = 1400;
    const Color4B quadrants[4] = {
        {220, 40, 40, 255}, {40, 200, 60, 255}, {40, 60, 220, 255}, {230, 210, 40, 255}};
    std::vector<uint8_t> px;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Color4B& c = quadrants[(y < n / 2 ? 0 : 2) + (x < n / 2 ? 0 : 1)];
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto tall = std::make_shared<engine::Texture>(n, n, std::move(px));
    engine::RenderQueue q;
    q.designSize = {1136, 640};
    q.quads = {makeQuad(tall.get(), {.centre = {568, 320}, .size = {460, 460}, .degrees = 30})};
    OffscreenRenderer large(1920, 1080), small(960, 540);
    ASSERT_TRUE(large.ok() && small.ok());
    large.render(q);
    small.render(q);
    int compared = 0;
    for (int y = 4; y < 538; y += 12) {
        for (int x = 4; x < 958; x += 12) {
            const Color4B c = small.pixel(x, y);
            bool even = true;  // away from the quad's edges and the quadrants' borders
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) even = even && small.pixel(x + dx, y + dy) == c;
            if (!even || c.a == 0 || (c.r == 0 && c.g == 0 && c.b == 0)) continue;
            ++compared;
            ASSERT_EQ(large.pixel(2 * x, 2 * y), c) << "at " << 2 * x << "," << 2 * y;
        }
    }
    EXPECT_GT(compared, 500);
}
