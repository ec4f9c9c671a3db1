// The fight HUD as the player sees it, drawn by the offscreen backend and compared with a committed picture
// within a tolerance: the settings bar unfolded, the skill ready, the reward chest counting down after a
// claim with its coin rising, the gold counter mid-roll and the treasure bowl half full.
//
// To regenerate the picture after a deliberate change in drawing, run
//   TESSARIND_UPDATE_GOLDEN=1 build/tests/test_game_input --gtest_filter='FightHudImage*'
// and look at tests/game/input/golden/fight_hud.png before committing it.
#include <gtest/gtest.h>

#include "engine/render/offscreen_renderer.h"
#include "game/data/system_config_rule.h"
#include "tests/game/golden_picture_support.h"
#include "tests/game/input/input_test_support.h"

using FightHudImageTest = InputFightTest;

TEST_F(FightHudImageTest, HudWithTheBarOpenTheSkillReadyAndTheChestCounting) {
    engine::OffscreenRenderer offscreen(1136, 640);
    ASSERT_TRUE(offscreen.ok());
    clock->set({1767268800, 0});
    FightUI* ui = openHud(1000);
    clearField();
    user()->setPotGold(SystemConfigRule::getInstance()->getCurrentTreasureBowlGoldCost() / 2);
    engine::NotificationCenter::getInstance()->post("noticeUpdatePot");
    fight()->addAnger(1000);
    tap(windowPoint(ui->getSetBar()->getToggleButton()));
    tap(windowPoint(ui->getOnlineReward()->getFrame()));
    run(0.3f);

    director()->setRenderer(&offscreen);
    director()->step(kFrame);
    director()->setRenderer(nullptr);
    testsupport::expectMatchesGolden(
        offscreen, std::string(TESSARIND_SOURCE_DIR) + "/tests/game/input/golden/fight_hud.png",
        temp.file("fight_hud.png"));
}
