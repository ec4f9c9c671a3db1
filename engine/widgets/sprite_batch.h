// A sprite batch: a plain node whose child sprites all show parts of one texture. Their quads come out one
// after another, so the backend draws them in one batch.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace engine {

class SpriteBatch : public Node {
  public:
    // capacity: how many sprites the batch expects to hold (it grows as needed).
    static std::shared_ptr<SpriteBatch> create(const std::string& imagePath, size_t capacity = 29);
    static std::shared_ptr<SpriteBatch> createWithTexture(TexturePtr texture, size_t capacity = 29) {
        return make<SpriteBatch>(std::move(texture), capacity);
    }

    SpriteBatch(TexturePtr texture, size_t capacity) : texture_(std::move(texture)), capacity_(capacity) {}

    // The texture the children draw from.
    const TexturePtr& getTexture() const { return texture_; }
    size_t getCapacity() const { return capacity_; }
    const char* typeName() const override { return "SpriteBatch"; }

  private:
    TexturePtr texture_;
    size_t capacity_;
};

}  // namespace engine
