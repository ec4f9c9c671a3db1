// The fold-out settings bar.
#include "game/fight/set_bar.h"
#include "game/data/game_utils.h"

#include "engine/resources/sprite_frame_cache.h"
#include "game/data/asset_manifest.h"
#include "game/data/guide_step.h"
#include "game/fight/fight_screens.h"
#include "game/record/user_data.h"
#include "game/rules/fight_guide.h"
#include "game/ui/button_utils.h"

using namespace engine;

namespace {
// Fetched anew on every use, so the bar keeps no reference to a guide.
FightGuide& guide() {
    return FightGuide::installed();
}

}  // namespace

// The background with its two buttons is built here but not added to the bar; the member keeps it
// alive while folded, and showBar attaches it.
bool SetBar::initContent() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    background_ = Sprite::createWithSpriteFrameName("fightUI_set_barBg.png");
    // Anchored at its top edge, the background hangs down from just under the toggle.
    background_->setAnchorPoint({0.5f, 1.0f});
    background_->setPosition(0, -10);

    ButtonUtils* buttons = ButtonUtils::getInstance();
    settings_ = buttons->createButton("common_setBtn.png", {75, 81}, "", 22, colors::white);
    return_ = buttons->createButton("common_chapterBtn.png", {76, 81}, "", 22, colors::white);
    toggle_ = buttons->createButton("fightUI_set_showBtn.png", "fightUI_set_hideBtn.png",
                                    "fightUI_set_hideBtn.png", {75, 79}, "", 22, colors::white);
    if (!settings_ || !return_ || !toggle_) return false;

    settings_->setPosition(30, 295);
    // The two inner buttons act on the press itself, while the toggle waits for the finger to lift
    // inside it.
    settings_->addHandler(ControlEvent::TouchDown, [this](Control*, ControlEvent) { openSet(); });
    background_->addChild(settings_);
    return_->setPosition(30, 135);
    return_->addHandler(ControlEvent::TouchDown, [this](Control*, ControlEvent) { back(); });
    background_->addChild(return_);

    toggle_->setZoomOnTouchDown(false);
    toggle_->setPosition(0, 0);
    toggle_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { showBtnHandler(); });
    addChild(toggle_);
    return true;
}

// Only the toggle is registered here: the settings button has no place on screen until showBar
// attaches it.
void SetBar::onEnter() {
    Node::onEnter();
    guide().registerPosition(GuideStep_settingsBar, tessarind::screenPosition(toggle_.get()));
}

// Flips between folded and open; the toggle's highlight is used as the lasting sign of the open
// state. openSet and back call this too, so it also advances the tutorial for them when it is at
// the settings bar step.
void SetBar::showBtnHandler() {
    if (open_) {
        if (background_->getParent() == this) removeChild(background_.get());
        toggle_->setHighlighted(false);
    } else {
        showBar();
        toggle_->setHighlighted(true);
    }
    open_ = !open_;
    if (guide().guidingAt(GuideStep_settingsBar)) guide().goToNext();
}

void SetBar::showBar() {
    // An attached background is left alone, since a node can have only one parent.
    if (background_->getParent()) return;
    // A press that folded the bar away never saw its finger lift; the buttons come back unpressed.
    settings_->setHighlighted(false);
    return_->setHighlighted(false);
    // The order -1 draws the background behind the toggle.
    addChild(background_, -1);
    // Must follow addChild, because the button's screen position depends on its parents.
    guide().registerPosition(GuideStep_settings, tessarind::screenPosition(settings_.get()));
}

// The button can be pressed only while the bar is open, so the toggle call folds it before the
// settings open.
void SetBar::openSet() {
    showBtnHandler();
    FightScreens::installed().openGameSet(true);
    if (guide().guidingAt(GuideStep_settings)) guide().goToNext();
}

// Folds the bar first, as openSet does, then leaves for the chapter scene.
void SetBar::back() {
    showBtnHandler();
    FightScreens::installed().openChapterScene();
}
