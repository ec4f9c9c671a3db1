// The lottery's result notice.
#include "game/fight/boss_lottery_notice.h"

#include <cstdio>

#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/rules/animate_manager.h"
#include "game/ui/text_style.h"

using namespace engine;

// Builds the result panel from the gain-gold sheet and puts the drawn multiple into its text, so a
// multiple of 3 reads as a threefold reward. The content is complete before the node goes on
// stage; onEnter then moves the whole node and hands it to AnimateManager.
bool BossLotteryNotice::initContent() {
    // The sheet must be in the frame cache before the background and title are looked up by frame
    // name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kGainGoldSheet.plist);
    auto bg = Sprite::createWithSpriteFrameName("gainGold_bg.png");
    addChild(bg);
    const Size size = bg->getContentSize();
    auto title = Sprite::createWithSpriteFrameName("gainGold_title.png");
    title->setPosition(size.width / 2, size.height - 30);
    bg->addChild(title);

    char text[96];
    std::snprintf(text, sizeof text, "恭喜获得击杀将领%d倍奖励", multiple_);
    label_ = Label::create(text, "", 24, Size(size.width - 40, 200), TextHAlignment::Center,
                           TextVAlignment::Center);
    label_->setColor(TextStyle::kReadyGreen);
    TextStyle::lightText(*label_);
    // The label is a child of the background, so its place is measured from the panel's size.
    label_->setPosition(size.width / 2, size.height / 2 + 30);
    bg->addChild(label_);
    return true;
}

void BossLotteryNotice::onEnter() {
    Node::onEnter();
    setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    AnimateManager::getInstance()->showScaleAnimate(this);
}
