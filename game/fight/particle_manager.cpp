// Particle effects from files.
#include "game/fight/particle_manager.h"

#include <string>

engine::ParticleSystemPtr ParticleManager::getParticleByName(const char* name) {
    return engine::ParticleSystem::create(std::string("particleFile/") + (name ? name : ""));
}
