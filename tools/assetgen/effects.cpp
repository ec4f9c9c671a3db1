// Particle files: the anger particle that flies from a fallen soldier to the anger gauge, as an emitter
// property list and its soft glowing dot texture.
#include "effects.h"

#include <cmath>
#include <sstream>

#include "bake.h"
#include "game/data/asset_manifest.h"

namespace assetgen {

const std::vector<ParticleSpec>& particleSpecs() {
    static const std::vector<ParticleSpec> specs = {
        {assets::particlePath(assets::kAngerParticle.name),
         assets::kAngerParticle.texture,
         {
             {"maxParticles", 80},
             {"duration", -1},
             {"emitterType", 0},
             {"angle", 90},
             {"angleVariance", 360},
             {"speed", 40},
             {"speedVariance", 20},
             {"gravityx", 0},
             {"gravityy", 30},
             {"radialAcceleration", 0},
             {"radialAccelVariance", 0},
             {"tangentialAcceleration", 0},
             {"tangentialAccelVariance", 0},
             {"particleLifespan", 0.45},
             {"particleLifespanVariance", 0.15},
             {"startColorRed", 1.0},
             {"startColorGreen", 0.55},
             {"startColorBlue", 0.1},
             {"startColorAlpha", 1.0},
             {"startColorVarianceRed", 0.0},
             {"startColorVarianceGreen", 0.15},
             {"startColorVarianceBlue", 0.05},
             {"startColorVarianceAlpha", 0.0},
             {"finishColorRed", 0.9},
             {"finishColorGreen", 0.1},
             {"finishColorBlue", 0.05},
             {"finishColorAlpha", 0.0},
             {"finishColorVarianceRed", 0.0},
             {"finishColorVarianceGreen", 0.0},
             {"finishColorVarianceBlue", 0.0},
             {"finishColorVarianceAlpha", 0.0},
             {"startParticleSize", 28},
             {"startParticleSizeVariance", 8},
             {"finishParticleSize", 6},
             {"finishParticleSizeVariance", 2},
             {"sourcePositionx", 0},
             {"sourcePositiony", 0},
             {"sourcePositionVariancex", 6},
             {"sourcePositionVariancey", 6},
             {"rotationStart", 0},
             {"rotationStartVariance", 0},
             {"rotationEnd", 0},
             {"rotationEndVariance", 0},
             {"blendFuncSource", 770},
             {"blendFuncDestination", 1},
         }},
    };
    return specs;
}

std::string particlePlistText(const ParticleSpec& desc) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : desc.values) {
        o << "    <key>" << key << "</key>\n";
        if (value == std::floor(value) && std::fabs(value) < 1e9)
            o << "    <integer>" << static_cast<long long>(value) << "</integer>\n";
        else
            o << "    <real>" << value << "</real>\n";
    }
    o << "    <key>textureFileName</key>\n    <string>" << desc.texture << "</string>\n";
    o << "</dict>\n</plist>\n";
    return o.str();
}

namespace {

Surface glowDot(int size) {
    Surface s = makeSurface(size, size);
    Context c = makeContext(s);
    double r = size / 2.0;
    cairo_pattern_t* g = cairo_pattern_create_radial(r, r, 0, r, r, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(c.get(), g);
    cairo_paint(c.get());
    cairo_pattern_destroy(g);
    return s;
}

}  // namespace

void addEffectJobs(std::vector<Job>& jobs, const BakeContext&) {
    for (const ParticleSpec& desc : particleSpecs()) {
        const ParticleSpec* sp = &desc;
        jobs.push_back({desc.plist, [sp](const fs::path& out) {
                            fs::path plist = out / sp->plist;
                            return writeText(plist, particlePlistText(*sp)) &&
                                   writePng(glowDot(32), plist.parent_path() / sp->texture);
                        }});
    }
}

}  // namespace assetgen
