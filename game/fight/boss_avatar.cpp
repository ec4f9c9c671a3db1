// A general's portrait and countdown.
#include "game/fight/boss_avatar.h"

#include <cstdio>

#include "engine/resources/texture_cache.h"
#include "game/data/asset_manifest.h"
#include "game/data/string_utils.h"
#include "game/fight/boss_lottery_facade.h"
#include "game/rules/fight_manager.h"
#include "game/ui/event_manager.h"
#include "game/ui/text_style.h"
#include "game/ui/tips_manager.h"

using namespace engine;

namespace {
const char* const kCountdownTimer = "updateTime";
}

std::shared_ptr<BossAvatar> BossAvatar::create(int modelId) {
    return make<BossAvatar>(modelId);
}

// The sprite starts without a frame; initContent gives it its first picture.
BossAvatar::BossAvatar(int modelId) : Sprite(nullptr), modelId_(modelId) {}

std::string BossAvatar::picturePath(bool colour) const {
    return assets::bossAvatar(modelId_, colour);
}

// Swaps only the displayed frame, so the ring, mark and label on top stay as they are. colour_ is
// set here so that isColour matches the picture shown.
void BossAvatar::setPicture(bool colour) {
    colour_ = colour;
    setDisplayFrame(SpriteFrame::fromTexture(TextureCache::getInstance()->addImage(picturePath(colour))));
}

bool BossAvatar::initContent() {
    // The picture comes first because the content size read next depends on it, and all the
    // children are placed from that size.
    setPicture(true);
    const Size size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);

    ring_ = Sprite::create(assets::kBossAvatarRingImage);
    ring_->setPosition(centre);
    addChild(ring_);
    killMark_ = BitmapLabel::create("斩", assets::kKillFont);
    killMark_->setPosition(centre);
    addChild(killMark_);
    countdown_ = Label::create("", "", 30);
    countdown_->setPosition(size.width / 2, 30);
    countdown_->setColor(TextStyle::kWarningRed);
    TextStyle::lightText(*countdown_);
    countdown_->setVisible(false);
    addChild(countdown_);
    remaining_ = kCountdownSeconds;
    // Touchable while on stage: the tap node registers when the avatar enters.
    EventManager::getInstance()->addEventListener(this, [this](Node*) { showTips(); }, true, {1, 1}, {0, 0});
    return true;
}

void BossAvatar::setStatus(BossStatus status) {
    if (status == Boss_normal) {
        remaining_ = kCountdownSeconds;
        // The timer first fires after a second, so updateTime is also called directly: it shows
        // 300 seconds at once and leaves 299 for the first tick. The general enters on the tick
        // that finds 0, a full 300 seconds after the start.
        schedule(kCountdownTimer, 1.0f, [this](float) { updateTime(); });
        updateTime();
        setPicture(true);
        killMark_->setVisible(false);
        countdown_->setVisible(true);
        return;
    }
    unscheduleAllTimers();
    setPicture(false);
    // Every status other than Boss_normal and Boss_escaped gets the kill mark, so a new status
    // added to the enum would show it too.
    killMark_->setVisible(status != Boss_escaped);
    countdown_->setVisible(false);
}

void BossAvatar::updateTime() {
    if (remaining_ < 1) {
        // The timer is stopped before the general is created, so this branch does not run again a
        // second later.
        unscheduleAllTimers();
        updateMultiple();
        FightManager::getInstance()->createBoss();
    } else {
        // 11 seconds left is still red, 10 is the first green.
        countdown_->setColor(remaining_ > kGreenSeconds ? TextStyle::kWarningRed : TextStyle::kReadyGreen);
        // The formatter is given milliseconds, hence the factor of 1000.
        countdown_->setString(StringUtils::dountDownToString(static_cast<int64_t>(remaining_) * 1000));
    }
    remaining_ -= 1;
}

void BossAvatar::updateMultiple() {
    char text[16];
    std::snprintf(text, sizeof text, "x%d", BossLotteryFacade::getInstance()->getBossMultiple());
    // The label is shared with the countdown, which leaves it red or green and which setStatus may
    // have hidden, so both colour and visibility are set again.
    countdown_->setColor(colors::yellow);
    countdown_->setString(text);
    countdown_->setVisible(true);
}

void BossAvatar::showTips() {
    // The position is in the parent's space, so the parent converts it for the tip; without a
    // parent it is used as it stands.
    const Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    TipsManager::getInstance()->showTips(kTip, world);
}
