// The whole bake of the shipped content: it passes the check, the engine's readers accept what it wrote, and
// the check reports each kind of fault (missing file, frame, sequence gap, glyph, sound, and the table
// check's findings: a broken reference, a missing language key, a bad value) with what is missing and where.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assetgen_test_support.h"
#include "bake.h"
#include "check.h"
#include "engine/resources/file_system.h"
#include "engine/resources/property_list.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/bitmap_font.h"
#include "engine/widgets/particle_system.h"

namespace {

using namespace assetgen;
namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void replaceFirst(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = slurp(p);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    text.replace(at, from.size(), to);
    std::ofstream(p, std::ios::binary) << text;
}

void eraseLineContaining(const fs::path& p, const std::string& needle) {
    std::istringstream in(slurp(p));
    std::ostringstream out;
    std::string line;
    bool erased = false;
    while (std::getline(in, line)) {
        if (!erased && line.find(needle) != std::string::npos) {
            erased = true;
            continue;
        }
        out << line << "\n";
    }
    ASSERT_TRUE(erased) << needle << " not in " << p;
    std::ofstream(p, std::ios::binary) << out.str();
}

fs::path bakeInto(const fs::path& out, const fs::path& content) {
    BakeOptions o;
    o.out = out;
    o.content = content;
    o.quiet = true;
    EXPECT_EQ(bake(o), 0);
    return out;
}

bool mentions(const CheckReport& r, const std::string& text) {
    for (const std::string& p : r.problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

TEST(Bake, ShippedContentPassesTheCheckAndEachFaultIsReported) {
    fs::path content = assetgen_test::freshDir("content");
    assetgen_test::copyTree(assetgen_test::contentDir(), content);
    fs::path assets = bakeInto(assetgen_test::freshDir("assets"), content);

    CheckReport clean = checkAssets(assets, content);
    for (const std::string& p : clean.problems) ADD_FAILURE() << p;
    EXPECT_GT(clean.filesChecked, 300u);

    fs::remove(assets / "maps" / "40003.png");
    replaceFirst(assets / "common" / "common.plist", "<key>common_redBtn_2.png</key>",
                 "<key>common_redBtn_9.png</key>");
    replaceFirst(assets / "model" / "10001" / "10001_walk.plist", "10001_walk_0003.png",
                 "10001_walk_0009.png");
    eraseLineContaining(assets / "font" / "font_kill.fnt", "char id=26025 ");
    std::ofstream(assets / "sound" / "sound_money.mp3", std::ios::binary) << "not audio";
    fs::copy_file(assets / "icon" / "tessarind_48.png", assets / "icon" / "tessarind_64.png",
                  fs::copy_options::overwrite_existing);
    replaceFirst(content / "xml" / "Soldier.xml", "<model type=\"int\">10002</model>",
                 "<model type=\"int\">19999</model>");
    eraseLineContaining(content / "language" / "conf_lang.txt", "skill_30001_name=");
    // A value that would stop play (every kind of table fault is the table check's own test).
    replaceFirst(content / "xml" / "Role.xml", "<attackSpeed type=\"float\">0.09<",
                 "<attackSpeed type=\"float\">0<");

    CheckReport r = checkAssets(assets, content);
    const char* expected[] = {
        "missing file: maps/40003.png",
        "missing frame common_redBtn_2.png in common/common.plist",
        "sequence 10001_walk in model/10001/10001_walk.plist has a gap after frame 2",
        "font/font_kill.fnt lacks 1 glyphs: 斩",
        "not a playable sound file: sound/sound_money.mp3",
        "icon of the wrong size: icon/tessarind_64.png is 48x48",
        "Soldier.xml record 10002 field model: model 19999 does not exist",
        "missing file: model/19999/19999_walk.plist",
        "Skill.xml record 30001 field name: language key skill_30001_name missing",
        "Role.xml record 20001 field attackSpeed: a strike's frame time must be above 0, is 0",
    };
    for (const char* e : expected) EXPECT_TRUE(mentions(r, e)) << "not reported: " << e;
}

TEST(Bake, EngineReadersAcceptEverySheetFontAndParticleFile) {
    fs::path assets = bakeInto(assetgen_test::freshDir("assets"), assetgen_test::contentDir());
    engine::FileSystem::getInstance()->setResourceRoot(assets.string() + "/");
    auto* cache = engine::SpriteFrameCache::getInstance();
    int sheets = 0, fonts = 0, particles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        std::string rel = fs::relative(entry.path(), assets).string();
        if (entry.path().extension() == ".plist") {
            std::string err;
            auto plist = engine::PropertyList::parse(slurp(entry.path()), &err);
            ASSERT_TRUE(plist) << rel << ": " << err;
            if (rel.rfind("particleFile/", 0) == 0) {
                EXPECT_TRUE(engine::ParticleSystem::parseConfig(*plist, &err)) << rel << ": " << err;
                ++particles;
            } else {
                EXPECT_TRUE(cache->addSpriteFramesWithFile(rel)) << rel;
                EXPECT_FALSE(cache->frameNamesOfFile(rel).empty()) << rel;
                cache->removeSpriteFramesFromFile(rel);
                ++sheets;
            }
        } else if (entry.path().extension() == ".fnt") {
            std::string err;
            auto font = engine::BitmapFont::parse(slurp(entry.path()), &err);
            ASSERT_TRUE(font) << rel << ": " << err;
            EXPECT_NE(font->glyph(U'0'), nullptr) << rel;
            ++fonts;
        }
    }
    EXPECT_GT(sheets, 300);
    EXPECT_EQ(fonts, 11);
    EXPECT_EQ(particles, 1);
}

TEST(Bake, SameInputsGiveTheSameFiles) {
    fs::path a = assetgen_test::freshDir("det-a"), b = assetgen_test::freshDir("det-b");
    for (const fs::path& out : {a, b}) {
        BakeOptions o;
        o.out = out;
        o.content = assetgen_test::contentDir();
        o.quiet = true;
        o.only = "model/2000";  // the warriors: the largest sheets, drawn on many threads
        ASSERT_EQ(bake(o), 0);
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a)) {
        if (!entry.is_regular_file()) continue;
        fs::path other = b / fs::relative(entry.path(), a);
        EXPECT_EQ(slurp(entry.path()), slurp(other)) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 20);
}

}  // namespace
