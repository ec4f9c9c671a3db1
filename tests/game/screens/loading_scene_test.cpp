// The loading screen and its image lists: every texture of the battlefield decoded on the loader thread with
// the bar and fire following each completion, cached, missing and duplicate images all counted once per
// request so the screen always gets through, completions after the screen has gone, and the sheet it drops.
//
// The fixture battlefield 40001 has the general 901, the skill soldier 902 and the soldier 903 listed twice;
// 901 and 903 share the model 801. Warrior 20001 (model 811) has every sheet on disk; battlefield 40002 with
// warrior 20002 (model 812) lacks the warrior's sheets and one soldier's, and its map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/resources/asset_arrival.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "game/fight/fight_scene_facade.h"
#include "game/record/user_data.h"
#include "game/screens/loading_scene.h"
#include "game/screens/loading_scene_facade.h"
#include "game/screens/resource_manager.h"
#include "screens_test_support.h"

namespace {

const char* const kScenes = R"(<?xml version="1.0" encoding="UTF-8"?>
<Scenes>
  <Scene><id type="int">40001</id><bossIds type="string">901</bossIds><skillSoldierIds type="string">902</skillSoldierIds><soldierIds type="string">903_903</soldierIds></Scene>
  <Scene><id type="int">40002</id><bossIds type="string">901</bossIds><skillSoldierIds type="string">904</skillSoldierIds><soldierIds type="string">903</soldierIds></Scene>
</Scenes>
)";
const char* const kSoldiers = R"(<?xml version="1.0" encoding="UTF-8"?>
<Soldiers>
  <Soldier><id type="int">901</id><model type="int">801</model><skillId type="int">0</skillId></Soldier>
  <Soldier><id type="int">902</id><model type="int">802</model><skillId type="int">30001</skillId></Soldier>
  <Soldier><id type="int">903</id><model type="int">801</model><skillId type="int">0</skillId></Soldier>
  <Soldier><id type="int">904</id><model type="int">804</model><skillId type="int">30003</skillId></Soldier>
</Soldiers>
)";
const char* const kRoles = R"(<?xml version="1.0" encoding="UTF-8"?>
<Roles>
  <Role><id type="int">20001</id><model type="int">811</model><skillId type="int">30002</skillId></Role>
  <Role><id type="int">20002</id><model type="int">812</model><skillId type="int">30002</skillId></Role>
</Roles>
)";

std::vector<std::string> sheets(const std::string& folder, int model,
                                std::initializer_list<const char*> stems) {
    std::vector<std::string> out;
    for (const char* s : stems) out.push_back(folder + std::to_string(model) + "_" + s + ".png");
    return out;
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<std::string> kSoldierSheets = sheets("model/801/", 801, {"die", "walk", "hurt"});
const std::vector<std::string> kSkillSoldierSheets =
    join({sheets("model/802/", 802, {"die", "walk", "hurt"}), {"model/30001/30001_skill_hit.png"}});
// The images of the fight itself that follow the actors', the map and the HUD.
std::vector<std::string> fightImages(int battlefield, int warrior) {
    return ResourceManager::getInstance()->getFightResourceImg(battlefield, warrior);
}

std::vector<std::string> warriorSheets(int model) {
    return join({sheets("model/" + std::to_string(model) + "/", model,
                        {"attack_1", "attack_2", "attack_3", "attack_4", "attack_5", "run", "skill",
                         "skill_effect", "stand"}),
                 {"model/30002/30002_skill_hit.png"}});
}

}  // namespace

class LoadingSceneTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        fixture = fixtureFolder();
        temp.write("fixture/xml/Scenes.xml", kScenes);
        temp.write("fixture/xml/Soldier.xml", kSoldiers);
        temp.write("fixture/xml/Role.xml", kRoles);
        // Every sheet of battlefield 40001 and warrior 20001 exists; model 804 has only its die sheet.
        for (const auto& path : join({kSoldierSheets, kSkillSoldierSheets, warriorSheets(811)})) image(path);
        image("model/804/804_die.png");
        std::filesystem::remove(fixture + "model/30001/30001_skill_hit.png");  // the baked one is used
        std::filesystem::remove(fixture + "model/30002/30002_skill_hit.png");
        useBattlefield(40001, 20001);
    }

    void image(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(fixture + path).parent_path());
        std::filesystem::copy_file(std::string(TESSARIND_ASSETS_DIR) + "/common/fire_loading.png",
                                   fixture + path, std::filesystem::copy_options::overwrite_existing);
    }
    static void useBattlefield(int sceneId, int roleId) {
        UserData::getInstance()->setCurrentSceneId(sceneId);
        UserData::getInstance()->setCurrentRoleId(roleId);
    }
    // Opens the loading screen through its facade and steps once, so it is on stage and has asked for its
    // images. The test holds the screen, which the fight's scene replaces in the step of the last completion.
    std::shared_ptr<LoadingScene> open() {
        LoadingSceneFacade::getInstance()->openLoadingScene();
        director()->step(0);
        auto screens = overlays<LoadingScene>();
        if (screens.size() != 1) return nullptr;
        return std::static_pointer_cast<LoadingScene>(screens[0]->shared_from_this());
    }
    static bool finished(const std::shared_ptr<LoadingScene>& screen) {
        return screen->getLoadList().empty();
    }
    // The fight layer has replaced the loading screen.
    static void expectFight() {
        engine::Node* fight = FightSceneFacade::getInstance()->getFightScene();
        ASSERT_NE(fight, nullptr);
        EXPECT_EQ(fight->getParent(), director()->getRunningScene());
        EXPECT_TRUE(overlays<LoadingScene>().empty());
    }

    std::string fixture;
};

TEST_F(LoadingSceneTest, ImageListsFollowTheAnimationsAndSkillOfEachActor) {
    ResourceManager* resources = ResourceManager::getInstance();
    EXPECT_EQ(resources->getNpcResourceImg(901), kSoldierSheets) << "no skill: three sheets";
    EXPECT_EQ(resources->getNpcResourceImg(902), kSkillSoldierSheets) << "a skill adds its hit sheet";
    EXPECT_EQ(resources->getRoleResourceImg(20001), warriorSheets(811)) << "a warrior always has ten";
}

TEST_F(LoadingSceneTest, TheBattlefieldLoadsWithDuplicatesAndReachesTheEndOfTheBar) {
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getPosition(), engine::Vec2(568, 320)) << "origin at the window centre";
    const auto actors = join({kSoldierSheets,
                              kSkillSoldierSheets,
                              kSoldierSheets,
                              kSoldierSheets,
                              warriorSheets(811),
                              {"maps/40001.png", "ui/fightUI/fightUI.png"}});
    const auto expected = join({actors, fightImages(40001, 20001)});
    EXPECT_EQ(screen->getLoadList(), expected);
    EXPECT_EQ(screen->getLoadedCount(), 0);

    ASSERT_TRUE(stepUntil([&] { return finished(screen); }));
    EXPECT_EQ(screen->getLoadedCount(), static_cast<int>(expected.size())) << "duplicates count again";
    EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), 100);
    EXPECT_FLOAT_EQ(screen->getFire()->getPositionX(), 570);
    director()->step(kFrame);
    expectFight();
    for (const auto& path : actors) {
        auto texture = engine::TextureCache::getInstance()->textureForKey(path);
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_FALSE(texture->isPlaceholder()) << path;
    }
}

TEST_F(LoadingSceneTest, ABattlefieldAlreadyCachedCompletesAtOnce) {
    auto first = open();
    ASSERT_TRUE(stepUntil([&] { return finished(first); }));

    auto again = open();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->getLoadedCount(), 0) << "a new screen";
    ASSERT_EQ(again->getLoadList().size(), 25u + fightImages(40001, 20001).size());
    // The completions pass the loader's queue (to keep their order) without being decoded again.
    EXPECT_TRUE(stepUntil([&] { return finished(again); }, 2));
    EXPECT_FLOAT_EQ(again->getBar()->getPercentage(), 100);
}

TEST_F(LoadingSceneTest, ImagesThatCannotBeLoadedStillCountSoTheScreenGetsThrough) {
    useBattlefield(40002, 20002);
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    const size_t requested = screen->getLoadList().size();
    EXPECT_EQ(requested, 3u + 4u + 3u + 10u + 2u + fightImages(40002, 20002).size());
    ASSERT_TRUE(stepUntil([&] { return finished(screen); }));
    EXPECT_EQ(screen->getLoadedCount(), static_cast<int>(requested));
    EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), 100);
    EXPECT_GT(logs.count("model/812/812_run.png"), 0u) << "a missing sheet is logged";
    director()->step(kFrame);
    expectFight();
}

TEST_F(LoadingSceneTest, TheBarAndTheFireFollowEachCompletion) {
    auto screen = open();
    const int n = static_cast<int>(screen->getLoadList().size());
    ASSERT_EQ(n, 25 + static_cast<int>(fightImages(40001, 20001).size()));
    // Completions are handed over by the next step; until then the handler is driven by hand. The fire's
    // head stays at its start until the bar passes it, then follows the bar's end.
    int done = 0;
    EXPECT_FLOAT_EQ(screen->getFire()->getPositionX(), 50);
    for (int loaded : {1, 2, n / 2, n - 1}) {
        while (done < loaded) screen->loadHandler(), ++done;
        SCOPED_TRACE(loaded);
        const float percentage = static_cast<float>(loaded) * 100 / static_cast<float>(n);
        EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), percentage);
        const float head = std::floor(percentage / 100 * 545 + 25);
        EXPECT_FLOAT_EQ(screen->getFire()->getPositionX(), std::max(50.0f, head));
        EXPECT_FALSE(finished(screen));
    }
    screen->loadHandler();
    EXPECT_TRUE(finished(screen));
}

TEST_F(LoadingSceneTest, FilesStillArrivingHoldTheImagesWhileTheFirstHalfOfTheBarShowsTheirArrival) {
    float arrived = 0;
    engine::AssetArrival::getInstance()->setReport([&] { return arrived; });
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    const int n = static_cast<int>(screen->getLoadList().size());
    // Frames go by with nothing asked of the texture cache: no image is cached while the files are away.
    for (float part : {0.0f, 0.4f, 0.98f}) {
        arrived = part;
        run(0.1f);
        SCOPED_TRACE(part);
        EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), part * 50);
        EXPECT_EQ(screen->getLoadedCount(), 0);
        EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("ui/fightUI/fightUI.png"), nullptr);
    }
    EXPECT_FLOAT_EQ(screen->getFire()->getPositionX(), std::floor(0.49f * 545 + 25));
    arrived = 1;
    // The images then fill the second half as they complete: the bar never goes back.
    director()->step(kFrame);
    EXPECT_GE(screen->getBar()->getPercentage(), 50);
    ASSERT_TRUE(stepUntil([&] { return screen->getLoadedCount() > 0; }));
    const int loaded = screen->getLoadedCount();
    if (loaded < n) {
        EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(),
                        50 + static_cast<float>(loaded) * 50 / static_cast<float>(n));
    }
    ASSERT_TRUE(stepUntil([&] { return finished(screen); }));
    EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), 100);
    director()->step(kFrame);
    expectFight();
}

TEST_F(LoadingSceneTest, CompletionsAfterTheScreenHasGoneChangeNothingAndItsSheetIsDropped) {
    useBattlefield(40002, 20002);
    std::weak_ptr<LoadingScene> screen = open();
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->isLoaded(LoadingScene::kSheet));
    scene = newScene();
    EXPECT_TRUE(screen.expired());
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isLoaded(LoadingScene::kSheet));
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey(LoadingScene::kSheetTexture), nullptr);
    // The last request completes after all the others; stepping through them reaches nothing that is gone.
    ASSERT_TRUE(stepUntil([] {
        return engine::TextureCache::getInstance()->textureForKey("ui/fightUI/fightUI.png") != nullptr;
    }));
    run(0.1f);
    EXPECT_EQ(director()->getRunningScene(), scene.get());
}
