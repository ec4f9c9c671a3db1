// The tutorial's state, registered points and overlays.
#include "game/guide/guide_manager.h"

#include <algorithm>

#include "engine/core/action_composite.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/sprite_frame_cache.h"
#include "game/data/asset_manifest.h"
#include "game/fight/fight_screens.h"
#include "game/record/user_data.h"
#include "game/rules/animation_utils.h"
#include "game/rules/fight_manager.h"
#include "game/rules/npc_manager.h"
#include "game/ui/button_utils.h"
#include "game/ui/child_z_order.h"
#include "game/ui/scene_manager.h"

using namespace engine;

bool GuideManager::init() {
    guiding_ = false;
    step_ = GuideStep_begin;
    tips_.reset();
    finger_.reset();
    exitBtn_.reset();
    effect_.reset();
    TutorialState::install(this);
    FightGuide::install(this);
    return true;
}

GuideManager::~GuideManager() {
    TutorialState::uninstall(this);
    FightGuide::uninstall(this);
}

void GuideManager::setIsGuiding(bool guiding) {
    if (guiding != guiding_) ENGINE_LOG("新手引导%s", guiding ? "开始" : "结束");
    guiding_ = guiding;
    if (guiding) {
        // A restart from the settings panel begins afresh: the overlays of the step it left go.
        step_ = GuideStep_begin;
        hideGuideFinger();
        hideGuideTips();
        hideEffect();
        if (FightManager::getInstance()->getIsFighting()) addExitBtn();
        return;
    }
    tips_.reset();
    finger_.reset();
    effect_.reset();
    // The settings panel the script opened must not stay over the real fight that goes on.
    if (FightManager::getInstance()->getIsFighting()) FightScreens::installed().closeGameSet();
    if (exitBtn_) {
        exitBtn_->removeFromParent();
        exitBtn_.reset();
    }
}

void GuideManager::goToNext() {
    step_ = static_cast<GuideStep>(step_ + 1);
    ENGINE_LOG("新手引导步骤:%d", static_cast<int>(step_));
    hideGuideFinger();
    hideGuideTips();
    showCurrentGuideFinger();
    showCurrentGuideTips();
    if (step_ == GuideStep_gold) NPCManager::getInstance()->allNpcStopComplete();
}

void GuideManager::registerPosition(GuideStep step, Vec2 point) {
    positions_[step] = point;
}

Vec2 GuideManager::getStepPosition(GuideStep step) const {
    auto it = positions_.find(step);
    return it == positions_.end() ? Vec2() : it->second;
}

std::string GuideManager::getTipsContent(GuideStep step) {
    switch (step) {
        case GuideStep_move:
            return "通过摇杆控制角色，使角色移动到指定位置并面对敌人";
        case GuideStep_strike:
            return "点击攻击按钮攻击敌人";
        case GuideStep_gold:
            return "攻击会消耗元宝，成功击杀士兵可以得到元宝";
        case GuideStep_skillSoldier:
            return "这是技能兵，击杀能触发特殊技能和得到怒气哦！";
        case GuideStep_skillRelease:
            return "怒气存满的时候，点击这里就可以释放技能啦！";
        case GuideStep_onlineReward:
            return "每隔一段时间久可以领取定额金币。";
        case GuideStep_settingsBar:
            return "若想随时查看帮助，可以点击这里。";
        case GuideStep_settings:
            return "这里有各种帮助信息。";
        case GuideStep_helpButton:
            return "点击这里。";
        default:
            return "";
    }
}

Vec2 GuideManager::getTipsPosition(GuideStep step, Size bubble) const {
    const Vec2 point = getStepPosition(step);
    const Size win = Director::getInstance()->getWinSize();
    // Beside the point, and above it in the lower half of the window or below it in the upper half, so the
    // bubble leaves the widget it explains and the HUD's edge rows in sight and stays inside the window.
    const float dy = bubble.height / 2 + kTipsGap;
    const Vec2 offset(bubble.width / 2 + 90, point.y < win.height / 2 ? dy : -dy);
    const Vec2 right = point + offset;
    Vec2 at = right.x + bubble.width / 2 > win.width ? Vec2(point.x - offset.x, right.y) : right;
    at.y = std::clamp(at.y, bubble.height / 2, win.height - bubble.height / 2);
    return at;
}

void GuideManager::attach(const NodePtr& node, int layer) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || node->getParent() == scene) return;
    // A node left on a scene that is no longer shown moves to the one that is.
    if (node->getParent()) node->removeFromParent(false);
    SceneManager::getInstance()->addToCurrentScene(node, layer);
}

void GuideManager::showGuideTips(GuideStep step) {
    const std::string text = getTipsContent(step);
    if (text.empty()) return;
    if (!tips_) tips_ = CommonTips::create("");
    if (!tips_) return;
    tips_->setString(text);
    tips_->setVisible(true);
    tips_->setPosition(getTipsPosition(step, tips_->getContentSize()));
    attach(tips_, Child_guide);
}

void GuideManager::hideGuideTips() {
    if (tips_) tips_->setVisible(false);
}

void GuideManager::showGuideFinger(GuideStep step) {
    const Vec2 point = getStepPosition(step);
    if (point.x == 0 && point.y == 0) return;
    if (!finger_) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kGuideSheet.plist);
        finger_ = Sprite::createWithSpriteFrameName("guide_finger.png");
        if (!finger_) return;
    }
    // The fingertip sits at the anchor, so it touches the point. Near the right edge, where the skill and
    // attack buttons stand side by side, the hand is mirrored to hang down to the left, so a finger on the
    // skill button leaves the attack button in sight.
    const bool mirrored = point.x > Director::getInstance()->getWinSize().width * kMirrorFingerFrom;
    finger_->setFlippedX(mirrored);
    finger_->setAnchorPoint({mirrored ? 1 - kFingerTip.x : kFingerTip.x, kFingerTip.y});
    // A hand that would hang past the window's bottom edge points down at the point from above instead.
    const bool upturned = point.y < finger_->getContentSize().height * kFingerTip.y;
    finger_->setScaleY(upturned ? -1 : 1);
    finger_->setPosition(point);
    finger_->setVisible(true);
    attach(finger_, Child_guide);
    hideEffect();
    if (step == GuideStep_move) showStepEffect_10002();
}

void GuideManager::hideGuideFinger() {
    if (finger_) finger_->setVisible(false);
}

void GuideManager::showStepEffect_10002() {
    if (!effect_) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kGuideEffectSheet.plist);
        effect_ = Sprite::createWithSpriteFrameName("guide_effect_0000.png");
        if (!effect_) return;
        effect_->runAction(
            RepeatForever::create(Animate::create(AnimationUtils::getInstance()->getCommonAnimation(
                assets::kGuideEffectSheet.plist, "guide_effect", 0.1f))));
        // The rings' centre, not the frame's foot, stands on the spot that ends the step.
        effect_->setAnchorPoint({0.5f, kEffectRingHeight});
        effect_->setPosition(Director::getInstance()->getWinSize().width / 2 - kEffectOffsetX, kEffectY);
    }
    attach(effect_, Child_guide);
    effect_->setVisible(true);
}

void GuideManager::hideEffect() {
    if (effect_) effect_->setVisible(false);
}

void GuideManager::addExitBtn() {
    if (!exitBtn_) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kCommonSheet.plist);
        exitBtn_ = ButtonUtils::getInstance()->createButton("common_redBtn_1.png", Size(140, 50), "退出引导",
                                                            22, {255, 255, 255});
        if (!exitBtn_) return;
        exitBtn_->addHandler(ControlEvent::TouchUpInside,
                             [](Control*, ControlEvent) { GuideManager::getInstance()->exitGuide(); });
        exitBtn_->setPosition(Director::getInstance()->getWinSize().width - 200, 600);
    }
    attach(exitBtn_, Child_panel);
}

void GuideManager::exitGuide() {
    for (const NodePtr& node : {NodePtr(effect_), NodePtr(finger_), NodePtr(tips_)}) {
        if (node) node->removeFromParent();
    }
    setIsGuiding(false);
    FightManager::getInstance()->endGuide();
    NPCManager::getInstance()->setStop(false);
}
