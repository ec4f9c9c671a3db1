// A warrior card.
#include "game/screens/single_character.h"

#include <cstdio>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "game/data/notification_names.h"
#include "game/data/role_rule.h"
#include "game/record/user_data.h"
#include "game/rules/animation_utils.h"
#include "game/ui/button_utils.h"
#include "game/ui/event_manager.h"
#include "game/ui/message_box_facade.h"
#include "game/ui/notice_box_facade.h"
#include "game/ui/text_style.h"

using namespace engine;

namespace {
// Hidden behind the warrior.
constexpr int kBehind = -1;
constexpr Color3B kSilhouette{0, 0, 0};
constexpr Color3B kOwnColours{255, 255, 255};
}  // namespace

std::string SingleCharacter::getLightEffect(int roleId) {
    switch (roleId) {
        case 20001:
            return "createCharacter_lightEffect_red.png";
        case 20002:
            return "createCharacter_lightEffect_blue.png";
        case 20003:
            return "createCharacter_lightEffect_purple.png";
        case 20005:
            return "createCharacter_lightEffect_yellow.png";
        default:
            return {};
    }
}

std::string SingleCharacter::getFrameName(int roleId, FrameType type) {
    switch (type) {
        case FrameType_role:
            return RoleRule::getInstance()->getRoleFirstFrameNameByRoleId(
                roleId, static_cast<int>(RoleStatus::stand));
        case FrameType_roleName:
            return "createCharacter_roleName.png";
        case FrameType_lightEffect:
            return getLightEffect(roleId);
    }
    return {};
}

bool SingleCharacter::init() {
    setDisplayFrame(Sprite::frameOrPlaceholder(getFrameName(roleId_, FrameType_role)));
    setAnchorPoint(RoleRule::getInstance()->getRoleAnchorPoint(roleId_));
    return Sprite::init();
}

Vec2 SingleCharacter::fromAnchor(float x, float y) const {
    return getAnchorPointInPoints() + Vec2(x, y);
}

bool SingleCharacter::initContent() {
    RoleRule* roles = RoleRule::getInstance();
    const std::string light = getFrameName(roleId_, FrameType_lightEffect);
    if (!light.empty()) {
        light_ = Sprite::createWithSpriteFrameName(light);
        light_->setPosition(fromAnchor(0, 0));
        addChild(light_, kBehind);
    }

    // The tap node is this card's child, so the listener never outlives the card.
    EventManager::getInstance()->addEventListener(
        this, [this](Node* sender) { click(sender); }, true, Vec2(0.2f, 0.4f), Vec2(0, 100));

    flag_ = Sprite::createWithSpriteFrameName("createCharacter_selectedFlag.png");
    flag_->setPosition(fromAnchor(0, 150));
    flag_->setVisible(false);
    addChild(flag_, kBehind);

    plate_ = Sprite::createWithSpriteFrameName(getFrameName(roleId_, FrameType_roleName));
    // Above the warrior's head: below the feet it would stand on the enter button.
    plate_->setPosition(fromAnchor(0, kNamePlateHeight));
    plate_->setVisible(false);
    addChild(plate_);
    name_ = Label::create(roles->getRoleName(roleId_), "", 22);
    if (!name_) return false;
    TextStyle::lightText(*name_);
    Size plateSize = plate_->getContentSize();
    name_->setPosition(plateSize.width / 2, plateSize.height / 2);
    plate_->addChild(name_);

    tint(kSilhouette);

    const int cost = roles->getRoleCost(roleId_);
    if (roles->ownRole(roleId_) || cost == 0) return true;
    char title[32];
    std::snprintf(title, sizeof title, "%d元宝", cost);
    buyButton_ = ButtonUtils::getInstance()->createButton(
        "createCharacter_buyBtn_1.png", "createCharacter_buyBtn_2.png", "createCharacter_buyBtn_2.png",
        Size(114, 40), title, 22, {255, 255, 0});
    if (!buyButton_) return false;
    buyButton_->setPosition(fromAnchor(0, 225));
    buyButton_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { buy(); });
    addChild(buyButton_, kBehind);
    return true;
}

void SingleCharacter::tint(Color3B colour) {
    setColor(colour);
    if (light_) light_->setColor(colour);
}

void SingleCharacter::click(Node* sender) {
    (void)sender;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    NotificationCenter::getInstance()->post(notification::kUnselectAllSingleCharacter);
    setSelect(true);
    UserData::getInstance()->setCurrentRoleId(roleId_);
}

void SingleCharacter::setSelect(bool selected) {
    selected_ = selected;
    flag_->setVisible(selected);
    plate_->setVisible(selected);
    if (selected) {
        tint(kOwnColours);
        stopAllActions();
        auto skill = AnimationUtils::getInstance()->getModelAnimate(roleId_, RoleStatus::skill, kFrameDelay);
        runAction(Sequence::create({skill, CallFunc::create([this] { skillComplete(); })}));
        return;
    }
    tint(kSilhouette);
    stopAllActions();
    setDisplayFrame(Sprite::frameOrPlaceholder(getFrameName(roleId_, FrameType_role)));
}

void SingleCharacter::skillComplete() {
    stopAllActions();
    runAction(RepeatForever::create(
        AnimationUtils::getInstance()->getModelAnimate(roleId_, RoleStatus::stand, kFrameDelay)));
}

void SingleCharacter::buy() {
    RoleRule* roles = RoleRule::getInstance();
    if (roles->ownRole(roleId_)) return;
    char question[256];
    std::snprintf(question, sizeof question, "是否花费%d元宝购买%s", roles->getRoleCost(roleId_),
                  roles->getRoleName(roleId_).c_str());
    MessageBoxFacade::getInstance()->showMessageBox(question, this, &SingleCharacter::buyHandler, "确定",
                                                    "取消", nullptr);
}

void SingleCharacter::buyHandler() {
    const int cost = RoleRule::getInstance()->getRoleCost(roleId_);
    UserData* user = UserData::getInstance();
    if (user->getCurrentMoney() < cost) {
        NoticeBoxFacade::getInstance()->showNoticeBox("元宝不足", nullptr, "确定");
        return;
    }
    user->costCurrentMoney(cost, GoldFlow::purchases);
    user->addRole(roleId_);
    NotificationCenter::getInstance()->post(notification::kUpdateMoney);
    if (buyButton_) {
        buyButton_->removeFromParent();
        buyButton_.reset();
    }
}
