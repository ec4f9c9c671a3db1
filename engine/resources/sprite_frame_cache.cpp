// Sprite-sheet loading: reads the property list (format 2: a frames dict and a metadata dict naming the sheet
// image beside the file), checks every frame before registering any, and loads the sheet through the texture
// cache.
#include "engine/resources/sprite_frame_cache.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/resources/property_list.h"
#include "engine/resources/texture_cache.h"

namespace engine {
namespace {

// Reads the brace notation of sheet files: "{a,b}" and "{{a,b},{c,d}}", blanks allowed between the parts.
class BraceReader {
  public:
    explicit BraceReader(const std::string& s) : p_(s.c_str()) {}

    bool pair(float& a, float& b) { return eat('{') && number(a) && eat(',') && number(b) && eat('}'); }
    bool eat(char c) {
        skipBlanks();
        if (*p_ != c) return false;
        ++p_;
        return true;
    }
    bool atEnd() {
        skipBlanks();
        return *p_ == '\0';
    }

  private:
    void skipBlanks() {
        while (*p_ == ' ' || *p_ == '\t') ++p_;
    }
    bool number(float& out) {
        skipBlanks();
        char* end = nullptr;
        out = std::strtof(p_, &end);
        if (end == p_) return false;
        p_ = end;
        return true;
    }
    const char* p_;
};

bool parsePoint(const std::string& s, Vec2& out) {
    BraceReader r(s);
    return r.pair(out.x, out.y) && r.atEnd();
}

bool parseSize(const std::string& s, Size& out) {
    BraceReader r(s);
    return r.pair(out.width, out.height) && r.atEnd() && out.width >= 0 && out.height >= 0;
}

bool parseRect(const std::string& s, Rect& out) {
    BraceReader r(s);
    return r.eat('{') && r.pair(out.origin.x, out.origin.y) && r.eat(',') &&
           r.pair(out.size.width, out.size.height) && r.eat('}') && r.atEnd() && out.size.width >= 0 &&
           out.size.height >= 0;
}

// One frame's dict, or an error text.
bool readFrame(const PropertyList& dict, SpriteFrame& frame, std::string& error) {
    if (!dict.isDict()) {
        error = "not a dict";
        return false;
    }
    const PropertyList* rect = dict.find("frame");
    if (!rect || !parseRect(rect->asString(), frame.rect)) {
        error = "bad or missing frame";
        return false;
    }
    frame.offset = {};
    if (const PropertyList* offset = dict.find("offset");
        offset && !parsePoint(offset->asString(), frame.offset)) {
        error = "bad offset";
        return false;
    }
    frame.rotated = false;
    if (const PropertyList* rotated = dict.find("rotated")) {
        if (rotated->type() != PropertyList::Type::Boolean) {
            error = "bad rotated";
            return false;
        }
        frame.rotated = rotated->asBool();
    }
    frame.originalSize = frame.rect.size;
    if (const PropertyList* size = dict.find("sourceSize");
        size && !parseSize(size->asString(), frame.originalSize)) {
        error = "bad sourceSize";
        return false;
    }
    Rect colorRect;
    if (const PropertyList* cr = dict.find("sourceColorRect"); cr && !parseRect(cr->asString(), colorRect)) {
        error = "bad sourceColorRect";
        return false;
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* pIns = ResetRegistry::makeInstance<SpriteFrameCache>();
    return pIns;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    if (isLoaded(plistPath)) return true;
    // A sheet that failed is not read again until it is removed: one asked for at every strike would read
    // the disk and log a line each time.
    if (rejected_.count(plistPath)) return false;
    auto plist = PropertyList::load(plistPath);
    if (!plist) {
        rejected_.insert(plistPath);
        return false;
    }
    auto reject = [&](const std::string& why) {
        rejected_.insert(plistPath);
        ENGINE_LOG("SpriteFrameCache: %s is not a sprite sheet: %s", plistPath.c_str(), why.c_str());
        return false;
    };
    const PropertyList* metadata = plist->find("metadata");
    if (!metadata || !metadata->isDict()) return reject("no metadata");
    const PropertyList* format = metadata->find("format");
    if (!format || format->type() != PropertyList::Type::Integer || format->asNumber() != 2) {
        return reject("format is not 2");
    }
    std::string textureFile = metadata->stringFor("textureFileName");
    if (textureFile.empty()) return reject("no textureFileName");
    const PropertyList* frames = plist->find("frames");
    if (!frames || !frames->isDict()) return reject("no frames dict");

    std::vector<SpriteFramePtr> made;
    made.reserve(frames->entries().size());
    for (const auto& [name, dict] : frames->entries()) {
        auto frame = std::make_shared<SpriteFrame>();
        std::string error;
        if (!readFrame(dict, *frame, error)) return reject("frame " + name + ": " + error);
        frame->name = name;
        made.push_back(std::move(frame));
    }

    TexturePtr texture = TextureCache::getInstance()->addImage(directoryOf(plistPath) + textureFile);
    for (auto& frame : made) {
        frame->texture = texture;
        frames_[frame->name] = frame;
    }
    files_[plistPath] = std::move(made);
    return true;
}

SpriteFramePtr SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it != frames_.end() ? it->second : nullptr;
}

SpriteFramePtr SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    if (SpriteFramePtr frame = findSpriteFrame(name)) return frame;
    if (reportedMissing_.insert(name).second) ENGINE_LOG("SpriteFrameCache: no frame named %s", name.c_str());
    return nullptr;
}

void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
    if (frame) frames_[name] = std::move(frame);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    rejected_.erase(plistPath);
    auto file = files_.find(plistPath);
    if (file == files_.end()) return;
    for (const auto& frame : file->second) {
        // A later file may have replaced the name with its own frame; that one stays.
        auto it = frames_.find(frame->name);
        if (it != frames_.end() && it->second == frame) frames_.erase(it);
    }
    files_.erase(file);
}

void SpriteFrameCache::removeAll() {
    rejected_.clear();
    frames_.clear();
    files_.clear();
}

bool SpriteFrameCache::isLoaded(const std::string& plistPath) const {
    return files_.count(plistPath) != 0;
}

std::vector<std::string> SpriteFrameCache::frameNamesOfFile(const std::string& plistPath) const {
    std::vector<std::string> names;
    auto file = files_.find(plistPath);
    if (file == files_.end()) return names;
    for (const auto& frame : file->second) names.push_back(frame->name);
    return names;
}

}  // namespace engine
