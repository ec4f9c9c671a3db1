// A decoded image in memory (RGBA, 8 bits a channel, straight alpha, rows top to bottom). Drawing backends
// attach their own device object to it on first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How textures made from images keep their pixels. RGBA4444 quantises every channel to 4 bits, as a 16-bit
// texture on the device would.
enum class PixelFormat { RGBA8888, RGBA4444 };

// The bytes of an RGBA image of a size, and where pixel (x, y) starts in one of the width. Sizes and
// coordinates are ints (never negative inside an image); the sums are taken in size_t so big images do not
// overflow an int.
inline size_t rgbaBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}
inline size_t rgbaOffset(int x, int y, int width) {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

class Texture {
  public:
    static void setDefaultPixelFormat(PixelFormat f);
    static PixelFormat defaultPixelFormat();

    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
    // A texture of pixels quantised to 4 bits a channel (every value a multiple of 17, as RGBA4444 decoding
    // leaves them), kept in 16 bits a pixel until they are first read, when they expand to 8 bits a
    // channel: an image loaded ahead and not yet drawn takes half the memory.
    static std::shared_ptr<Texture> packed4444(int width, int height, const std::vector<uint8_t>& rgba,
                                               std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    const std::vector<uint8_t>& pixels() const {
        if (!packed_.empty()) unpack();
        return pixels_;
    }
    // Unique per texture for the process lifetime; backends batch by it.
    uint64_t id() const { return id_; }
    // True for the stand-in made when an image is missing.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }

    // Replaces the pixels (same size or new size); device copies are dropped so backends upload again.
    void update(int width, int height, std::vector<uint8_t> rgba);
    // Frees the pixels once the only backend that draws the texture holds them on its device; the size and
    // revision stay. update() gives it pixels again.
    void releasePixels() {
        std::vector<uint8_t>().swap(pixels_);
        std::vector<uint16_t>().swap(packed_);
    }
    // How many times update() replaced the pixels; backends keep textures that change apart from shared
    // pages.
    uint32_t revision() const { return revision_; }

    // A backend's device copy, tagged with the backend that made it.
    struct DeviceHandle {
        const void* owner = nullptr;
        std::shared_ptr<void> object;
    };
    DeviceHandle& deviceHandle() const { return device_; }

  private:
    void unpack() const;

    int width_, height_;
    // Read through pixels(), which expands packed_ (4 bits a channel, red in the top nibble) the first time.
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint16_t> packed_;
    std::string name_;
    uint64_t id_;
    bool placeholder_ = false;
    uint32_t revision_ = 0;
    mutable DeviceHandle device_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
