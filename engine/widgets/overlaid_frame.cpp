// Copying a frame's block of its texture with an overlay colour blended into it.
#include "engine/widgets/overlaid_frame.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Makes a new sprite frame whose own texture holds just the frame's block, each colour channel
// mixed towards the overlay by the overlay's alpha while the pixel's alpha is kept, so transparent
// areas stay transparent. The source sheet is only read. The result is null without a texture,
// without enough pixels to read, or when the clamped block is empty.
SpriteFramePtr overlaidFrame(const SpriteFrame& frame, Color4B overlay) {
    if (!frame.texture) return nullptr;
    const Texture& source = *frame.texture;
    const int tw = source.width(), th = source.height();
    if (source.pixels().size() < rgbaBytes(tw, th)) return nullptr;
    // The frame's block as it lies in the sheet (turned when the frame is stored turned).
    const int x0 = std::clamp(static_cast<int>(std::lround(frame.rect.minX())), 0, tw);
    const int y0 = std::clamp(static_cast<int>(std::lround(frame.rect.minY())), 0, th);
    // A turned 40 x 20 frame occupies 20 x 40 in the sheet.
    const float bw = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
    const float bh = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
    const int w = std::clamp(static_cast<int>(std::lround(bw)), 0, tw - x0);
    const int h = std::clamp(static_cast<int>(std::lround(bh)), 0, th - y0);
    if (w <= 0 || h <= 0) return nullptr;
    const int a = overlay.a;
    const int colour[3] = {overlay.r, overlay.g, overlay.b};
    std::vector<uint8_t> out(rgbaBytes(w, h));
    const uint8_t* src = source.pixels().data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = src + rgbaOffset(x0, y0 + y, tw);
        uint8_t* to = out.data() + rgbaOffset(0, y, w);
        for (int x = 0; x < w; ++x, in += 4, to += 4) {
            // Adding 127 rounds to nearest: 100 towards 200 at alpha 128 gives 38427 / 255 = 150.
            for (int c = 0; c < 3; ++c)
                to[c] = static_cast<uint8_t>((in[c] * (255 - a) + colour[c] * a + 127) / 255);
            to[3] = in[3];
        }
    }
    auto copy = std::make_shared<SpriteFrame>(frame);
    copy->texture = std::make_shared<Texture>(w, h, std::move(out), source.name() + "+overlay");
    // The copied rotated flag still applies, so the rect keeps the unturned size and only its
    // origin moves.
    copy->rect = Rect(0, 0, frame.rect.size.width, frame.rect.size.height);
    return copy;
}

}  // namespace engine
