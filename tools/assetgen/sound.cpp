// Synthesized music and sound effects.
#include "bake.h"

namespace assetgen {

void addSoundJobs(std::vector<Job>&, const BakeContext&) {}

}  // namespace assetgen
