// Sprites, nine-slice sprites and progress bars: the quads they emit for whole, trimmed, rotated and flipped
// frames, stretched slices, and the part of a bar a percentage uncovers.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/animation.h"
#include "engine/core/director.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/nine_slice_sprite.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/sprite_batch.h"
#include "widget_test_support.h"

namespace {
using namespace engine;

TexturePtr blankTexture(int w, int h) {
    return std::make_shared<Texture>(w, h, std::vector<uint8_t>(rgbaBytes(w, h), 255), "blank");
}

// A 10 × 8 frame trimmed from a 20 × 20 picture, stored at (4, 2) of a 32 × 32 sheet.
SpriteFramePtr trimmedFrame(TexturePtr sheet) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture = std::move(sheet);
    f->rect = Rect(4, 2, 10, 8);
    f->offset = {2, -1};
    f->originalSize = {20, 20};
    return f;
}

void expectCorners(const Quad& q, Rect r) {
    EXPECT_FLOAT_EQ(q.v[0].pos.x, r.minX());
    EXPECT_FLOAT_EQ(q.v[0].pos.y, r.minY());
    EXPECT_FLOAT_EQ(q.v[3].pos.x, r.maxX());
    EXPECT_FLOAT_EQ(q.v[3].pos.y, r.maxY());
}

TEST(Sprite, WholeImageIsCentredOnItsPositionWithFullTextureCoordinates) {
    auto tex = blankTexture(40, 20);
    auto s = Sprite::createWithTexture(tex);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    s->setPosition(100, 50);
    RenderQueue q = widget_test::draw(*s);
    ASSERT_EQ(q.quads.size(), 1u);
    expectCorners(q.quads[0], Rect(80, 40, 40, 20));
    EXPECT_EQ(q.quads[0].texture, tex.get());
    EXPECT_FLOAT_EQ(q.quads[0].v[0].u, 0);  // bottom left shows the image's bottom row
    EXPECT_FLOAT_EQ(q.quads[0].v[0].v, 1);
    EXPECT_FLOAT_EQ(q.quads[0].v[3].u, 1);
    EXPECT_FLOAT_EQ(q.quads[0].v[3].v, 0);
    ASSERT_EQ(q.keepAlive.size(), 1u);
    EXPECT_EQ(q.keepAlive[0], tex);
}

TEST(Sprite, TrimmedFrameKeepsItsUntrimmedBoxAndOffset) {
    auto s = Sprite::createWithSpriteFrame(trimmedFrame(blankTexture(32, 32)));
    s->setAnchorPoint({0, 0});
    EXPECT_EQ(s->getContentSize(), Size(20, 20));
    RenderQueue q = widget_test::draw(*s);
    ASSERT_EQ(q.quads.size(), 1u);
    // (20 − 10) / 2 + 2 = 7 across, (20 − 8) / 2 − 1 = 5 up.
    expectCorners(q.quads[0], Rect(7, 5, 10, 8));
    EXPECT_FLOAT_EQ(q.quads[0].v[0].u, 4.0f / 32);
    EXPECT_FLOAT_EQ(q.quads[0].v[0].v, 10.0f / 32);
    EXPECT_FLOAT_EQ(q.quads[0].v[3].u, 14.0f / 32);
    EXPECT_FLOAT_EQ(q.quads[0].v[3].v, 2.0f / 32);

    s->setFlippedX(true);
    q = widget_test::draw(*s);
    // Mirrored inside the 20-wide box, and the texture coordinates swapped left for right.
    expectCorners(q.quads[0], Rect(3, 5, 10, 8));
    EXPECT_FLOAT_EQ(q.quads[0].v[0].u, 14.0f / 32);
    EXPECT_FLOAT_EQ(q.quads[0].v[1].u, 4.0f / 32);
}

TEST(Sprite, RotatedFrameIsTurnedBack) {
    // A 4 × 2 frame stored turned clockwise as a 2 × 4 block filling the sheet.
    auto f = std::make_shared<SpriteFrame>();
    f->texture = blankTexture(2, 4);
    f->rect = Rect(0, 0, 4, 2);
    f->rotated = true;
    f->originalSize = {4, 2};
    auto s = Sprite::createWithSpriteFrame(f);
    s->setAnchorPoint({0, 0});
    RenderQueue q = widget_test::draw(*s);
    ASSERT_EQ(q.quads.size(), 1u);
    expectCorners(q.quads[0], Rect(0, 0, 4, 2));
    // The displayed left edge lies along the stored top edge: bottom left (0, 0), top left (1, 0).
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q.quads[0].v[i].u, uv[i][0]) << i;
        EXPECT_FLOAT_EQ(q.quads[0].v[i].v, uv[i][1]) << i;
    }
}

TEST(Sprite, TintAndOpacityGoIntoVertexColours) {
    auto parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    auto s = Sprite::createWithTexture(blankTexture(4, 4));
    s->setColor({255, 0, 0});
    s->setOpacity(128);
    parent->addChild(s);
    RenderQueue q = widget_test::draw(*parent);
    ASSERT_EQ(q.quads.size(), 1u);
    for (const Vertex& v : q.quads[0].v) EXPECT_EQ(v.color, (Color4B{255, 0, 0, 64}));

    s->setOpacity(0);
    EXPECT_TRUE(widget_test::draw(*parent).quads.empty());
}

TEST(Sprite, MissingFrameNameShowsThePlaceholder) {
    widget_test::freshResourceRoot();
    auto s = Sprite::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture(), TextureCache::placeholder());
    EXPECT_EQ(widget_test::draw(*s).quads.size(), 1u);
}

TEST(Sprite, FrameAnimationShowsEachFrameAndItsSize) {
    auto tex = blankTexture(32, 32);
    auto a = SpriteFrame::fromTexture(tex);
    auto b = trimmedFrame(tex);
    auto s = Sprite::create();
    EXPECT_TRUE(widget_test::draw(*s).quads.empty());
    s->runAction(Animate::create(Animation::create({a, b}, 0.1f)));
    s->onEnter();
    Director::getInstance()->getActionManager()->update(0.05f);
    EXPECT_EQ(s->displayFrame(), a);
    EXPECT_EQ(s->getContentSize(), Size(32, 32));
    Director::getInstance()->getActionManager()->update(0.1f);
    EXPECT_EQ(s->displayFrame(), b);
    EXPECT_EQ(s->getContentSize(), Size(20, 20));
    s->onExit();
}

TEST(SpriteBatch, ChildrenOfOneTextureDrawInOneBatch) {
    auto tex = blankTexture(16, 16);
    auto batch = SpriteBatch::createWithTexture(tex, 2);
    for (int i = 0; i < 3; ++i) {
        auto s = Sprite::createWithTexture(tex);
        s->setPosition(20.0f * static_cast<float>(i), 0);
        batch->addChild(s);
    }
    RenderQueue q = widget_test::draw(*batch);
    EXPECT_EQ(q.quads.size(), 3u);
    EXPECT_EQ(countBatches(q), 1);
    EXPECT_EQ(q.keepAlive.size(), 1u);
}

// --- Nine-slice ------------------------------------------------------------------------------------------

// The x and y edges of the quads of a nine-slice drawn with anchor (0, 0).
std::pair<std::set<float>, std::set<float>> edges(const RenderQueue& q) {
    std::set<float> xs, ys;
    for (const Quad& quad : q.quads) {
        for (const Vertex& v : quad.v) xs.insert(v.pos.x), ys.insert(v.pos.y);
    }
    return {xs, ys};
}

TEST(NineSliceSprite, DefaultInsetsAreAThirdAndCornersKeepTheirSize) {
    auto n = NineSliceSprite::createWithSpriteFrame(SpriteFrame::fromTexture(blankTexture(30, 30)));
    EXPECT_EQ(n->getContentSize(), Size(30, 30));
    EXPECT_EQ(n->getCapInsets(), Rect(10, 10, 10, 10));
    n->setAnchorPoint({0, 0});
    n->setPreferredSize({90, 60});
    RenderQueue q = widget_test::draw(*n);
    ASSERT_EQ(q.quads.size(), 9u);
    auto [xs, ys] = edges(q);
    EXPECT_EQ(xs, (std::set<float>{0, 10, 80, 90}));
    EXPECT_EQ(ys, (std::set<float>{0, 10, 50, 60}));
    // The centre quad (the fifth) stretches the middle third of the image.
    const Quad& centre = q.quads[4];
    expectCorners(centre, Rect(10, 10, 70, 40));
    EXPECT_FLOAT_EQ(centre.v[0].u, 1.0f / 3);
    EXPECT_FLOAT_EQ(centre.v[3].u, 2.0f / 3);
}

TEST(NineSliceSprite, CustomInsetsAndSizesSmallerThanTheCaps) {
    auto n = NineSliceSprite::createWithSpriteFrame(SpriteFrame::fromTexture(blankTexture(30, 30)),
                                                    Rect(5, 8, 20, 4));
    n->setAnchorPoint({0, 0});
    n->setPreferredSize({50, 40});
    auto [xs, ys] = edges(widget_test::draw(*n));
    EXPECT_EQ(xs, (std::set<float>{0, 5, 45, 50}));
    // Top cap 8, bottom cap 30 − 8 − 4 = 18.
    EXPECT_EQ(ys, (std::set<float>{0, 18, 32, 40}));

    // Narrower than both caps together: the caps shrink in proportion and the centre vanishes.
    n->setPreferredSize({5, 13});
    RenderQueue q = widget_test::draw(*n);
    EXPECT_EQ(q.quads.size(), 4u);
    auto [xs2, ys2] = edges(q);
    EXPECT_EQ(xs2, (std::set<float>{0, 2.5f, 5}));
    EXPECT_EQ(ys2, (std::set<float>{0, 9, 13}));
}

// --- Progress bar ----------------------------------------------------------------------------------------

struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    Rect shown;
};

class ProgressBarCases : public testing::TestWithParam<BarCase> {};

TEST_P(ProgressBarCases, UncoversTheRightPart) {
    const BarCase& c = GetParam();
    auto bar = ProgressBar::create(Sprite::createWithTexture(blankTexture(100, 20)));
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percentage);
    Rect r = bar->shownFraction();
    EXPECT_NEAR(r.minX(), c.shown.minX(), 1e-5);
    EXPECT_NEAR(r.minY(), c.shown.minY(), 1e-5);
    EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-5);
    EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, ProgressBarCases,
    testing::Values(BarCase{"LeftToRight", {0, 0}, {1, 0}, 25, {0, 0, 0.25f, 1}},
                    BarCase{"BottomToTop", {0, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},
                    BarCase{"RightToLeft", {1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},
                    BarCase{"FromTheCentre", {0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
                    BarCase{"ClampedAbove", {0, 0}, {1, 0}, 150, {0, 0, 1, 1}},
                    BarCase{"ClampedBelow", {0, 0}, {1, 0}, -5, {0, 0, 0, 1}}),
    [](const testing::TestParamInfo<BarCase>& p) { return p.param.name; });

TEST(ProgressBar, DrawsOnlyTheUncoveredPartOfTheFrame) {
    auto bar = ProgressBar::create(Sprite::createWithTexture(blankTexture(100, 20)));
    bar->setAnchorPoint({0, 0});
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(40);
    RenderQueue q = widget_test::draw(*bar);
    ASSERT_EQ(q.quads.size(), 1u);
    expectCorners(q.quads[0], Rect(0, 0, 100, 8));
    EXPECT_FLOAT_EQ(q.quads[0].v[0].v, 1);     // the image's bottom row at the bottom
    EXPECT_FLOAT_EQ(q.quads[0].v[2].v, 0.6f);  // up to 40 % of its height

    bar->setPercentage(0);
    EXPECT_TRUE(widget_test::draw(*bar).quads.empty());
}

}  // namespace
