// One battlefield card of the battlefield-selection carousel: a frame with the battlefield's mini map and its
// stake multiplier. While the player's title level is below the battlefield's, the mini map is greyed and a
// plaque names the level and title that open it; an open card has a help button for the encyclopedia of its
// soldiers. The lock is decided when the card is built. The node has no size; its children sit around it.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

class SingleSceneFrame : public engine::Node {
  public:
    static std::shared_ptr<SingleSceneFrame> create(int battlefieldId) {
        return make<SingleSceneFrame>(battlefieldId);
    }
    explicit SingleSceneFrame(int battlefieldId) : battlefieldId_(battlefieldId) {}

    bool initContent() override;
    const char* typeName() const override { return "SingleSceneFrame"; }

    // The help button: the encyclopedia of this battlefield's soldiers.
    void helpHandler();

    int getBattlefieldId() const { return battlefieldId_; }
    bool isLocked() const { return locked_; }
    engine::Sprite* getMiniMap() const { return miniMap_.get(); }
    // The plaque of a locked card, else null.
    engine::Sprite* getLockPlaque() const { return plaque_.get(); }
    engine::Label* getLevelLabel() const { return levelLabel_.get(); }
    engine::BitmapLabel* getTitleLabel() const { return titleLabel_.get(); }
    // The help button of an open card, else null.
    engine::Button* getHelpButton() const { return helpButton_.get(); }
    engine::BitmapLabel* getMagnificationLabel() const { return magnification_.get(); }

  private:
    int battlefieldId_;
    bool locked_ = false;
    engine::SpritePtr miniMap_, plaque_;
    engine::LabelPtr levelLabel_;
    engine::BitmapLabelPtr titleLabel_, magnification_;
    engine::ButtonPtr helpButton_;
};
