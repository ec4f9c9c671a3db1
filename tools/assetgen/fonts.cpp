// Bitmap fonts baked from the bundled CJK face.
#include "bake.h"

namespace assetgen {

void addFontJobs(std::vector<Job>&, const BakeContext&) {}

}  // namespace assetgen
