// Screen and pop-up art: the sprite sheets and stand-alone images of every screen.
#include "bake.h"

namespace assetgen {

void addUiJobs(std::vector<Job>&, const BakeContext&) {}

}  // namespace assetgen
