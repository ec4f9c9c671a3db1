// Every file the game can ask for is in the baked assets: each entry of the asset manifest, and every path
// the shipped tables lead to (each soldier's and warrior's sheets, each skill's hit sheet and sound, each
// battlefield's map and mini map, each general's portraits), built through the game's own rules.
#include "game/data/asset_manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/widgets/bitmap_font.h"
#include "engine/widgets/font_cache.h"
#include "game/data/base_data_manager.h"
#include "game/data/model_rule.h"
#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"
#include "game/data/scene_rule.h"
#include "game/data/string_utils.h"
#include "tests/game/data/data_test_support.h"

namespace {
namespace fs = std::filesystem;

const std::string kAssets = std::string(TESSARIND_ASSETS_DIR) + "/";

std::vector<int> ids(const char* table) {
    std::vector<int> out;
    for (const auto& [key, record] : *BaseDataManager::getInstance()->getXml(table))
        out.push_back(StringUtils::stringToInt(key));
    return out;
}

// The RoleStatus number of an animation name of the manifest.
int status(const char* animation) {
    for (int s = 1; s < assets::kAnimationCount; ++s)
        if (std::string(assets::animationName(s)) == animation) return s;
    ADD_FAILURE() << "no status plays " << animation;
    return 0;
}

class AssetManifest : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::useRoots(kAssets, writable_.path()); }

    // A sheet: its property list and the picture beside it.
    void sheet(const std::string& stemPath) {
        paths_.insert(stemPath + ".plist");
        paths_.insert(stemPath + ".png");
    }
    void skill(int id) {
        ModelRule* models = ModelRule::getInstance();
        sheet(models->getModelPath(id) + models->getSkillHitFrameName(id, false));
        paths_.insert(assets::skillSound(id));
    }
    std::vector<std::string> missing() const {
        std::vector<std::string> out;
        for (const std::string& p : paths_)
            if (!fs::is_regular_file(kAssets + p)) out.push_back(p);
        return out;
    }

    testsupport::TempDir writable_;
    std::set<std::string> paths_;
};

std::string listed(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& p : paths) text += "\n  " + p;
    return text;
}
}  // namespace

TEST_F(AssetManifest, EveryFixedEntryIsBaked) {
    for (const assets::Sheet& s : assets::kSheets) paths_.insert({s.plist, s.texture});
    for (const char* image : assets::kImages) paths_.insert(image);
    for (const char* font : assets::kFonts) {
        paths_.insert(font);
        const std::vector<std::string> pages = engine::BitmapFont::pageImages(font);
        EXPECT_FALSE(pages.empty()) << font << " names no page";
        paths_.insert(pages.begin(), pages.end());
    }
    for (const assets::Particle& p : assets::kParticles)
        paths_.insert({assets::particlePath(p.name), assets::particlePath(p.texture)});
    for (const std::string& music : assets::musicFiles()) paths_.insert(music);
    for (const char* effect : assets::kEffectSounds) paths_.insert(effect);
    paths_.insert({assets::kDefaultFont, assets::kLanguageFile});
    for (const auto& table : fs::directory_iterator(testsupport::contentRoot() + "xml"))
        if (table.path().extension() == ".xml")
            paths_.insert(assets::kTablesFolder + table.path().filename().string());
    const std::vector<std::string> absent = missing();
    EXPECT_TRUE(absent.empty()) << "not in " << kAssets << ":" << listed(absent);
    // The engine falls back to the face the bake copies.
    EXPECT_STREQ(assets::kDefaultFont, engine::FontCache::kDefaultFontAsset);
}

TEST_F(AssetManifest, EveryPathTheShippedTablesLeadToIsBaked) {
    NPCRule* npcs = NPCRule::getInstance();
    RoleRule* roles = RoleRule::getInstance();
    SceneRule* scenes = SceneRule::getInstance();
    testsupport::LogCapture log;
    const std::vector<int> soldiers = ids("Soldier.xml"), warriors = ids("Role.xml");
    const std::vector<int> battlefields = scenes->getAllSceneId();
    ASSERT_FALSE(soldiers.empty());
    ASSERT_FALSE(warriors.empty());
    ASSERT_FALSE(battlefields.empty());
    for (int id : soldiers) {
        for (const char* animation : assets::kSoldierAnimations)
            sheet(npcs->getNpcImgPath(id) + npcs->getNpcFrameNameByNpcId(id, status(animation), false));
        if (int skillId = npcs->getNpcSkillId(id); skillId != 0) skill(skillId);
    }
    for (int id : warriors) {
        for (const char* animation : assets::kWarriorAnimations)
            sheet(roles->getRoleImgPath(id) + roles->getRoleFrameNameByRoleId(id, status(animation), false));
        skill(roles->getRoleSkillId(id));
    }
    for (int id : battlefields) {
        paths_.insert({assets::battlefieldMap(scenes->getSceneImgId(id)), assets::miniMap(id)});
        for (int general : scenes->getSceneBossId(id)) {
            const int model = npcs->getNpcModelId(general);
            paths_.insert({assets::bossAvatar(model, true), assets::bossAvatar(model, false)});
        }
    }
    const std::vector<std::string> absent = missing();
    EXPECT_TRUE(absent.empty()) << "not in " << kAssets << ":" << listed(absent);
    for (const auto& line : log.lines()) ADD_FAILURE() << "the tables: " << line;
}

// The one list of the tables names every table the content ships and no other, in alphabetical order, which
// the table fuzzer's seeds (fuzz/make_corpus.sh) assume when they pick a table by its place.
TEST(AssetManifestTables, TheTableListIsTheShippedTablesInAlphabeticalOrder) {
    std::set<std::string> shipped;
    for (const auto& table : fs::directory_iterator(testsupport::contentRoot() + assets::kTablesFolder))
        if (table.path().extension() == ".xml") shipped.insert(table.path().filename().string());
    const std::vector<std::string> listed(std::begin(assets::kTables), std::end(assets::kTables));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), shipped);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
}
