// Placement of rectangular blocks in one square page: shelves (rows) filled left to right, blocks given back
// reused by later blocks of a fitting size, and the whole page starting over once its last block is gone.
#pragma once

#include <optional>
#include <vector>

namespace engine {

// A block of a page in pixels, origin top left.
struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const AtlasRect&) const = default;
};

class AtlasPage {
  public:
    // A size × size page with nothing placed.
    explicit AtlasPage(int size);

    // A free w × h block, or nothing when the page has no room for it.
    std::optional<AtlasRect> allocate(int w, int h);
    // Gives back a block allocate() returned; the page starts over once nothing is left in it.
    void release(const AtlasRect& block);

    int size() const { return size_; }
    bool empty() const { return blocks_ == 0; }
    // Blocks in use.
    int blocks() const { return blocks_; }

  private:
    // A free stretch of a shelf, left of its end.
    struct Span {
        int x, w;
    };
    struct Shelf {
        int y, height;
        int end = 0;             // everything right of it is free
        std::vector<Span> free;  // freed stretches left of end, by x
        int blocks = 0;
    };

    // x of a w wide stretch in the shelf (taken from it), or -1.
    int take(Shelf& shelf, int w);

    int size_;
    std::vector<Shelf> shelves_;  // top to bottom
    int blocks_ = 0;
};

}  // namespace engine
