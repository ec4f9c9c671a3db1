// The big-win pop-up.
#include "game/fight/gain_gold.h"

#include <string>

#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/rules/animate_manager.h"

using namespace engine;

// Builds the amount's picture as one sprite tree and hands it to the shared scale animation on
// entry. Title, plate, ingots and number are children of the background, so they are placed from
// its lower left corner, while the node itself is moved to the window centre. The number is
// written once from the constructor's gold and does not follow later changes.
bool GainGold::initContent() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kGainGoldSheet.plist);
    auto bg = Sprite::createWithSpriteFrameName("gainGold_bg.png");
    addChild(bg);
    const Size size = bg->getContentSize();

    auto title = Sprite::createWithSpriteFrameName("gainGold_title.png");
    title->setPosition(size.width / 2, size.height - 30);
    bg->addChild(title);
    auto plate = Sprite::createWithSpriteFrameName("gainGold_label.png");
    plate->setPosition(size.width / 2, size.height / 2 + 40);
    bg->addChild(plate);
    auto ingots = Sprite::createWithSpriteFrameName("gainGold_gold.png");
    ingots->setPosition(size.width / 2, ingots->getContentSize().height / 2 + 50);
    bg->addChild(ingots);

    auto amount = BitmapLabel::create(std::to_string(gold_), assets::kGoldFont);
    // Copying the plate's position works because both are children of the background and share its
    // coordinates.
    amount->setPosition(plate->getPosition());
    bg->addChild(amount);
    return true;
}

void GainGold::onEnter() {
    Node::onEnter();
    setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    AnimateManager::getInstance()->showScaleAnimate(this);
}
