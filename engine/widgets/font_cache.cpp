// Opening TrueType faces and choosing the default face.
#include "engine/widgets/font_cache.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/resources/file_system.h"
#include "engine/widgets/font_rasterizer.h"

namespace engine {
namespace {

bool isFontFile(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

}  // namespace

FontCache* FontCache::getInstance() {
    static FontCache* pIns = ResetRegistry::makeInstance<FontCache>();
    return pIns;
}

std::string FontCache::defaultFace() {
    std::string bundled = FileSystem::getInstance()->fullPathFor(kDefaultFontAsset);
    if (!bundled.empty()) return bundled;
    std::error_code ec;
    if (std::filesystem::exists(kSystemFallback, ec)) return kSystemFallback;
    return {};
}

std::string FontCache::resolve(const std::string& fontName) {
    if (isFontFile(fontName)) {
        std::string path = FileSystem::getInstance()->fullPathFor(fontName);
        if (!path.empty()) return path;
        ENGINE_LOG("font %s not found, using the default face", fontName.c_str());
    }
    return defaultFace();
}

FontFace* FontCache::font(const std::string& fontName, int size) {
    size = std::max(1, size);
    FontRasterizer* rasterizer = FontRasterizer::current();
    std::string why = "no font rasteriser installed";
    if (!rasterizer || !rasterizer->start(why)) {
        ENGINE_LOG("TrueType fonts unavailable: %s", why.c_str());
        return nullptr;
    }
    auto key = std::make_pair(fontName, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    std::string path = resolve(fontName);
    std::unique_ptr<FontFace> f;
    if (path.empty()) {
        if (!reportedMissingDefault_)
            ENGINE_LOG("no default font face: neither %s nor %s", kDefaultFontAsset, kSystemFallback);
        reportedMissingDefault_ = true;
    } else {
        std::string error;
        f = rasterizer->open(path, size, error);
        if (!f) {
            ENGINE_LOG("cannot open font %s: %s", path.c_str(), error.c_str());
            std::string fallback = defaultFace();
            if (fallback != path && !fallback.empty()) f = rasterizer->open(fallback, size, error);
        }
    }
    FontFace* face = f.get();
    fonts_[key] = std::move(f);  // failures are remembered too, so each is reported once
    return face;
}

void FontCache::clear() {
    fonts_.clear();
}

}  // namespace engine
