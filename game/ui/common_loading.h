// The busy overlay: a dimmed full-window layer with a flame turning once a second. While it is on stage it
// claims and swallows every touch at priority 0, so nothing underneath can be touched while a network request
// is in flight. Shown and hidden only through CommonLoadingFacade.
#pragma once

#include <memory>

#include "engine/core/layer.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"

class CommonLoading : public engine::Layer {
  public:
    static std::shared_ptr<CommonLoading> create() { return make<CommonLoading>(); }

    bool init() override;
    bool initContent() override;
    // Claims every touch.
    bool onTouchBegan(engine::Touch* t) override;

    engine::Sprite* getFlame() const { return flame_.get(); }
    const char* typeName() const override { return "CommonLoading"; }

    static constexpr const char* kFlameImage = assets::kLoadingFlameImage;

  private:
    engine::SpritePtr flame_;
};
