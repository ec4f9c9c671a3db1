// Particle systems: reading particle files (and rejecting malformed ones), the emission rate and duration,
// removal when finished, repeatable random draws, straight-alpha blending and where particles stay when the
// emitter moves.
#include "engine/widgets/particle_system.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/director.h"
#include "engine/resources/property_list.h"
#include "widget_test_support.h"

namespace {
using namespace engine;

using Keys = std::map<std::string, std::string>;  // key → value element, e.g. "<real>1</real>"

Keys baseKeys() {
    return {{"maxParticles", "<integer>50</integer>"},
            {"duration", "<real>-1</real>"},
            {"emitterType", "<integer>0</integer>"},
            {"angle", "<real>90</real>"},
            {"angleVariance", "<real>0</real>"},
            {"speed", "<real>0</real>"},
            {"gravityx", "<real>0</real>"},
            {"gravityy", "<real>0</real>"},
            {"particleLifespan", "<real>1</real>"},
            {"startColorRed", "<real>1</real>"},
            {"startColorGreen", "<real>0.5</real>"},
            {"startColorBlue", "<real>0</real>"},
            {"startColorAlpha", "<real>1</real>"},
            {"finishColorAlpha", "<real>0</real>"},
            {"startParticleSize", "<real>8</real>"},
            {"finishParticleSize", "<real>-1</real>"},
            {"blendFuncSource", "<integer>770</integer>"},
            {"blendFuncDestination", "<integer>1</integer>"},
            {"textureFileName", "<string>dot.png</string>"}};
}

std::string plistText(const Keys& keys) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [k, v] : keys) s += "<key>" + k + "</key>" + v + "\n";
    return s + "</dict></plist>\n";
}

PropertyList parsed(const Keys& keys) {
    auto p = PropertyList::parse(plistText(keys));
    EXPECT_TRUE(p.has_value());
    return p ? *p : PropertyList::makeDict({});
}

TEST(ParticleConfig, ReadsTheEmitterKeys) {
    Keys keys = baseKeys();
    keys["sourcePositionVariancex"] = "<real>12</real>";
    keys["speedVariance"] = "<string>3.5</string>";  // numbers written as text are accepted
    std::string error;
    auto c = ParticleSystem::parseConfig(parsed(keys), &error);
    ASSERT_TRUE(c.has_value()) << error;
    EXPECT_EQ(c->maxParticles, 50);
    EXPECT_EQ(c->mode, ParticleSystem::EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(c->angle, 90);
    EXPECT_FLOAT_EQ(c->posVar.x, 12);
    EXPECT_FLOAT_EQ(c->speedVar, 3.5f);
    EXPECT_FLOAT_EQ(c->startColor.g, 0.5f);
    EXPECT_EQ(c->blend, BlendFunc::additive());
    EXPECT_EQ(c->textureFile, "dot.png");
}

struct BadCase {
    const char* name;
    std::string key, value;  // an empty value removes the key
    const char* reason;
};

class MalformedParticleFiles : public testing::TestWithParam<BadCase> {};

TEST_P(MalformedParticleFiles, AreRejectedWithAReason) {
    Keys keys = baseKeys();
    if (GetParam().value.empty()) {
        keys.erase(GetParam().key);
    } else {
        keys[GetParam().key] = GetParam().value;
    }
    std::string error;
    EXPECT_FALSE(ParticleSystem::parseConfig(parsed(keys), &error).has_value());
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedParticleFiles,
    testing::Values(
        BadCase{"NoMaxParticles", "maxParticles", "", "missing maxParticles"},
        BadCase{"MaxParticlesNotANumber", "maxParticles", "<string>many</string>", "maxParticles is not"},
        BadCase{"NoParticles", "maxParticles", "<integer>0</integer>", "maxParticles must"},
        BadCase{"TooManyParticles", "maxParticles", "<integer>1000000</integer>", "maxParticles must"},
        BadCase{"SpeedIsADict", "speed", "<dict/>", "speed is not"},
        BadCase{"UnknownEmitterType", "emitterType", "<integer>2</integer>", "emitterType"},
        BadCase{"NoLifespan", "particleLifespan", "<real>0</real>", "particleLifespan"},
        BadCase{"NegativeDuration", "duration", "<real>-3</real>", "duration"},
        BadCase{"BadBlend", "blendFuncSource", "<integer>12345</integer>", "blend"},
        BadCase{"NoTexture", "textureFileName", "", "textureFileName"},
        BadCase{"TextureOutsideTheFolder", "textureFileName", "<string>../x.png</string>",
                "textureFileName"}),
    [](const testing::TestParamInfo<BadCase>& p) { return p.param.name; });

TEST(ParticleConfig, RootMustBeADict) {
    auto p = PropertyList::parse("<plist version=\"1.0\"><array/></plist>");
    ASSERT_TRUE(p.has_value());
    EXPECT_FALSE(ParticleSystem::parseConfig(*p).has_value());
}

class ParticleSystemTest : public testing::Test {
  protected:
    void SetUp() override {
        root_ = widget_test::freshResourceRoot();
        widget_test::writePng(root_, "particleFile/dot.png", 8, 8, {255, 255, 255, 255});
        scene_ = widget_test::runScene();
    }
    void TearDown() override { widget_test::resetDirector(); }
    ParticleSystemPtr load(const Keys& keys) {
        widget_test::writeText(root_, "particleFile/test.plist", plistText(keys));
        auto p = ParticleSystem::create("particleFile/test.plist");
        if (p) scene_->addChild(p);
        return p;
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->step(1.0f / 60);
    }
    std::string root_;
    std::shared_ptr<Scene> scene_;
};

TEST_F(ParticleSystemTest, FileLoadsItsTextureBesideIt) {
    auto p = load(baseKeys());
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->getTexture()->isPlaceholder());
    EXPECT_EQ(p->getTexture()->width(), 8);
}

TEST_F(ParticleSystemTest, MissingOrMalformedFilesAreRejectedWithALogLine) {
    widget_test::LogCapture log;
    EXPECT_EQ(ParticleSystem::create("particleFile/none.plist"), nullptr);
    EXPECT_EQ(log.count("particleFile/none.plist"), 1u);
    Keys keys = baseKeys();
    keys.erase("angle");
    EXPECT_EQ(load(keys), nullptr);
    EXPECT_EQ(log.count("particleFile/test.plist rejected: missing angle"), 1u);
    widget_test::writeText(root_, "particleFile/test.plist", "<plist><dict><key>a</key></dict>");
    EXPECT_EQ(ParticleSystem::create("particleFile/test.plist"), nullptr);
}

TEST_F(ParticleSystemTest, EmitsMaxParticlesPerLifespanAndNeverMoreThanTheMaximum) {
    auto p = load(baseKeys());
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 50);
    step(30);  // half a second at 50 a second
    EXPECT_NEAR(static_cast<double>(p->getParticleCount()), 25, 1);
    step(120);
    EXPECT_LE(p->getParticleCount(), 50u);
    EXPECT_GE(p->getParticleCount(), 48u);
    // One square of the start size each (those faded out entirely are not drawn).
    RenderQueue q = widget_test::draw(*scene_);
    EXPECT_LE(q.quads.size(), p->getParticleCount());
    ASSERT_FALSE(q.quads.empty());
    EXPECT_FLOAT_EQ(q.quads[0].v[3].pos.x - q.quads[0].v[0].pos.x, 8);
}

TEST_F(ParticleSystemTest, StopsAfterItsDurationAndRemovesItselfWhenAsked) {
    Keys keys = baseKeys();
    keys["duration"] = "<real>0.2</real>";
    keys["particleLifespan"] = "<real>0.5</real>";
    auto p = load(keys);
    p->setAutoRemoveOnFinish(true);
    step(18);
    EXPECT_FALSE(p->isActive());
    size_t emitted = p->getParticleCount();
    EXPECT_NEAR(static_cast<double>(emitted), 20, 2);  // 100 a second for 0.2 s
    step(6);
    EXPECT_LE(p->getParticleCount(), emitted);
    step(30);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    Keys keys = baseKeys();
    keys["angleVariance"] = "<real>180</real>";
    keys["speed"] = "<real>40</real>";
    keys["speedVariance"] = "<real>20</real>";
    auto a = load(keys);
    auto b = load(keys);
    auto c = load(keys);
    c->setRandomSeed(12345);
    step(20);
    auto quads = [](ParticleSystem& p) { return widget_test::draw(p).quads; };
    std::vector<Quad> qa = quads(*a), qb = quads(*b), qc = quads(*c);
    ASSERT_EQ(qa.size(), qb.size());
    ASSERT_FALSE(qa.empty());
    bool differs = false;
    for (size_t i = 0; i < qa.size(); ++i) {
        EXPECT_EQ(qa[i].v[0].pos, qb[i].v[0].pos);
        differs |= !(qa[i].v[0].pos == qc[i].v[0].pos);
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, SourceFactorOneReadsAsSourceAlphaForStraightAlphaTextures) {
    Keys keys = baseKeys();
    keys["blendFuncSource"] = "<integer>1</integer>";
    keys["blendFuncDestination"] = "<integer>771</integer>";
    keys["finishColorRed"] = "<real>1</real>";
    keys["finishColorGreen"] = "<real>0.5</real>";
    keys["finishColorAlpha"] = "<real>1</real>";
    auto p = load(keys);
    EXPECT_EQ(p->getBlendFunc(), BlendFunc::alpha());
    step(5);
    RenderQueue q = widget_test::draw(*p);
    ASSERT_FALSE(q.quads.empty());
    EXPECT_EQ(q.quads[0].blend, BlendFunc::alpha());
    EXPECT_EQ(q.quads[0].v[0].color, (Color4B{255, 128, 0, 255}));
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindAMovingEmitterGroupedOnesFollowIt) {
    Keys keys = baseKeys();
    keys["maxParticles"] = "<integer>100</integer>";
    keys["particleLifespan"] = "<real>10</real>";  // one every 0.1 s
    keys["duration"] = "<real>0.15</real>";
    keys["finishColorAlpha"] = "<real>1</real>";
    keys["sourcePositionx"] = "<real>100</real>";
    keys["sourcePositiony"] = "<real>50</real>";
    auto free = load(keys);
    auto grouped = load(keys);
    grouped->setPositionType(ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(free->getPosition(), Vec2(100, 50));  // the file's source position
    step(12);
    ASSERT_EQ(free->getParticleCount(), 1u);
    free->setPosition(300, 50);
    grouped->setPosition(300, 50);
    auto centre = [](const Quad& q) { return (q.v[0].pos + q.v[3].pos) / 2; };
    EXPECT_EQ(centre(widget_test::draw(*scene_).quads[0]), Vec2(100, 50));
    EXPECT_EQ(centre(widget_test::draw(*scene_).quads[1]), Vec2(300, 50));
}

}  // namespace
