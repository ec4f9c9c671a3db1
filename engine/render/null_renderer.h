// The headless backend: draws nothing, only counts what each frame would have drawn.
#pragma once

#include <cstdint>

#include "engine/core/render_queue.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    void render(const RenderQueue& queue) override;
    int lastBatchCount() const override { return batches_; }
    // Quads in the last frame.
    int lastQuadCount() const { return quads_; }
    // Frames rendered so far.
    uint64_t frameCount() const { return frames_; }

  private:
    int batches_ = 0;
    int quads_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace engine
