// The small pictures, bitmap font and particle file the widget gallery shows, drawn in code: ink-and-lacquer
// panels, buttons, slider and bar parts, a coin, a pennant, a spinning-coin animation and a spark. Pictures
// are registered in the texture cache (and the animation's frames in the sprite-frame cache) under
// "gallery/..." names; the font and the particle file, which the widgets read from files, are written into a
// directory.
#pragma once

#include <string>

namespace examples {

class GalleryArt {
  public:
    // Names of the generated pictures in the texture cache.
    static constexpr const char* kPanel = "gallery/panel.png";
    static constexpr const char* kButtonNormal = "gallery/button_normal.png";
    static constexpr const char* kButtonPressed = "gallery/button_pressed.png";
    static constexpr const char* kButtonDisabled = "gallery/button_disabled.png";
    static constexpr const char* kSliderTrack = "gallery/slider_track.png";
    static constexpr const char* kSliderFill = "gallery/slider_fill.png";
    static constexpr const char* kSliderThumb = "gallery/slider_thumb.png";
    static constexpr const char* kBarFrame = "gallery/bar_frame.png";
    static constexpr const char* kBarFill = "gallery/bar_fill.png";
    static constexpr const char* kGaugeFill = "gallery/gauge_fill.png";
    static constexpr const char* kCoin = "gallery/coin.png";
    static constexpr const char* kPennant = "gallery/pennant.png";
    // Frames "gallery_coin_0000.png" … of the spinning coin.
    static constexpr const char* kCoinFramePrefix = "gallery_coin_";
    static constexpr int kCoinFrames = 8;
    // The characters the bitmap font holds.
    static constexpr const char* kFontCharacters = "0123456789+-x 斩连击金币倍";

    // Makes everything; the font and particle file go into dir (created when needed). False, with a log
    // line, when the files cannot be written.
    static bool generate(const std::string& dir);
    // Paths of the written files for a directory given to generate.
    static std::string fontPath(const std::string& dir) { return dir + "gallery_gold.fnt"; }
    static std::string particlePath(const std::string& dir) { return dir + "gallery_fire.plist"; }
};

}  // namespace examples
