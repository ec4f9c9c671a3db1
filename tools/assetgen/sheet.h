// Sprite sheets: collects named frames, packs them onto one texture with a shelf packer (each frame's edge
// pixels repeated into the gap around it, for smooth scaling) and writes the texture PNG and the property
// list that names every frame's rectangle, offset and untrimmed size.
#pragma once

#include <string>
#include <vector>

#include "common.h"

namespace assetgen {

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // rectangle in the sheet
    int srcX = 0, srcY = 0;          // where the trimmed rectangle lies in the untrimmed frame
    int srcW = 0, srcH = 0;          // untrimmed size
    int offsetX = 0, offsetY = 0;    // centre of trimmed rect relative to untrimmed centre, y up
};

class SheetBuilder {
  public:
    // trim: cut fully transparent borders off each frame (actors, effects); UI frames keep their size
    // so that nine-slice insets stay where they were drawn.
    explicit SheetBuilder(bool trim = true) : trim_(trim) {}

    void add(const std::string& name, Surface surface);
    size_t size() const { return items_.size(); }

    // Packs and writes <plistPath> and the PNG beside it with the same stem. Returns false on I/O errors.
    bool write(const fs::path& plistPath);

    // Packs without writing (tests and the contact sheet).
    std::vector<PackedFrame> pack(int* sheetW, int* sheetH);
    Surface compose(const std::vector<PackedFrame>& frames, int w, int h) const;

  private:
    struct Item {
        std::string name;
        Surface surface;
    };
    bool trim_;
    std::vector<Item> items_;
};

// Property-list text of a sprite sheet (format 2).
std::string sheetPlistText(const std::vector<PackedFrame>& frames, const std::string& textureFile, int w,
                           int h);

// The opaque bounds of a surface (alpha > 0), widened so that the size keeps the parity of the full size
// (whole-number offsets). An empty surface yields a 2x2 box in the middle.
void opaqueBounds(const Surface& s, int* x, int* y, int* w, int* h);

}  // namespace assetgen
