// Makes the fight's particle effects from the particle files under "particleFile/".
#pragma once

#include "engine/widgets/particle_system.h"
#include "game/data/singleton.h"

class ParticleManager : public Singleton<ParticleManager> {
  public:
    bool init() { return true; }

    // A new particle system from "particleFile/" + name; null (with the engine's log line) when it cannot
    // load.
    engine::ParticleSystemPtr getParticleByName(const char* name);
};
