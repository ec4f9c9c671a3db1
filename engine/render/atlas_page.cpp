// Shelf placement with reuse of given-back stretches.
#include "engine/render/atlas_page.h"

#include <algorithm>

namespace engine {

AtlasPage::AtlasPage(int size) : size_(size) {}

int AtlasPage::take(Shelf& shelf, int w) {
    for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it) {
        if (it->w < w) continue;
        const int x = it->x;
        it->x += w;
        it->w -= w;
        if (it->w == 0) shelf.free.erase(it);
        return x;
    }
    if (shelf.end + w > size_) return -1;
    const int x = shelf.end;
    shelf.end += w;
    return x;
}

std::optional<AtlasRect> AtlasPage::allocate(int w, int h) {
    if (w <= 0 || h <= 0 || w > size_ || h > size_) return std::nullopt;
    auto place = [&](Shelf& shelf) -> std::optional<AtlasRect> {
        const int x = take(shelf, w);
        if (x < 0) return std::nullopt;
        ++shelf.blocks;
        ++blocks_;
        return AtlasRect{x, shelf.y, w, h};
    };
    // The lowest shelf that fits, so short blocks do not fill tall rows. One more than twice the block's
    // height is taken only when no new shelf fits below the others.
    auto tryShelves = [&](bool snugOnly) -> std::optional<AtlasRect> {
        std::vector<Shelf*> order;
        for (Shelf& shelf : shelves_) {
            if (shelf.height >= h && (!snugOnly || shelf.height <= 2 * h)) order.push_back(&shelf);
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const Shelf* a, const Shelf* b) { return a->height < b->height; });
        for (Shelf* shelf : order) {
            if (auto block = place(*shelf)) return block;
        }
        return std::nullopt;
    };
    if (auto block = tryShelves(true)) return block;
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + h <= size_) {
        shelves_.push_back({top, h, 0, {}, 0});
        return place(shelves_.back());
    }
    return tryShelves(false);
}

void AtlasPage::release(const AtlasRect& block) {
    auto shelf =
        std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == block.y; });
    if (shelf == shelves_.end() || shelf->blocks == 0) return;  // not a block of this page
    --blocks_;
    if (--shelf->blocks == 0) {
        shelf->free.clear();
        shelf->end = 0;
    } else {
        // Insert the stretch in x order and merge it with the free neighbours it touches.
        auto& spans = shelf->free;
        auto at = std::lower_bound(spans.begin(), spans.end(), block.x,
                                   [](const Span& s, int x) { return s.x < x; });
        at = spans.insert(at, {block.x, block.w});
        if (at + 1 != spans.end() && at->x + at->w == (at + 1)->x) {
            at->w += (at + 1)->w;
            spans.erase(at + 1);
        }
        if (at != spans.begin() && (at - 1)->x + (at - 1)->w == at->x) {
            (at - 1)->w += at->w;
            spans.erase(at);
        }
        if (!spans.empty() && spans.back().x + spans.back().w == shelf->end) {
            shelf->end = spans.back().x;
            spans.pop_back();
        }
    }
    // Empty shelves at the bottom go, so their rows can be shelves of another height; with the last block
    // gone that is all of them.
    while (!shelves_.empty() && shelves_.back().blocks == 0) shelves_.pop_back();
}

}  // namespace engine
