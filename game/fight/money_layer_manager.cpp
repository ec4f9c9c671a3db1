// Coin flights, reward coins and loss labels.
#include "game/fight/money_layer_manager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/data/notification_names.h"
#include "game/fight/money_layer.h"
#include "game/platform/sound_manager.h"
#include "game/ui/scene_manager.h"

using namespace engine;

namespace {

// The sign is written separately, so callers pass a loss as a positive amount: '-' and 5 give
// "-5", while '-' and -5 would give "--5". 24 bytes hold the sign, the longest int and the
// terminator.
std::string signedAmount(char sign, int amount) {
    char text[24];
    std::snprintf(text, sizeof text, "%c%d", sign, amount);
    return text;
}

// The coin's way: rise for t seconds, fly to the counter over d seconds, chime, go.
std::shared_ptr<Sequence> coinFlight(float t, float d) {
    // MoveTo takes a place in the parent's coordinates, so the coin's parent must have its origin
    // at the window centre, from which kCounter is measured. d serves twice, as the flight's
    // duration and as its easing rate. RemoveSelf stays last, or the chime after it would be lost.
    return Sequence::create({EaseOut::create(MoveBy::create(t, {0, t * 100}), 1.5f),
                             EaseIn::create(MoveTo::create(d, MoneyLayerManager::kCounter), d),
                             CallFunc::create([] { SoundManager::getInstance()->playGainMoney(); }),
                             RemoveSelf::create()});
}

// The "+n" label's rise over 1.5 t seconds, then `then`, while it fades out over 1.2 s.
std::shared_ptr<Spawn> labelRise(float t, FiniteActionPtr then, float limit = MoneyLayerManager::kNoCeiling) {
    // The full rise is 225 t, cut to limit; a negative limit becomes 0, so a label already above
    // its ceiling stays put instead of sinking. For t = 0.6 that is 135 units in 0.9 s, or 40
    // units with a limit of 40. `then` runs at the end of the rise, here before the 1.2 s fade is
    // over.
    const float rise = std::max(0.0f, std::min(t * 150 * 1.5f, limit));
    return Spawn::create(
        {Sequence::create({MoveBy::create(t * 1.5f, {0, rise}), std::move(then)}), FadeOut::create(1.2f)});
}
}  // namespace

// The sheet is requested on each call so that the frame name can be used at once. Amounts outside
// 1 to 80, zero and negative ones included, get the last picture.
std::string MoneyLayerManager::getImage(int amount) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    if (amount >= 1 && amount <= 5) return "common_money_1.png";
    if (amount >= 6 && amount <= 10) return "common_money_2.png";
    if (amount >= 11 && amount <= 50) return "common_money_3.png";
    if (amount >= 51 && amount <= 80) return "common_money_4.png";
    return "common_money_5.png";
}

// The brackets are those of getImage; change both together so that picture and speed keep
// matching.
float MoneyLayerManager::getFlyTime(int amount) {
    if (amount >= 1 && amount <= 5) return 0.6f;
    if (amount >= 6 && amount <= 10) return 0.8f;
    if (amount >= 11 && amount <= 50) return 1.0f;
    if (amount >= 51 && amount <= 80) return 1.1f;
    return 1.2f;
}

// The manager holds the layer and the batch only weakly; the scene owns them. If either is gone a
// new pair is built, so callers should fetch the batch for each use and not keep the pointer.
SpriteBatch* MoneyLayerManager::batch() {
    auto layer = layer_.lock();
    auto batch = batch_.lock();
    if (layer && batch) return batch.get();
    layer = MoneyLayer::create();
    layer->setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    batch = SpriteBatch::create(assets::kCommonSheet.texture);
    layer->addChild(batch);
    // The layer has to join the scene before this method returns: the local shared pointers end
    // here and the members alone would not keep it alive.
    SceneManager::getInstance()->addToCurrentScene(layer, Child_money);
    layer_ = layer;
    batch_ = batch;
    return batch.get();
}

// Dropping both references makes the next batch() build a new pair even if something still holds
// the old layer.
void MoneyLayerManager::removeLayer() {
    layer_.reset();
    batch_.reset();
}

void MoneyLayerManager::showMoney(Vec2 point, int amount) {
    if (amount < 1) return;
    SpriteBatch* coins = batch();
    const float t = getFlyTime(amount);
    const Vec2 start = point + Vec2(0, 70);

    auto coin = Sprite::createWithSpriteFrameName(getImage(amount));
    coin->setAnchorPoint({0, 0.5f});
    coin->setPosition(start);
    coins->addChild(coin);
    // The flight lasts one second per 1000 units, measured from the start point to
    // kFallenFlightEnd although the coin flies to kCounter. A soldier at (50, 50) gives a start of
    // (50, 120), a distance of 500 and a flight of 0.5 s.
    coin->runAction(coinFlight(t, start.distance(kFallenFlightEnd) / 1000));

    auto label = BitmapLabel::create(signedAmount('+', amount), assets::kGoldFont);
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(start);
    // The label goes on the layer beside the batch, because the batch draws from the common
    // sheet's texture and the label has its own font. Its right edge meets the coin's left edge at
    // start.
    coins->getParent()->addChild(label);
    label->runAction(labelRise(t, RemoveSelf::create()));
}

// Unlike showMoney this has no lower limit on the amount, and each call gets a container of its
// own on the pop-up layer, so rewards do not share or disturb the coin layer.
void MoneyLayerManager::createMoney(int amount, Vec2 point, float ceiling) {
    auto container = Node::create();
    container->setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    const float t = getFlyTime(amount);
    const Vec2 start = point + Vec2(0, -30);

    auto coin = Sprite::createWithSpriteFrameName(getImage(amount));
    coin->setAnchorPoint({0, 0.5f});
    coin->setPosition(start);
    container->addChild(coin);
    coin->runAction(coinFlight(t, start.distance(kCounter) / 1000));

    auto label = BitmapLabel::create(signedAmount('+', amount), assets::kGoldFont);
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(start);
    container->addChild(label);
    // The label's end takes the whole container, coin included, wherever the coin is by then.
    Node* box = container.get();
    // The room between the label's top edge at the start and the ceiling: ceiling 200, start.y 100
    // and a height of 40 leave 80. Without a ceiling it is infinite and the full rise applies.
    const float headroom = ceiling - (start.y + label->getContentSize().height / 2);
    // The callback captures a plain pointer: a shared one, held by an action of the container's
    // own child, would keep the container alive in a cycle.
    label->runAction(labelRise(t, CallFunc::create([box] { box->removeFromParent(); }), headroom));

    SceneManager::getInstance()->addToCurrentScene(container, Child_popup);
}

void MoneyLayerManager::showLossAt(Vec2 point, int amount) {
    if (amount < 1) return;
    auto container = Node::create();
    container->setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    const Vec2 start = point + kLossOverWarrior;

    // The coin jumps off the warrior's shoulder and drops out of sight behind it.
    auto coin = Sprite::createWithSpriteFrameName(getImage(amount));
    coin->setPosition(start + Vec2(0, -40));
    container->addChild(coin);
    // The two moves add up to 80 right and 110 down in 0.9 s; the fade starts at 0.5 s and ends
    // with the fall.
    coin->runAction(Spawn::create({Sequence::create({EaseOut::create(MoveBy::create(0.3f, {40, 50}), 2),
                                                     EaseIn::create(MoveBy::create(0.6f, {40, -160}), 2)}),
                                   Sequence::create({DelayTime::create(0.5f), FadeOut::create(0.4f)})}));

    auto label = BitmapLabel::create(signedAmount('-', amount), assets::kGoldFont);
    label->setPosition(start);
    label->setColor(colors::red);
    label->setScale(kLossLabelScale);
    container->addChild(label);
    label->runAction(Spawn::create({EaseOut::create(MoveBy::create(1.2f, {0, 80}), 1.5f),
                                    Sequence::create({DelayTime::create(0.6f), FadeOut::create(0.6f)})}));
    // 1.25 s outlasts the longest child action, the label's 1.2 s; lengthen this delay if those
    // grow, or they are cut short.
    container->runAction(Sequence::create({DelayTime::create(1.25f), RemoveSelf::create()}));
    SceneManager::getInstance()->addToCurrentScene(container, Child_popup);
}

void MoneyLayerManager::createReduceMoney(int amount) {
    auto container = Node::create();
    container->setPosition(GameUtils::getInstance()->getWindowsCenterPosition());

    auto coin = Sprite::createWithSpriteFrameName(getImage(amount));
    coin->setAnchorPoint({0, 0.5f});
    coin->setPosition(kLossPlace);
    container->addChild(coin);

    auto label = BitmapLabel::create(signedAmount('-', amount), assets::kGoldFont);
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(kLossPlace);
    label->setColor(colors::red);
    label->setScale(kLossLabelScale);
    container->addChild(label);
    label->runAction(FadeOut::create(1.2f));

    // The container moves, so coin and label rise together while only the label fades.
    container->runAction(
        Sequence::create({EaseOut::create(MoveBy::create(1.2f, {0, 100}), 1.5f), RemoveSelf::create()}));
    SceneManager::getInstance()->addToCurrentScene(container, Child_popup);
    // Sent as the label appears, not when its animation ends.
    NotificationCenter::getInstance()->post(notification::kLoseMoney);
}
