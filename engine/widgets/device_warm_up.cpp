// Transparent quads that make the device prepare the alpha and additive modes before they are needed.
#include "engine/widgets/device_warm_up.h"

#include "engine/widgets/quad_builder.h"

namespace engine {

void DeviceWarmUp::draw(DrawContext& ctx) {
    const Rect point(0, 0, 1, 1);
    const Color4B clear{255, 255, 255, 0};
    for (BlendFunc blend : {BlendFunc::alpha(), BlendFunc::additive()}) {
        if (sample_) QuadBuilder::emitTexture(ctx, sample_, point, 0, clear, blend, false);
        QuadBuilder::emitTexture(ctx, nullptr, point, 0, clear, blend, false);
    }
}

}  // namespace engine
