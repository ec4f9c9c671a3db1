// Fight effects: blood, auras, markers, shadow, particles, loading and tutorial animations.
#include "bake.h"

namespace assetgen {

void addEffectJobs(std::vector<Job>&, const BakeContext&) {}

}  // namespace assetgen
