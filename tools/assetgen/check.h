// The asset check: every file the game can ask for exists and parses, every frame and glyph it needs is
// there, and the tables refer only to records and language keys that exist.
#pragma once

#include <string>
#include <vector>

#include "common.h"

namespace assetgen {

struct CheckReport {
    std::vector<std::string> problems;
    size_t filesChecked = 0;
};

CheckReport checkAssets(const fs::path& assets, const fs::path& content);

}  // namespace assetgen
