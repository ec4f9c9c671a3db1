// The general avatar strip: a layer whose origin is the window centre and which holds one portrait per
// general of the current group. When it leaves the stage it tells the avatar facade to forget it and its
// avatars.
#pragma once

#include <memory>

#include "engine/core/layer.h"

class BossAvatarLayer : public engine::Layer {
  public:
    static std::shared_ptr<BossAvatarLayer> create() { return make<BossAvatarLayer>(); }

    // Empties the facade's registry when this is the strip it holds.
    void onExit() override;
    const char* typeName() const override { return "BossAvatarLayer"; }
};
