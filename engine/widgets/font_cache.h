// TrueType faces for the labels, opened once per font name and size through the installed FontRasterizer. A
// font name that is a font file found by the file system opens that file; any other name (a family name such
// as "Arial", or a file that is missing or unreadable) gets the default face: the bundled CJK face
// "font/default.ttc", else the system's WenQuanYi Micro Hei.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/widgets/font_face.h"

namespace engine {

// Main thread only.
class FontCache {
  public:
    static constexpr const char* kDefaultFontAsset = "font/default.ttc";
    static constexpr const char* kSystemFallback = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    static FontCache* getInstance();

    // The face for a font name and a size in points, or null (with one log line) when not even the default
    // face can be opened (or no rasteriser is installed).
    FontFace* font(const std::string& fontName, int size);
    // The file a font name resolves to (empty when no face is available).
    std::string resolve(const std::string& fontName);
    // Closes every face.
    void clear();

  private:
    friend class ResetRegistry;
    FontCache() = default;
    // Closes the faces (a reset in tests; the instance itself is never freed).
    ~FontCache() { clear(); }
    std::string defaultFace();

    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> fonts_;
    bool reportedMissingDefault_ = false;
};

}  // namespace engine
