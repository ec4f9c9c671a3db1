// Page choice, the size and change rules, and the padded copy of a texture's pixels.
#include "engine/render/texture_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

TextureAtlas::TextureAtlas(int pageSize, int maxPages) : pageSize_(pageSize), maxPages_(maxPages) {}

bool TextureAtlas::accepts(const Texture& texture) const {
    const int64_t w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0 || texture.pixels().size() < static_cast<size_t>(w * h * 4)) return false;
    if (texture.revision() != 0) return false;
    const int64_t side = pageSize_ - 2 * kPadding;
    return w <= side && h <= side && w * h * 4 <= static_cast<int64_t>(pageSize_) * pageSize_;
}

std::optional<TextureAtlas::Slot> TextureAtlas::place(int width, int height, int preferredPage) {
    if (width <= 0 || height <= 0) return std::nullopt;
    if (preferredPage >= 0 && preferredPage < static_cast<int>(pages_.size())) {
        if (auto slot = placeIn(preferredPage, width, height)) return slot;
    }
    for (int i = 0; i < maxPages_; ++i) {
        if (auto slot = placeIn(i, width, height)) return slot;
    }
    return std::nullopt;
}

std::optional<TextureAtlas::Slot> TextureAtlas::placeIn(int page, int width, int height) {
    if (width <= 0 || height <= 0 || page < 0 || page >= maxPages_ || page > static_cast<int>(pages_.size()))
        return std::nullopt;
    if (page == static_cast<int>(pages_.size())) pages_.emplace_back(pageSize_);
    if (auto block =
            pages_[static_cast<size_t>(page)].allocate(width + 2 * kPadding, height + 2 * kPadding)) {
        return Slot{page, {block->x + kPadding, block->y + kPadding, width, height}};
    }
    return std::nullopt;
}

bool TextureAtlas::release(const Slot& slot) {
    if (slot.page < 0 || slot.page >= static_cast<int>(pages_.size())) return false;
    AtlasPage& page = pages_[static_cast<size_t>(slot.page)];
    page.release({slot.rect.x - kPadding, slot.rect.y - kPadding, slot.rect.w + 2 * kPadding,
                  slot.rect.h + 2 * kPadding});
    return page.empty();
}

int TextureAtlas::pagesInUse() const {
    return static_cast<int>(
        std::count_if(pages_.begin(), pages_.end(), [](const AtlasPage& p) { return !p.empty(); }));
}

std::vector<uint8_t> TextureAtlas::padded(const Texture& texture) {
    const int w = texture.width(), h = texture.height();
    const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
    const uint8_t* src = texture.pixels().data();
    std::vector<uint8_t> out(rgbaBytes(pw, ph));
    for (int y = 0; y < ph; ++y) {
        const uint8_t* row = src + rgbaOffset(0, std::clamp(y - kPadding, 0, h - 1), w);
        uint8_t* dst = out.data() + rgbaOffset(0, y, pw);
        for (int x = 0; x < kPadding; ++x) {
            std::memcpy(dst + x * 4, row, 4);
            std::memcpy(dst + (kPadding + w + x) * 4, row + (w - 1) * 4, 4);
        }
        std::memcpy(dst + kPadding * 4, row, static_cast<size_t>(w) * 4);
    }
    return out;
}

}  // namespace engine
