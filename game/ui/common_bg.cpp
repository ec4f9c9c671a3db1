// The framed panel background.
#include "game/ui/common_bg.h"

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/nine_slice_sprite.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"

using namespace engine;

Vec2 CommonBg::fromCentre(float x, float y) const {
    Size s = getContentSize();
    return Vec2(s.width / 2 + x, s.height / 2 + y);
}

bool CommonBg::initContent() {
    Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    setContentSize(win);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(0, 0);

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(assets::kChapterSheet.plist);
    frames->addSpriteFramesWithFile(assets::kCommonSheet.plist);

    auto topBand = NineSliceSprite::createWithSpriteFrameName("chapter_texture.png");
    topBand->setPreferredSize(Size(W, kBandHeight));
    topBand->setAnchorPoint({0.5f, 1});
    topBand->setPosition(fromCentre(0, H / 2));
    addChild(topBand);

    auto bottomBand = NineSliceSprite::createWithSpriteFrameName("chapter_texture.png");
    bottomBand->setPreferredSize(Size(W, kBandHeight));
    bottomBand->setAnchorPoint({0.5f, 0});
    bottomBand->setPosition(fromCentre(0, -H / 2));
    addChild(bottomBand);

    auto topBorder = Sprite::createWithSpriteFrameName("chapter_frame_1.png");
    topBorder->setAnchorPoint({0.5f, 1});
    topBorder->setPosition(fromCentre(0, H / 2));
    addChild(topBorder);

    auto bottomBorder = Sprite::createWithSpriteFrameName("chapter_frame_1.png");
    bottomBorder->setAnchorPoint({0.5f, 0});
    bottomBorder->setPosition(fromCentre(0, -H / 2));
    bottomBorder->setFlippedY(true);
    addChild(bottomBorder);

    auto leftBorder = Sprite::createWithSpriteFrameName("chapter_frame_2.png");
    leftBorder->setAnchorPoint({1, 0.5f});
    leftBorder->setPosition(fromCentre(-W / 2, 0));
    leftBorder->setRotation(180);
    addChild(leftBorder);

    auto rightBorder = Sprite::createWithSpriteFrameName("chapter_frame_2.png");
    rightBorder->setAnchorPoint({1, 0.5f});
    rightBorder->setPosition(fromCentre(W / 2, 0));
    addChild(rightBorder);

    // Fills the space between the bands at the design height 640 (115 + 410 + 115).
    auto panel = ColorLayer::create({61, 34, 0, 255}, W - 2 * kPanelInset, kPanelHeight);
    panel->setPosition(fromCentre(-W / 2 + kPanelInset, -H / 2 + kBandHeight));
    addChild(panel);

    auto topLine = Sprite::createWithSpriteFrameName("chapter_line.png");
    topLine->setPosition(fromCentre(-1, H / 2 - kBandHeight));
    addChild(topLine);
    auto bottomLine = Sprite::createWithSpriteFrameName("chapter_line.png");
    bottomLine->setPosition(fromCentre(-1, -H / 2 + kBandHeight));
    bottomLine->setFlippedY(true);
    addChild(bottomLine);

    auto plate = Sprite::createWithSpriteFrameName("common_titleBg.png");
    plate->setPosition(fromCentre(40, 240));
    addChild(plate);
    auto title = BitmapLabel::create(title_, assets::kUiTitleFont);
    title->setPosition(fromCentre(0, 240));
    addChild(title);
    return true;
}
