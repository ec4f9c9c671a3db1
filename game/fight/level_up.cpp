// The title level-up pop-up.
#include "game/fight/level_up.h"

#include <cstdio>
#include <string>

#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/data/notification_names.h"
#include "game/data/scene_rule.h"
#include "game/data/title_rule.h"
#include "game/fight/new_chapter_open_manager.h"
#include "game/record/user_data.h"
#include "game/rules/animate_manager.h"

using namespace engine;

namespace {
// Dark ink on the pop-up's parchment.
constexpr Color3B kInk{60, 36, 20};
}  // namespace

// Building the pop-up is also what pays: each run credits the reward for level_ again, so create
// one pop-up per level gained.
bool LevelUp::initContent() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(assets::kLevelUpSheet.plist);
    frames->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    auto bg = Sprite::createWithSpriteFrameName("levelUp_bg.png");
    addChild(bg);
    auto title = Sprite::createWithSpriteFrameName("levelUp_title.png");
    // The title is a child of the plate and is placed in the plate's coordinates, 130 under its
    // top edge; the coin and the labels are children of this layer and count from its origin.
    title->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height - 130);
    bg->addChild(title);

    reward_ = TitleRule::getInstance()->getTitleUpgradeReward(level_);
    UserData::getInstance()->addCurrentMoney(reward_, GoldFlow::titleReward);
    // Posted after the gold is credited, so a listener that reads the balance sees the new sum.
    NotificationCenter::getInstance()->post(notification::kUpdateMoney);

    auto coin = Sprite::createWithSpriteFrameName("common_money_10.png");
    coin->setPosition(-30, -30);
    addChild(coin);
    auto amount = BitmapLabel::create(std::to_string(reward_), assets::kGoldFont);
    amount->setAnchorPoint({0, 0.5f});
    amount->setPosition(30, -30);
    addChild(amount);
    // The number alone does not say it is gold, nor what was won: the unit follows it, and the new title
    // stands under it.
    auto unit = Label::create(kGoldUnit, "", 26);
    unit->setColor(kInk);
    unit->setAnchorPoint({0, 0.5f});
    // The number is anchored at its left edge, so the unit's place follows from its width: a
    // number 90 wide puts the unit at 30 + 90 + 8 = 128.
    unit->setPosition(30 + amount->getContentSize().width + 8, -30);
    addChild(unit);

    char line[128];
    // snprintf stops at the buffer's 128 bytes, terminator included, so a longer title is cut off
    // rather than written past the end.
    std::snprintf(line, sizeof line, kTitleLineFormat,
                  TitleRule::getInstance()->getTitleNameByLevel(level_).c_str(), level_);
    titleLine_ = Label::create(line, "", 30);
    titleLine_->setColor(kInk);
    titleLine_->setPosition(0, -100);
    addChild(titleLine_);
    return true;
}

void LevelUp::onEnter() {
    Layer::onEnter();
    setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    AnimateManager::getInstance()->showScaleAnimate(this);
}

// The level is read from the player record, not from level_, so the battlefield announced is the
// one for the title held when the pop-up leaves.
void LevelUp::onExit() {
    Layer::onExit();
    const int level = UserData::getInstance()->getTitleLevel();
    SceneRule* scenes = SceneRule::getInstance();
    for (int id : scenes->getAllSceneId()) {
        if (scenes->getSceneNeedLevel(id) == level) {
            // The first match in the order of getAllSceneId ends the search, so at most one
            // battlefield is announced; without a match nothing opens.
            NewChapterOpenManager::getInstance()->showNewChapterOpen(id);
            return;
        }
    }
}
