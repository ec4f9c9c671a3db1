// The fight as the player sees it, drawn by the offscreen backend and compared with committed pictures within
// a tolerance: a frame of the first battlefield with a wave of soldiers in the five lanes, the general-kill
// lottery over the paused fight, and the level-up pop-up.
//
// To regenerate the pictures after a deliberate change in drawing, run
//   TESSARIND_UPDATE_GOLDEN=1 build/tests/test_game_fight --gtest_filter='FightImage*'
// and look at tests/game/fight/golden/*.png before committing them.
#include <gtest/gtest.h>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/fight/level_up_facade.h"
#include "tests/game/fight/fight_scene_test_support.h"
#include "tests/game/golden_picture_support.h"

class FightImageTest : public FightSceneTest {
  protected:
    void SetUp() override {
        FightSceneTest::SetUp();
        ASSERT_TRUE(offscreen.ok());
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        FightSceneTest::TearDown();
    }

    // The fight with the opening wave cleared and a wave of soldiers standing in the five lanes.
    void openWithWave() {
        open();
        clearField();
        const int kinds[] = {10001, 10002, 10003, 10010, 10016, 10005};
        for (int i = 0; i < 10; ++i) {
            const float x =
                i < 5 ? 120.0f + static_cast<float>(70 * i) : -460.0f + static_cast<float>(60 * (i - 5));
            const float y = -10.0f - static_cast<float>(60 * (i % 5));
            placeNpc(kinds[i % 6], {x, y}, i < 5 ? RoleDirection::left : RoleDirection::right);
        }
    }

    // Draws the next frame and compares it with the committed picture.
    void expectPicture(const std::string& name) {
        director()->setRenderer(&offscreen);
        director()->step(kFrame);
        testsupport::expectMatchesGolden(
            offscreen, std::string(TESSARIND_SOURCE_DIR) + "/tests/game/fight/golden/" + name,
            temp.file(name));
    }

    engine::OffscreenRenderer offscreen{1136, 640};
};

TEST_F(FightImageTest, SoldierWaveOnTheFirstBattlefield) {
    openWithWave();
    run(0.5f);
    expectPicture("fight_wave.png");
}

TEST_F(FightImageTest, LotteryOverThePausedFight) {
    openWithWave();
    run(0.2f);
    fight()->createBoss();
    run(0.35f);
    expectPicture("boss_lottery.png");
}

TEST_F(FightImageTest, LevelUpPopUp) {
    openWithWave();
    run(0.2f);
    LevelUpFacade::getInstance()->showLevelUp(3);
    run(0.5f);
    expectPicture("level_up.png");
}
