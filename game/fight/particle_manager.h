// Makes the fight's particle effects from the particle files under assets::kParticleFolder.
#pragma once

#include "engine/widgets/particle_system.h"
#include "game/data/singleton.h"

class ParticleManager : public Singleton<ParticleManager> {
  public:
    bool init() { return true; }

    // A new particle system from the file name under the particle folder; null (with the engine's log line)
    // when it cannot load.
    engine::ParticleSystemPtr getParticleByName(const char* name);
};
