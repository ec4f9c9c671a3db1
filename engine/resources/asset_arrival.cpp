// The host's report of the assets still arriving.
#include "engine/resources/asset_arrival.h"

#include <algorithm>

#include "engine/core/reset_registry.h"

namespace engine {

AssetArrival* AssetArrival::getInstance() {
    static AssetArrival* pIns = ResetRegistry::makeInstance<AssetArrival>();
    return pIns;
}

float AssetArrival::arrived() const {
    if (!report_) return 1;
    return std::clamp(report_(), 0.0f, 1.0f);
}

}  // namespace engine
