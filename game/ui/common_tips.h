// A tip bubble: a stretchable parchment background sized to a wrapped black text 300 points wide, with a
// margin of 10 all round. Its anchor is its centre and its content size the background's size. The tip
// manager shows one next to a touched HUD element; the tutorial places its own.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/widgets/label.h"
#include "engine/widgets/nine_slice_sprite.h"
#include "game/data/asset_manifest.h"

class CommonTips : public engine::Node {
  public:
    static std::shared_ptr<CommonTips> create(const std::string& text) { return make<CommonTips>(text); }
    explicit CommonTips(std::string text) : text_(std::move(text)) {}

    bool initContent() override;
    // Replaces the text and refits the bubble around it.
    void setString(const std::string& text);

    engine::Label* getLabel() const { return label_.get(); }
    engine::NineSliceSprite* getBackground() const { return background_.get(); }
    const char* typeName() const override { return "CommonTips"; }

    static constexpr const char* kBackgroundImage = assets::kTipsImage;
    static constexpr float kTextWidth = 300, kMargin = 20;

  private:
    // Sizes the background to the label, the bubble to the background, and centres both children.
    void fit();

    std::string text_;  // only until the label is built
    engine::LabelPtr label_;
    engine::NineSliceSpritePtr background_;
};
