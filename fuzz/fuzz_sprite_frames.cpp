// Fuzzes the property-list parser and the sprite-sheet loader on top of it: the input is written as a sheet
// file, loaded, its frames looked up and removed again.
#include <cstdint>
#include <string>

#include "engine/resources/property_list.h"
#include "engine/resources/sprite_frame_cache.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::setUp() + "sheet.plist";
    std::string error;
    auto plist = engine::PropertyList::parse(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (plist) {
        plist->find("frames");
        plist->numberFor("format", 0);
    }
    if (!fuzz::writeFile(path, data, size)) return 0;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    bool loaded = cache->addSpriteFramesWithFile(path);
    if (loaded != cache->isLoaded(path)) __builtin_trap();
    if (loaded && !plist) __builtin_trap();  // the loader accepted what the parser refused
    for (const std::string& name : cache->frameNamesOfFile(path)) {
        if (!cache->spriteFrameByName(name)) __builtin_trap();
    }
    cache->removeSpriteFramesFromFile(path);
    cache->removeAll();
    return 0;
}
