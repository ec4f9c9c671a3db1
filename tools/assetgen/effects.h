// Particle files: property lists of emitter settings with their texture beside them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common.h"

namespace assetgen {

struct ParticleSpec {
    std::string plist;                                   // path under the assets folder
    std::string texture;                                 // file name beside it
    std::vector<std::pair<std::string, double>> values;  // emitter keys, written in this order
};

const std::vector<ParticleSpec>& particleSpecs();
std::string particlePlistText(const ParticleSpec& desc);

}  // namespace assetgen
