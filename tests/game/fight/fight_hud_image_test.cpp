// The fight HUD as the player sees it, drawn by the offscreen backend and compared with a committed picture
// within a tolerance: the settings bar unfolded, the skill ready, the reward chest counting down after a
// claim with its coin rising, the gold counter mid-roll and the treasure bowl half full; and the same HUD
// in windows of other sizes (the design area stretched over them), with its images in the 16-bit format
// the launch sets.
//
// To regenerate the picture after a deliberate change in drawing, run
//   TESSARIND_UPDATE_GOLDEN=1 build/tests/test_game_fight --gtest_filter='FightHudImage*'
// and look at tests/game/fight/golden/fight_hud.png before committing it.
#include <gtest/gtest.h>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "engine/core/texture.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "tests/game/fight/hud_fight_test_support.h"
#include "tests/game/golden_picture_support.h"

using FightHudImageTest = HudFightTest;

TEST_F(FightHudImageTest, HudWithTheBarOpenTheSkillReadyAndTheChestCounting) {
    engine::OffscreenRenderer offscreen(1136, 640);
    ASSERT_TRUE(offscreen.ok());
    clock->set({1767268800, 0});
    FightUI* ui = openHud(1000);
    clearField();
    user()->setPotGold(SystemConfigRule::getInstance()->getCurrentTreasureBowlGoldCost() / 2);
    engine::NotificationCenter::getInstance()->post(notification::kUpdatePot);
    fight()->addAnger(1000);
    tap(windowPoint(ui->getSetBar()->getToggleButton()));
    tap(windowPoint(ui->getOnlineReward()->getFrame()));
    run(0.3f);

    // The fonts of what the taps opened have their pages from the texture loader by the frame drawn.
    engine::TextureCache::getInstance()->waitForLoads();
    director()->setRenderer(&offscreen);
    director()->step(kFrame);
    director()->setRenderer(nullptr);
    testsupport::expectMatchesGolden(
        offscreen, std::string(TESSARIND_SOURCE_DIR) + "/tests/game/fight/golden/fight_hud.png",
        temp.file("fight_hud.png"));
}

TEST_F(FightHudImageTest, HudInWindowsOfOtherSizesWith16BitImages) {
    engine::Texture::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    // The format outlives the test's singletons: the tests after it in the program get the usual one back.
    struct Restore {
        ~Restore() { engine::Texture::setDefaultPixelFormat(engine::PixelFormat::RGBA8888); }
    } restore;
    // Each window with the design size the launch picks for it (tests/game/app checks that choice).
    struct Case {
        int width, height;
        engine::Size design;
        const char* golden;
    } cases[] = {{800, 450, engine::Size(1136, 640), "fight_hud_800x450.png"},
                 {1280, 800, engine::Size(960, 640), "fight_hud_1280x800.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        director()->setFrameSize(engine::Size(static_cast<float>(c.width), static_cast<float>(c.height)));
        director()->setDesignResolutionSize(c.design);
        engine::OffscreenRenderer offscreen(c.width, c.height);
        ASSERT_TRUE(offscreen.ok());
        clock->set({1767268800, 0});
        FightUI* ui = openHud(1000);
        clearField();
        tap(windowPoint(ui->getSetBar()->getToggleButton()));
        run(0.5f);

        director()->setRenderer(&offscreen);
        director()->step(kFrame);
        director()->setRenderer(nullptr);
        testsupport::expectMatchesGolden(
            offscreen, std::string(TESSARIND_SOURCE_DIR) + "/tests/game/fight/golden/" + c.golden,
            temp.file(c.golden));
    }
}
