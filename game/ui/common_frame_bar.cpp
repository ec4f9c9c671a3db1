// The gauge plate under the title and gold bars.
#include "game/ui/common_frame_bar.h"

#include <algorithm>

#include "engine/resources/sprite_frame_cache.h"
#include "game/data/asset_manifest.h"

using namespace engine;

bool CommonFrameBar::initContent() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    frame_ = Sprite::createWithSpriteFrameName("common_frame_1.png");
    frame_->setAnchorPoint({0, 0.5f});
    addChild(frame_);
    Size fs = frame_->getContentSize();

    bar_ = ProgressBar::create(Sprite::createWithSpriteFrameName("common_frameBar_1.png"));
    if (!bar_) return false;
    bar_->setMidpoint({0, 0});
    bar_->setBarChangeRate({1, 0});
    bar_->setPosition(fs.width / 2, fs.height / 2);
    frame_->addChild(bar_);

    auto ink = Sprite::createWithSpriteFrameName("common_ink.png");
    ink->setPosition(iconPosition());
    frame_->addChild(ink);
    return true;
}

float CommonFrameBar::fillPercentage(float value, float full) {
    if (full <= 0) return 100;
    return std::clamp(value / full * 100, 0.0f, 100.0f);
}

Vec2 CommonFrameBar::textPosition() const {
    Size fs = frame_->getContentSize();
    return Vec2(fs.width / 2, fs.height / 2 - 8);
}

Vec2 CommonFrameBar::iconPosition() const {
    return Vec2(10, frame_->getContentSize().height / 2);
}
