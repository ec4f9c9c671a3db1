// Particle effects from files.
#include "game/fight/particle_manager.h"

#include "game/data/asset_manifest.h"

// Loads a particle system by file name, turning a null name into an empty one before the path is
// built.
engine::ParticleSystemPtr ParticleManager::getParticleByName(const char* name) {
    return engine::ParticleSystem::create(assets::particlePath(name ? name : ""));
}
