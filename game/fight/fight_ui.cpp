// The fight's heads-up display.
#include "game/fight/fight_ui.h"
#include "game/data/game_utils.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/action_composite.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "game/data/asset_manifest.h"
#include "game/data/guide_step.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "game/data/title_rule.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/fight/level_up_facade.h"
#include "game/record/user_data.h"
#include "game/rules/fight_guide.h"
#include "game/ui/event_manager.h"
#include "game/ui/tips_manager.h"

using namespace engine;

namespace {
FightGuide& guide() {
    return FightGuide::installed();
}

// A bar-type gauge over a sprite frame, growing from the left (rate (1, 0)) or from the bottom (rate (0, 1)).
ProgressBarPtr gauge(const char* frame, Vec2 rate) {
    auto bar = ProgressBar::create(Sprite::createWithSpriteFrameName(frame));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate(rate);
    return bar;
}

// Gold above kFullGold is clamped, so the gauge stops at full however rich the player gets: 2500
// gives about 25, 20000 gives 100. The cast comes before the division, because dividing the
// integers would give 0 for anything below a full gauge.
float goldPercentage(int gold) {
    return static_cast<float>(std::min(gold, FightUI::kFullGold)) / static_cast<float>(FightUI::kFullGold) *
           100;
}
}  // namespace

bool FightUI::initContent() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kFightUiSheet.plist);
    const Size win = Director::getInstance()->getVisibleSize();
    const float W = win.width, H = win.height;
    UserData* user = UserData::getInstance();
    // Both values start from the record and pending_ starts at 0, so the counter opens on the real
    // gold instead of rolling up to it, and integral earned before this fight opens no level-up
    // pop-up.
    baseline_ = user->getCurrentMoney();
    lastIntegral_ = user->getCurrentIntegral();
    EventManager* taps = EventManager::getInstance();

    // The origin is the screen's centre, so the bottom edge lies at -H/2 and the bar's own centre
    // half its height above that. With H = 640 and a bar 80 high, y is (80 - 640) / 2 = -280.
    auto bottom = Sprite::createWithSpriteFrameName("fightUI_bottomBar.png");
    bottom->setPosition(0, (bottom->getContentSize().height - H) / 2);
    addChild(bottom);

    titleBar_ = CommonTitleBar::create();
    if (!titleBar_) return false;
    titleBar_->setPosition(60 - W / 2, H / 2 - 60);
    addChild(titleBar_);
    taps->addEventListener(titleBar_->getEventNode(), [this](Node*) { showExpTips(); }, false, {1, 1},
                           {0, 0});

    pot_ = Sprite::createWithSpriteFrameName("fightUI_pot_gray.png");
    pot_->setPosition(340 - W / 2, H / 2 - 60);
    addChild(pot_);
    taps->addEventListener(pot_.get(), [this](Node*) { showPotTips(); }, false, {1, 1}, {0, 0});
    const Size potSize = pot_->getContentSize();
    potGauge_ = gauge("fightUI_pot.png", {0, 1});
    potGauge_->setPosition(potSize.width / 2, potSize.height / 2);
    pot_->addChild(potGauge_);
    potLabel_ = Label::create("", "", 24);
    if (!potLabel_) return false;
    TextStyle::lightText(*potLabel_);
    potLabel_->setPosition(potSize.width / 2, potSize.height / 2);
    pot_->addChild(potLabel_);
    // This has to come after both the gauge and the label exist, since it writes to each; from
    // here on the same method answers the notification.
    updatePot();

    goldFrame_ = Sprite::createWithSpriteFrameName("fightUI_barFrame_2.png");
    // The resting place is kept apart from the sprite's position because flinchMoney() moves the
    // sprite and needs a fixed point to return to.
    goldFrameHome_ = Vec2(20, 80 - H / 2);
    goldFrame_->setPosition(goldFrameHome_);
    addChild(goldFrame_);
    const Size frame = goldFrame_->getContentSize();
    goldGauge_ = gauge("fightUI_redBar.png", {1, 0});
    goldGauge_->setPosition(frame.width / 2, frame.height / 2);
    goldGauge_->setPercentage(goldPercentage(baseline_));
    goldFrame_->addChild(goldGauge_);
    goldLabel_ = BitmapLabel::create(std::to_string(baseline_), assets::kYellowNumFont);
    if (!goldLabel_) return false;
    goldLabel_->setPosition(frame.width / 2, frame.height / 2 - 5);
    goldFrame_->addChild(goldLabel_);
    auto icon = Sprite::createWithSpriteFrameName("fightUI_moneyIcon.png");
    icon->setPosition(20, frame.height / 2);
    goldFrame_->addChild(icon);

    joyStick_ = JoyStickLayer::create();
    if (!joyStick_) return false;
    addChild(joyStick_);

    setBar_ = SetBar::create();
    if (!setBar_) return false;
    setBar_->setPosition(W / 2 - 40, 280);
    addChild(setBar_);

    onlineReward_ = OnlineReward::create();
    if (!onlineReward_) return false;
    onlineReward_->setPosition(140 - W / 2, H / 2 - 110);
    addChild(onlineReward_);
    return true;
}

void FightUI::onEnter() {
    Layer::onEnter();
    NotificationCenter* center = NotificationCenter::getInstance();
    // The observers are registered under this object, so onExit() can drop them together. Each
    // handler ignores the notification's text and reads the current value from the record.
    center->addObserver(this, notification::kUpdateMoney, [this](const std::string&) { updateMoney(); });
    center->addObserver(this, notification::kUpdateIntegral,
                        [this](const std::string&) { updateIntegral(); });
    center->addObserver(this, notification::kUpdatePot, [this](const std::string&) { updatePot(); });
    center->addObserver(this, notification::kLoseMoney, [this](const std::string&) { flinchMoney(); });
    // Run once by hand to catch integral gained between initContent() and entering the stage.
    // lastIntegral_ still holds the earlier value, so a title level reached in that gap opens its
    // pop-up now.
    updateIntegral();
    scheduleUpdate();
    guide().registerPosition(GuideStep_gold, tessarind::screenPosition(goldLabel_.get()) + Vec2(50, 0));
}

// The callbacks capture this object, so none may stay registered once the display has left the
// stage. Entering again registers them afresh.
void FightUI::onExit() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

// The shown number is baseline_ - pending_, and this adds the same change to both, so it doesn't
// jump. From 1000 to 1200 gold, pending_ becomes 200 and baseline_ 1200: the counter still reads
// 1000 and then rolls up. A second change during the roll simply joins pending_. The gauge doesn't
// roll; it takes the new gold at once.
void FightUI::updateMoney() {
    const int gold = UserData::getInstance()->getCurrentMoney();
    pending_ += gold - baseline_;
    baseline_ = gold;
    goldGauge_->setPercentage(goldPercentage(gold));
}

void FightUI::flinchMoney() {
    // A new loss restarts the flinch from the frame's resting place.
    goldFrame_->stopAllActions();
    // Stopping the actions leaves the frame wherever the last shake had moved it, so it's put back
    // first. Otherwise repeated losses would start from a shifted place.
    goldFrame_->setPosition(goldFrameHome_);
    const Vec2 home = goldFrameHome_;
    goldFrame_->runAction(
        Sequence::create({MoveTo::create(0.05f, home + Vec2(-8, 0)), MoveTo::create(0.05f, home + Vec2(8, 0)),
                          MoveTo::create(0.05f, home + Vec2(-5, 0)), MoveTo::create(0.05f, home + Vec2(5, 0)),
                          MoveTo::create(0.05f, home)}));
    // An earlier flinch may still be waiting to fade to white; left running, it would wipe out the
    // new red too soon.
    goldLabel_->stopAllActions();
    goldLabel_->setColor(kLossColour);
    goldLabel_->runAction(
        Sequence::create({DelayTime::create(kLossSeconds), TintTo::create(0.2f, colors::white)}));
}

// Each step is smaller than the least amount in its band, so the roll slows down near the end and
// can't cross 0. From 1200 it takes 7 steps of 111 to reach 423, then 34 of 11 to reach 49, then
// 49 single steps: 90 frames in all. The negative side mirrors this for losses.
int FightUI::moneyStep(int p) {
    if (p > 49999) return -22222;
    if (p > 4999) return -2222;
    if (p > 499) return -111;
    if (p > 49) return -11;
    if (p > 0) return -1;
    if (p == 0) return 0;
    if (p >= -49) return 1;
    if (p >= -499) return 11;
    if (p >= -4999) return 111;
    if (p >= -49999) return 2222;
    return 22222;
}

// Called once per frame. With nothing pending it returns early and leaves the label's text alone.
// A gain leaves pending_ positive and the counter climbs; a loss leaves it negative and the
// counter falls.
void FightUI::showMoneyAnimation() {
    if (pending_ == 0) return;
    pending_ += moneyStep(pending_);
    showGold();
}

void FightUI::showGold() {
    goldLabel_->setString(std::to_string(baseline_ - pending_));
}

void FightUI::updateIntegral() {
    UserData* user = UserData::getInstance();
    // The old level must be worked out before lastIntegral_ is overwritten on the next line, or
    // the two levels could not be compared. A gain that passes several levels at once opens a
    // single pop-up, for the level finally reached.
    const int before = TitleRule::getInstance()->getTitleLevelByIntegral(lastIntegral_);
    lastIntegral_ = user->getCurrentIntegral();
    const int level = user->getTitleLevel();
    titleBar_->updateBar();
    if (level > before) LevelUpFacade::getInstance()->showLevelUp(level);
}

void FightUI::updatePot() {
    const int a = UserData::getInstance()->getPotWinning();
    const int b = SystemConfigRule::getInstance()->getCurrentTreasureBowlWinnings();
    // The colour depends on the amount still lacking, not on the percentage. With a payout of
    // 1000, 850 lacks 150 and is shown as short, while 900 lacks exactly 100 and already counts as
    // near.
    potLabel_->setColor(b - a > 100 ? kPotShortColour : kPotNearColour);
    // A bowl that pays nothing has nothing to fill.
    potGauge_->setPercentage(b > 0 ? static_cast<float>(a) / static_cast<float>(b) * 100 : 0);
    // Two ints of at most 11 characters each, the slash and the terminator need 24 bytes, so the
    // text always fits.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", a, b);
    potLabel_->setString(text);
}

void FightUI::showExpTips() {
    TipsManager::getInstance()->showTips(kExpTip, tessarind::screenPosition(titleBar_.get()));
}

void FightUI::showPotTips() {
    TipsManager::getInstance()->showTips(kPotTip, tessarind::screenPosition(pot_.get()));
}

void FightUI::update(float) {
    // Runs ahead of the tutorial check, so the counter also rolls during the tutorial.
    showMoneyAnimation();
    // Visibility is set again every frame, so the end of the tutorial shows everything without a
    // notification. It also means that hiding one of these parts from elsewhere lasts only until
    // the next update.
    if (!UserData::isGuiding()) {
        pot_->setVisible(true);
        onlineReward_->setVisible(true);
        setBar_->setVisible(true);
        BossAvatarFacade::getInstance()->setAvatarVisible(true);
        return;
    }
    // The range checks below rely on the order of the GuideStep values: a step placed between the
    // two bounds will show the chest or the settings bar as well. The bowl and the general avatars
    // stay hidden for the whole tutorial.
    const GuideStep step = guide().getCurrentStep();
    pot_->setVisible(false);
    onlineReward_->setVisible(step >= GuideStep_onlineReward && step <= GuideStep_help);
    setBar_->setVisible(step >= GuideStep_settingsBar && step <= GuideStep_help);
    BossAvatarFacade::getInstance()->setAvatarVisible(false);
}
