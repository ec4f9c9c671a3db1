// A quad particle system configured by a particle file: a property list with the usual emitter keys
// (maxParticles, duration, emitterType (0 gravity, 1 radius), angle, speed, gravity, life span, start and
// finish colour and size, their variances, source position variance, blend factors, textureFileName beside
// the file). Particles are emitted at maxParticles / particleLifespan a second for `duration` seconds (-1:
// for ever) and drawn as one textured square each. Random draws come from a generator of the system's own
// with a fixed seed, so a run is repeatable.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/render_queue.h"

namespace engine {

class PropertyList;

class ParticleSystem : public Node {
  public:
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    // Free: particles stay where they were emitted in the world when the emitter moves (trails). Relative:
    // they stay in the emitter's parent. Grouped: they move with the emitter.
    enum class PositionType { Free, Relative, Grouped };

    struct Color4F {
        float r = 0, g = 0, b = 0, a = 0;
    };

    struct Config {
        int maxParticles = 0;
        float duration = -1;
        EmitterMode mode = EmitterMode::Gravity;
        float angle = 0, angleVar = 0;
        float life = 0, lifeVar = 0;
        Color4F startColor, startColorVar, endColor, endColorVar;
        float startSize = 0, startSizeVar = 0, endSize = -1,
              endSizeVar = 0;  // endSize -1: keep the start size
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        Vec2 sourcePosition, posVar;
        BlendFunc blend = BlendFunc::additive();
        std::string textureFile;  // as written in the file, beside it
        // Gravity mode.
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
        // Radius mode.
        float startRadius = 0, startRadiusVar = 0, endRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
    };

    static constexpr int kMaxParticlesLimit = 10000;
    static constexpr uint32_t kDefaultSeed = 0x7e55a41d;

    // A system from a particle file (relative to the resource root); null, with one log line, when the file
    // is missing or malformed.
    static std::shared_ptr<ParticleSystem> create(const std::string& plistPath);
    static std::shared_ptr<ParticleSystem> createWithConfig(const Config& config, TexturePtr texture) {
        return make<ParticleSystem>(config, std::move(texture));
    }
    // Reads the emitter keys of a particle property list; nothing, with the reason in error, when malformed.
    static std::optional<Config> parseConfig(const PropertyList& plist, std::string* error = nullptr);

    ParticleSystem(const Config& config, TexturePtr texture);
    bool init() override;

    // Stops emitting; particles alive finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    // Remove the system from its parent once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    // Restarts the random sequence.
    void setRandomSeed(uint32_t seed) { rng_.seed(seed); }
    const Config& getConfig() const { return config_; }
    float getEmissionRate() const { return emissionRate_; }
    // The blend in use: the file's factors with a source factor of One read as SrcAlpha, since textures keep
    // straight alpha.
    BlendFunc getBlendFunc() const { return blend_; }
    const TexturePtr& getTexture() const { return texture_; }

    // Emits, moves and ages the particles (every frame while on stage).
    void update(float dt) override;
    // Emits one textured square per particle.
    void draw(DrawContext& ctx) override;
    const char* typeName() const override { return "ParticleSystem"; }

  private:
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0, timeToLive = 0;
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    float random11();
    void emit();

    Config config_;
    TexturePtr texture_;
    BlendFunc blend_;
    std::vector<Particle> particles_;
    std::mt19937 rng_{kDefaultSeed};
    float emissionRate_ = 0, emitCounter_ = 0, elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    PositionType positionType_ = PositionType::Free;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace engine
