// The contact sheet: the first frame of every actor animation and every UI sheet on one picture.
#pragma once

#include "bake.h"

namespace assetgen {

bool writeContactSheet(const BakeContext& ctx, const fs::path& out);

}  // namespace assetgen
