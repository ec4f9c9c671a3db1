// Texture bookkeeping: ids and pixel replacement.
#include "engine/core/texture.h"

#include <atomic>

#include "engine/core/reset_registry.h"

namespace engine {
namespace {
constexpr PixelFormat kInitialFormat = PixelFormat::RGBA8888;
std::atomic<uint64_t> nextTextureId{1};
std::atomic<PixelFormat> defaultFormat{kInitialFormat};
}  // namespace

void Texture::setDefaultPixelFormat(PixelFormat f) {
    // The format is process-wide state like any instance's: the first change adds how to undo it.
    static const bool resettable = [] {
        ResetRegistry::add([] { defaultFormat = kInitialFormat; });
        return true;
    }();
    (void)resettable;
    defaultFormat = f;
}
PixelFormat Texture::defaultPixelFormat() {
    return defaultFormat;
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(width),
      height_(height),
      pixels_(std::move(rgba)),
      name_(std::move(name)),
      id_(nextTextureId++) {}

void Texture::update(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++revision_;
    device_ = {};
}

}  // namespace engine
