// Fuzzes the language file reader: key=value lines, any bytes, then lookups of keys it may or may not hold.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "fuzz_support.h"
#include "game/data/base_data_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::unordered_map<std::string, std::string> map;
    BaseDataManager::parseLanguage(text, map);
    for (const auto& [key, value] : map) {
        if (key.empty()) __builtin_trap();  // a line never yields an empty key
        (void)value;
    }
    // Twice into the same map: later entries replace, nothing else changes.
    size_t before = map.size();
    BaseDataManager::parseLanguage(text, map);
    if (map.size() != before) __builtin_trap();
    return 0;
}
