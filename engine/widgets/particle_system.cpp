// Particle file reading, emission, simulation and drawing.
#include "engine/widgets/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/resources/property_list.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/quad_builder.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Reads the number keys of one dict, collecting the first problem.
class NumberReader {
  public:
    explicit NumberReader(const PropertyList& dict) : dict_(dict) {}
    std::string error;

    float get(const std::string& key, float fallback) { return read(key, fallback, false); }
    float required(const std::string& key) { return read(key, 0, true); }

  private:
    float read(const std::string& key, float fallback, bool required) {
        const PropertyList* v = dict_.find(key);
        if (!v) {
            if (required && error.empty()) error = "missing " + key;
            return fallback;
        }
        double d = v->asNumber(std::numeric_limits<double>::quiet_NaN());
        if (!std::isfinite(d)) {
            if (error.empty()) error = key + " is not a number";
            return fallback;
        }
        return static_cast<float>(d);
    }
    const PropertyList& dict_;
};

std::optional<BlendFactor> blendFactor(float v) {
    int i = static_cast<int>(v);
    if (static_cast<float>(i) != v) return std::nullopt;
    if (i == 0 || i == 1 || (i >= 0x0300 && i <= 0x0307)) return static_cast<BlendFactor>(i);
    return std::nullopt;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

std::optional<ParticleSystem::Config> ParticleSystem::parseConfig(const PropertyList& plist,
                                                                  std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<Config> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!plist.isDict()) return fail("the root is not a dict");
    NumberReader n(plist);
    Config c;
    float maxParticles = n.required("maxParticles");
    c.duration = n.required("duration");
    float type = n.get("emitterType", 0);
    c.angle = n.required("angle");
    c.angleVar = n.get("angleVariance", 0);
    c.life = n.required("particleLifespan");
    c.lifeVar = n.get("particleLifespanVariance", 0);
    auto color = [&n](const std::string& prefix) {
        return Color4F{n.get(prefix + "Red", 0), n.get(prefix + "Green", 0), n.get(prefix + "Blue", 0),
                       n.get(prefix + "Alpha", 0)};
    };
    c.startColor = color("startColor");
    c.startColorVar = color("startColorVariance");
    c.endColor = color("finishColor");
    c.endColorVar = color("finishColorVariance");
    c.startSize = n.get("startParticleSize", 0);
    c.startSizeVar = n.get("startParticleSizeVariance", 0);
    c.endSize = n.get("finishParticleSize", -1);
    c.endSizeVar = n.get("finishParticleSizeVariance", 0);
    c.startSpin = n.get("rotationStart", 0);
    c.startSpinVar = n.get("rotationStartVariance", 0);
    c.endSpin = n.get("rotationEnd", 0);
    c.endSpinVar = n.get("rotationEndVariance", 0);
    c.sourcePosition = {n.get("sourcePositionx", 0), n.get("sourcePositiony", 0)};
    c.posVar = {n.get("sourcePositionVariancex", 0), n.get("sourcePositionVariancey", 0)};
    float src = n.get("blendFuncSource", static_cast<float>(BlendFactor::SrcAlpha));
    float dst = n.get("blendFuncDestination", static_cast<float>(BlendFactor::One));
    c.gravity = {n.get("gravityx", 0), n.get("gravityy", 0)};
    c.speed = n.get("speed", 0);
    c.speedVar = n.get("speedVariance", 0);
    c.radialAccel = n.get("radialAcceleration", 0);
    c.radialAccelVar = n.get("radialAccelVariance", 0);
    c.tangentialAccel = n.get("tangentialAcceleration", 0);
    c.tangentialAccelVar = n.get("tangentialAccelVariance", 0);
    c.startRadius = n.get("maxRadius", 0);
    c.startRadiusVar = n.get("maxRadiusVariance", 0);
    c.endRadius = n.get("minRadius", 0);
    c.rotatePerSecond = n.get("rotatePerSecond", 0);
    c.rotatePerSecondVar = n.get("rotatePerSecondVariance", 0);
    if (!n.error.empty()) return fail(n.error);

    if (maxParticles < 1 || maxParticles > kMaxParticlesLimit || maxParticles != std::floor(maxParticles)) {
        return fail("maxParticles must be a whole number from 1 to " + std::to_string(kMaxParticlesLimit));
    }
    c.maxParticles = static_cast<int>(maxParticles);
    if (type != 0 && type != 1) return fail("emitterType must be 0 (gravity) or 1 (radius)");
    c.mode = type == 0 ? EmitterMode::Gravity : EmitterMode::Radius;
    if (c.life <= 0) return fail("particleLifespan must be positive");
    if (c.duration < 0 && c.duration != -1) return fail("duration must be -1 (for ever) or at least 0");
    auto s = blendFactor(src), d = blendFactor(dst);
    if (!s || !d) return fail("blendFuncSource/blendFuncDestination is not a blend factor");
    c.blend = {*s, *d};

    const PropertyList* tex = plist.find("textureFileName");
    if (!tex || !tex->isString() || tex->asString().empty()) return fail("missing textureFileName");
    c.textureFile = tex->asString();
    // The texture lies beside the particle file.
    if (c.textureFile[0] == '/' || c.textureFile.find("..") != std::string::npos)
        return fail("bad textureFileName");
    return c;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
    // A file is read and parsed once; an effect that plays again (the anger burst, say) reuses the result.
    // Rejected files are remembered too, so they are logged once.
    using Parsed = std::unordered_map<std::string, std::optional<Config>>;
    static Parsed* const cache = [] {
        auto* made = new Parsed();
        ResetRegistry::add([made] { made->clear(); });
        return made;
    }();
    Parsed& parsed = *cache;
    auto it = parsed.find(plistPath);
    if (it == parsed.end()) {
        std::optional<Config> config;
        if (std::optional<PropertyList> plist = PropertyList::load(plistPath)) {
            std::string error;
            config = parseConfig(*plist, &error);
            if (!config) ENGINE_LOG("particle file %s rejected: %s", plistPath.c_str(), error.c_str());
        }  // else the loader has logged why
        it = parsed.emplace(plistPath, std::move(config)).first;
    }
    if (!it->second) return nullptr;
    const Config& config = *it->second;
    TexturePtr texture = TextureCache::getInstance()->addImage(directoryOf(plistPath) + config.textureFile);
    return createWithConfig(config, std::move(texture));
}

ParticleSystem::ParticleSystem(const Config& config, TexturePtr texture)
    : config_(config), texture_(std::move(texture)) {
    anchor_ = {0.5f, 0.5f};
    position_ = config_.sourcePosition;
    blend_ = config_.blend;
    if (blend_.src == BlendFactor::One) blend_.src = BlendFactor::SrcAlpha;
    emissionRate_ = config_.life > 0 ? static_cast<float>(config_.maxParticles) / config_.life : 0;
}

bool ParticleSystem::init() {
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    scheduleUpdate();
    return Node::init();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

float ParticleSystem::random11() {
    return static_cast<float>(static_cast<double>(rng_()) / 4294967295.0 * 2.0 - 1.0);
}

void ParticleSystem::emit() {
    const Config& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random11());
    p.pos = {c.posVar.x * random11(), c.posVar.y * random11()};
    p.startPos =
        positionType_ == PositionType::Free ? convertToWorldSpace(getAnchorPointInPoints()) : getPosition();
    Color4F start{clamp01(c.startColor.r + c.startColorVar.r * random11()),
                  clamp01(c.startColor.g + c.startColorVar.g * random11()),
                  clamp01(c.startColor.b + c.startColorVar.b * random11()),
                  clamp01(c.startColor.a + c.startColorVar.a * random11())};
    Color4F end{clamp01(c.endColor.r + c.endColorVar.r * random11()),
                clamp01(c.endColor.g + c.endColorVar.g * random11()),
                clamp01(c.endColor.b + c.endColorVar.b * random11()),
                clamp01(c.endColor.a + c.endColorVar.a * random11())};
    float life = p.timeToLive > 0 ? p.timeToLive : 1;
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    float endSize = c.endSize == -1 ? startSize : std::max(0.0f, c.endSize + c.endSizeVar * random11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / life;
    float startSpin = c.startSpin + c.startSpinVar * random11();
    float endSpin = c.endSpin + c.endSpinVar * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    float a = (c.angle + c.angleVar * random11()) * kDegToRad;
    if (c.mode == EmitterMode::Gravity) {
        float speed = c.speed + c.speedVar * random11();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * random11();
        p.radius = startRadius;
        p.deltaRadius = (c.endRadius - startRadius) / life;
        p.angle = a;
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kDegToRad;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    auto self = shared_from_this();  // removing itself below must not free it mid-update
    if (active_ && emissionRate_ > 0) {
        float interval = 1.0f / emissionRate_;
        if (particles_.size() < static_cast<size_t>(config_.maxParticles)) emitCounter_ += dt;
        while (particles_.size() < static_cast<size_t>(config_.maxParticles) && emitCounter_ > interval) {
            emit();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        if (config_.duration != -1 && config_.duration < elapsed_) stopSystem();
    }
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (config_.mode == EmitterMode::Gravity) {
            Vec2 radial;
            float len = p.pos.length();
            if (len > 0) radial = p.pos / len;
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0; }),
                     particles_.end());
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent();
}

void ParticleSystem::draw(DrawContext& ctx) {
    if (particles_.empty() || !texture_) return;
    Color4B node = displayedColor(ctx);
    if (node.a == 0) return;
    auto channel = [](float v, uint8_t tint) {
        return static_cast<uint8_t>(std::lround(clamp01(v) * static_cast<float>(tint)));
    };
    Vec2 here = getPosition();
    for (const Particle& p : particles_) {
        Color4B color{channel(p.color.r, node.r), channel(p.color.g, node.g), channel(p.color.b, node.b),
                      channel(p.color.a, node.a)};
        if (color.a == 0 || p.size <= 0) continue;
        Vec2 at = p.pos;
        bool world = false;
        if (positionType_ == PositionType::Free) {
            at = p.startPos + p.pos;
            world = true;
        } else if (positionType_ == PositionType::Relative) {
            at = p.pos + (p.startPos - here);
        }
        if (!world) at += getAnchorPointInPoints();
        Rect local(at.x - p.size / 2, at.y - p.size / 2, p.size, p.size);
        QuadBuilder::emitTexture(ctx, texture_, local, p.rotation, color, blend_, world);
    }
}

}  // namespace engine
