// The combo counter.
#include "game/fight/combo_manager.h"

#include <cstdio>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/widgets/bitmap_label.h"
#include "game/data/asset_manifest.h"
#include "game/fight/combo_layer.h"
#include "game/ui/scene_manager.h"

using namespace engine;

// Counts strokes into a run and restarts the label's timer at each one. The label is rebuilt when
// the weakly held layer is gone; hideComboLabel at the end of the fade, or removeLayer, sets the
// count back to 0.
void ComboManager::showCombo(int multiple) {
    if (layer_.expired()) {
        auto layer = ComboLayer::create();
        SceneManager::getInstance()->addToCurrentScene(layer, Child_popup);
        layer_ = layer;
        if (label_) label_->removeFromParent();
        label_ = BitmapLabel::create("combo", assets::kComboFont);
        label_->setPosition(Director::getInstance()->getWinSize().width / 2 - 240, 140);
        layer->addChild(label_);
    }
    count_ += 1;
    char text[64];
    std::snprintf(text, sizeof text, "%d combo(%d)", count_, multiple);
    label_->setOpacity(255);
    label_->setString(text);
    // Cancels the pending hideComboLabel as well as the fade. A stroke 0.7 s after the last one
    // interrupts the fade and continues the run; once 0.8 s have passed, the count starts again at
    // 1.
    label_->stopAllActions();
    label_->runAction(Sequence::create({DelayTime::create(kHoldSeconds), FadeOut::create(kFadeSeconds),
                                        CallFunc::create([this] { hideComboLabel(); })}));
}

void ComboManager::hideComboLabel() {
    count_ = 0;
}

void ComboManager::removeLayer() {
    count_ = 0;
    layer_.reset();
    if (label_) {
        label_->removeFromParent();
        label_.reset();
    }
}
