// Fuzzes the particle-file reader: property list, emitter configuration, and a short run of the emitter the
// configuration describes.
#include <cstdint>
#include <string>

#include "engine/resources/property_list.h"
#include "engine/widgets/particle_system.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    auto plist = engine::PropertyList::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!plist) return 0;
    std::string error;
    auto config = engine::ParticleSystem::parseConfig(*plist, &error);
    if (!config) return 0;
    if (config->maxParticles < 0 || config->maxParticles > engine::ParticleSystem::kMaxParticlesLimit) {
        __builtin_trap();  // the limit is the reader's promise
    }
    auto system = engine::ParticleSystem::createWithConfig(*config, nullptr);
    if (!system) return 0;
    for (int i = 0; i < 6; ++i) system->update(0.25f);
    system->stopSystem();
    system->update(0.25f);
    return 0;
}
