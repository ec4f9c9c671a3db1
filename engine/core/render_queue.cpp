// Batch counting shared by the backends and the statistics.
#include "engine/core/render_queue.h"

namespace engine {

int countBatches(const RenderQueue& queue) {
    int batches = 0;
    const Texture* tex = nullptr;
    BlendFunc blend;
    for (size_t i = 0; i < queue.quads.size(); ++i) {
        const Quad& q = queue.quads[i];
        if (i == 0 || q.texture != tex || !(q.blend == blend)) {
            ++batches;
            tex = q.texture;
            blend = q.blend;
        }
    }
    return batches;
}

}  // namespace engine
