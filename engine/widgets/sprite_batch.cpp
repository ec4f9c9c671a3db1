// Sprite batch construction from an image path.
#include "engine/widgets/sprite_batch.h"

#include "engine/resources/texture_cache.h"

namespace engine {

std::shared_ptr<SpriteBatch> SpriteBatch::create(const std::string& imagePath, size_t capacity) {
    return createWithTexture(TextureCache::getInstance()->addImage(imagePath), capacity);
}

}  // namespace engine
