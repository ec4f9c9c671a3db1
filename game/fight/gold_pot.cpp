// The treasure-bowl payout pop-up.
#include "game/fight/gold_pot.h"

#include "engine/core/notification_center.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "game/fight/money_layer_manager.h"
#include "game/record/user_data.h"
#include "game/rules/animate_manager.h"

using namespace engine;

bool GoldPot::initContent() {
    // Read before the soldier manager counts the finished group, so the bowl level of the fall decides.
    winnings_ = SystemConfigRule::getInstance()->getCurrentTreasureBowlWinnings();
    addChild(Sprite::create(assets::kGoldPotImage));

    UserData* user = UserData::getInstance();
    // The record is changed before either notification goes out, because FightUI's observers read
    // the gold and the bowl back from it. All this happens on creation, so the payout is made even
    // before the pop-up is on the stage.
    user->setPotGold(0);
    user->addCurrentMoney(winnings_, GoldFlow::bowl);
    NotificationCenter::getInstance()->post(notification::kUpdateMoney);
    NotificationCenter::getInstance()->post(notification::kUpdatePot);
    return true;
}

void GoldPot::onEnter() {
    Node::onEnter();
    setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    AnimateManager::getInstance()->showScaleAnimate(this);
    // Uses the amount stored at creation, so the coin matches what was paid even if the bowl level
    // has changed since. It adds no gold to the record here.
    MoneyLayerManager::getInstance()->createMoney(winnings_, {0, 0});
}
