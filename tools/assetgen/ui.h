// The catalogue of screen art: every sprite sheet of the screens, pop-ups and fight effects with its frames
// (name, size, drawing), and every stand-alone picture. The bake draws from it and the check reads the
// names from it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cast.h"
#include "common.h"

namespace assetgen {

using Drawer = std::function<void(cairo_t* cr, double w, double h)>;

struct UiFrame {
    std::string name;
    int w = 0, h = 0;
    Drawer draw;
};

struct UiSheet {
    std::string plist;  // path under the assets folder
    std::vector<UiFrame> frames;
    bool trim = false;  // animated effects are trimmed; interface frames keep their size (nine-slice)
};

struct UiImage {
    std::string path;
    int w = 0, h = 0;
    Drawer draw;
};

const std::vector<UiSheet>& uiSheets();
std::vector<UiImage> uiImages(const Cast& cast);

// Animation stems the game plays from common sheets, with the sheet that must hold them.
struct SequenceUse {
    std::string plist;
    std::string stem;
    int minFrames;
};
const std::vector<SequenceUse>& commonSequences();

}  // namespace assetgen
