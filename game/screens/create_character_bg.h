// The landscape behind warrior selection: two copies of one picture hanging from the top edge of the window,
// the second mirrored left of the first, both drifting one unit to the right every frame. When both have
// moved past the left edge, the right one jumps to the left of the other, so the picture flows endlessly and
// the mirrored copy hides the seam.
#pragma once

#include <memory>

#include "engine/widgets/sprite.h"
#include "engine/widgets/sprite_batch.h"
#include "game/data/asset_manifest.h"

class CreateCharacterBg : public engine::SpriteBatch {
  public:
    static std::shared_ptr<CreateCharacterBg> create() { return make<CreateCharacterBg>(); }
    CreateCharacterBg();

    // Places the batch at the top left of the window with its two sprites and starts the drift.
    bool initContent() override;
    // Moves both sprites one unit right, whatever the frame time, and wraps the one that has gone furthest.
    void update(float dt) override;
    // Shows the picture with the colour laid over it ahead of time (overlaidFrame); false, showing it as it
    // was, when the picture's pixels are no longer in memory.
    bool layOver(engine::Color4B overlay);
    const char* typeName() const override { return "CreateCharacterBg"; }

    engine::Sprite* getFirst() const { return first_.get(); }
    engine::Sprite* getSecond() const { return second_.get(); }

    static constexpr const char* kImage = assets::kCreateCharacterImage;

  private:
    engine::SpritePtr first_, second_;
};
