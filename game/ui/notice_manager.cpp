// Sliding banner notices.
#include "game/ui/notice_manager.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/sprite.h"
#include "game/data/game_utils.h"
#include "game/ui/scene_manager.h"

using namespace engine;

void NoticeManager::showNotice(Vec2 position, NodePtr node, float delay) {
    if (!node) return;
    node->setPosition(kStartX, position.y);
    node->runAction(Sequence::create(
        {EaseIn::create(MoveTo::create(kSlideSeconds, position), kEaseRate), DelayTime::create(delay),
         EaseOut::create(MoveTo::create(kSlideSeconds, Vec2(kEndX, position.y)), kEaseRate),
         RemoveSelf::create()}));
    SceneManager::getInstance()->addToCurrentScene(std::move(node), Child_popup);
}

void NoticeManager::showNotice(Vec2 position, float delay, std::string backgroundImage, std::string fontFile,
                               std::string text, Vec2 textOffset) {
    auto plate = Sprite::create(backgroundImage);
    auto caption = BitmapLabel::create(text, fontFile);
    caption->setPosition(GameUtils::getInstance()->getNodeCenterPosition(plate.get()) + textOffset);
    plate->addChild(caption);
    showNotice(position - textOffset, plate, delay);
}
