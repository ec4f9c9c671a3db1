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

std::shared_ptr<Texture> Texture::packed4444(int width, int height, const std::vector<uint8_t>& rgba,
                                             std::string name) {
    auto texture = std::make_shared<Texture>(width, height, std::vector<uint8_t>(), std::move(name));
    texture->packed_.resize(rgba.size() / 4);
    for (size_t i = 0; i < texture->packed_.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        texture->packed_[i] =
            static_cast<uint16_t>((p[0] / 17) << 12 | (p[1] / 17) << 8 | (p[2] / 17) << 4 | (p[3] / 17));
    }
    return texture;
}

void Texture::unpack() const {
    pixels_.resize(packed_.size() * 4);
    for (size_t i = 0; i < packed_.size(); ++i) {
        const uint16_t v = packed_[i];
        uint8_t* p = &pixels_[i * 4];
        p[0] = static_cast<uint8_t>((v >> 12 & 15) * 17);
        p[1] = static_cast<uint8_t>((v >> 8 & 15) * 17);
        p[2] = static_cast<uint8_t>((v >> 4 & 15) * 17);
        p[3] = static_cast<uint8_t>((v & 15) * 17);
    }
    std::vector<uint16_t>().swap(packed_);
}

void Texture::update(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    std::vector<uint16_t>().swap(packed_);
    pixels_ = std::move(rgba);
    ++revision_;
    device_ = {};
}

}  // namespace engine
