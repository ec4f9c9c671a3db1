// The new-battlefield pop-up.
#include "game/fight/new_chapter_open.h"

#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"

using namespace engine;

// Builds a pop-up centred in the window whose plate, carrying the scene's mini map and a caption,
// starts shifted to the left inside a scroll view and slides to rest. initContent lays everything
// out and starts the slide; onEnter then arms a one-shot timer that takes the node off its parent.
bool NewChapterOpen::initContent() {
    setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kNewChapterSheet.plist);

    auto bg = Sprite::createWithSpriteFrameName("newChapter_bg.png");
    const Size size = bg->getContentSize();
    auto map = Sprite::create(assets::miniMap(sceneId_));
    map->setPosition(size.width / 2, size.height / 2);
    bg->addChild(map);
    auto edge = Sprite::createWithSpriteFrameName("newChapter_other.png");
    edge->setPosition(size.width, size.height / 2);
    bg->addChild(edge);
    auto caption = BitmapLabel::create(kCaption, assets::kUiFont);
    caption->setPosition(size.width / 2, size.height);
    bg->addChild(caption);

    view_ = ScrollView::create(kViewSize, bg);
    view_->setTouchEnabled(false);
    view_->setPosition(-kViewSize.width / 2 + 40, -kViewSize.height / 2);
    // The start lies 425 units left of the resting offset, which gives the animated call below its
    // distance: x runs from -425 to 0 in 0.2 s while y stays at 20.
    view_->setContentOffset({-425, 20});
    addChild(view_);

    auto frontEdge = Sprite::createWithSpriteFrameName("newChapter_other.png");
    frontEdge->setPosition(-225, 2);
    addChild(frontEdge);

    view_->setContentOffsetInDuration({0, 20}, 0.2f);
    return true;
}

void NewChapterOpen::onEnter() {
    Node::onEnter();
    scheduleOnce("remove", 2.0f, [this](float) { removeFromParent(); });
}
