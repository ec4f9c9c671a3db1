// One TrueType face at one size, as the installed font rasteriser opened it: measures and draws lines of
// UTF-8 text. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class FontFace {
  public:
    // A drawn line: straight-alpha RGBA rows, top to bottom, pitch bytes apart.
    struct Pixels {
        const uint8_t* rgba = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
    };

    virtual ~FontFace() = default;
    // The distance in pixels from one line's top to the next's.
    virtual int lineSkip() const = 0;
    // The width in pixels of a line of text (0 when it cannot be measured).
    virtual int measure(const std::string& utf8) const = 0;
    // Draws a line of text white on transparent and hands the pixels to use (valid during the call only);
    // use is not called when the line cannot be drawn.
    virtual void draw(const std::string& utf8, const std::function<void(const Pixels&)>& use) const = 0;
};

}  // namespace engine
