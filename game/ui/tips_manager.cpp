// The one-at-a-time tip bubble.
#include "game/ui/tips_manager.h"

#include "engine/core/director.h"
#include "game/rules/animate_manager.h"
#include "game/ui/scene_manager.h"

using namespace engine;

namespace {
const char* const kHideTimer = "hideHandler";
}

void TipsManager::showTips(const char* text, Vec2 point) {
    if (isShowing_) return;
    isShowing_ = true;
    tips_ = createTips(text);
    if (tips_) {
        SceneManager::getInstance()->addToCurrentScene(tips_, Child_tips);
        tips_->setPosition(getTipsPosition(point));
        AnimateManager::getInstance()->showAnimate(tips_.get());
    }
    Director::getInstance()->getScheduler()->schedule(this, kHideTimer, kShowSeconds,
                                                      [this](float) { hideHandler(); });
}

std::shared_ptr<CommonTips> TipsManager::createTips(const char* text) {
    return CommonTips::create(text ? text : "");
}

void TipsManager::hideHandler() {
    Director::getInstance()->getScheduler()->unscheduleAll(this);
    isShowing_ = false;
    // A bubble whose scene has been replaced is off the stage; it is only let go.
    if (tips_ && tips_->isRunning()) AnimateManager::getInstance()->hideAnimate(tips_.get());
    tips_.reset();
}

Vec2 TipsManager::getTipsPosition(Vec2 point) const {
    Size win = Director::getInstance()->getWinSize();
    Size s = tips_ ? tips_->getContentSize() : Size();
    float w = s.width, h = s.height;
    int y = static_cast<int>(point.y + h / 2 + kGap);
    if (static_cast<float>(y) + h / 2 > win.height) y = static_cast<int>(point.y - h / 2 - kGap);
    int x = static_cast<int>(point.x);
    if (static_cast<float>(x) - w / 2 < 0) x = static_cast<int>(w / 2);
    if (static_cast<float>(x) + w / 2 > win.width) x = static_cast<int>(win.width - w / 2);
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}
