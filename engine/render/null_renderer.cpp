// Counting for the headless backend.
#include "engine/render/null_renderer.h"

namespace engine {

void NullRenderer::render(const RenderQueue& queue) {
    quads_ = static_cast<int>(queue.quads.size());
    batches_ = countBatches(queue);
    ++frames_;
}

}  // namespace engine
