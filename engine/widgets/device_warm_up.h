// A node that has the device prepare the common blend modes ahead of need (a driver may compile a shader on
// a mode's first use, which costs a frame): it draws one fully transparent design point with a sample texture
// and with plain colour, in the alpha and the additive mode, which leaves every pixel as it was. A loading
// screen shows it in its last frame.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace engine {

class DeviceWarmUp : public Node {
  public:
    // sample: a texture the frame draws anyway (so the warm-up uploads nothing of its own); may be null.
    static std::shared_ptr<DeviceWarmUp> create(TexturePtr sample) {
        return make<DeviceWarmUp>(std::move(sample));
    }
    explicit DeviceWarmUp(TexturePtr sample) : sample_(std::move(sample)) {}

    // The transparent quads, at the node's origin.
    void draw(DrawContext& ctx) override;
    const char* typeName() const override { return "DeviceWarmUp"; }

  private:
    TexturePtr sample_;
};

}  // namespace engine
