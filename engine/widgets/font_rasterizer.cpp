// The installed font rasteriser.
#include "engine/widgets/font_rasterizer.h"

#include <utility>

namespace engine {
namespace {
std::shared_ptr<FontRasterizer>& installed() {
    static std::shared_ptr<FontRasterizer> rasterizer;
    return rasterizer;
}
}  // namespace

FontRasterizer* FontRasterizer::current() {
    return installed().get();
}

void FontRasterizer::install(std::shared_ptr<FontRasterizer> rasterizer) {
    installed() = std::move(rasterizer);
}

}  // namespace engine
