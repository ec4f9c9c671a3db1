// Texture bookkeeping: ids and pixel replacement.
#include "engine/core/texture.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextTextureId{1};
std::atomic<PixelFormat> defaultFormat{PixelFormat::RGBA8888};
}  // namespace

void Texture::setDefaultPixelFormat(PixelFormat f) {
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
