// Which textures a drawing backend shares device pages for, and where each goes: small textures whose pixels
// never changed are placed in a few fixed-size pages, each with its edge pixels repeated around it so
// filtering at its border never reads a neighbour. The backend keeps one device texture per page, so quads of
// different small textures draw in one batch. Large textures and replaced ones keep a device texture of their
// own.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/texture.h"
#include "engine/render/atlas_page.h"

namespace engine {

class TextureAtlas {
  public:
    // Edge pixels repeated on every side of a texture in a page.
    static constexpr int kPadding = 2;

    // Where a texture's pixels lie: its page and its own width × height block inside it (the padding around).
    struct Slot {
        int page = 0;
        AtlasRect rect;
        constexpr bool operator==(const Slot&) const = default;
    };

    // Pages of pageSize × pageSize pixels, at most maxPages of them.
    TextureAtlas(int pageSize, int maxPages);

    // True for a texture that belongs in a page: it has pixels, was never replaced (labels that re-render
    // keep a device texture of their own) and takes at most a quarter of a page.
    bool accepts(const Texture& texture) const;
    // A place for a width × height texture, in the preferred page when it has room (so textures drawn one
    // after another can share a page), else in the first page with room; nothing once every page is full.
    std::optional<Slot> place(int width, int height, int preferredPage = -1);
    // A place in that page only (made if it is the next one and the limit allows); nothing when it has no
    // room.
    std::optional<Slot> placeIn(int page, int width, int height);
    // Gives a slot back; true when its page holds nothing any more.
    bool release(const Slot& slot);

    int pageSize() const { return pageSize_; }
    // Pages holding at least one texture.
    int pagesInUse() const;

    // The texture's pixels with kPadding copies of its edge rows and columns around them (rows top to
    // bottom), as they are written to the page at the slot's rect moved out by kPadding.
    static std::vector<uint8_t> padded(const Texture& texture);

  private:
    int pageSize_;
    int maxPages_;
    std::vector<AtlasPage> pages_;
};

}  // namespace engine
