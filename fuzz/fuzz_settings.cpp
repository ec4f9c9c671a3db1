// Fuzzes the settings file reader: the input is settings.json; loading never fails, a file it cannot use is
// set aside, and whatever was loaded can be written back and read again to the same values.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/services/settings_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = fuzz::setUp();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry, ec);
    if (!fuzz::writeFile(dir + "settings.json", data, size)) return 0;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->clear();
    store->load(dir);
    float music = store->getFloat("musicVolume", 0.5f);
    std::string text = store->getString("musicVolume");
    bool had = store->has("musicVolume");
    store->setFloat("effectVolume", 0.25f);
    if (!store->flush()) return 0;
    store->clear();
    store->load(dir);
    if (store->has("musicVolume") != had || store->getString("musicVolume") != text) __builtin_trap();
    float again = store->getFloat("musicVolume", 0.5f);
    if (!(again == music || (again != again && music != music))) __builtin_trap();
    if (store->getFloat("effectVolume") != 0.25f) __builtin_trap();
    return 0;
}
