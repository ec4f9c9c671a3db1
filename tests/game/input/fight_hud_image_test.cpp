// The fight HUD as the player sees it, drawn by the offscreen backend and compared with a committed picture
// within a tolerance: the settings bar unfolded, the skill ready, the reward chest counting down after a
// claim with its coin rising, the gold counter mid-roll and the treasure bowl half full.
//
// To regenerate the picture after a deliberate change in drawing, run
//   TESSARIND_UPDATE_GOLDEN=1 build/tests/test_game_input --gtest_filter='FightHudImage*'
// and look at tests/game/input/golden/fight_hud.png before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/offscreen_renderer.h"
#include "engine/resources/image_decoder.h"
#include "game/data/system_config_rule.h"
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
    const std::string golden = std::string(TESSARIND_SOURCE_DIR) + "/tests/game/input/golden/fight_hud.png";
    if (std::getenv("TESSARIND_UPDATE_GOLDEN")) {
        ASSERT_TRUE(offscreen.savePng(golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    auto bytes = engine::FileSystem::getInstance()->readBytes(golden);
    ASSERT_TRUE(bytes.has_value()) << golden;
    auto want = engine::ImageDecoder::decode(*bytes, engine::PixelFormat::RGBA8888);
    ASSERT_TRUE(want.has_value());
    ASSERT_EQ(want->width, offscreen.width());
    ASSERT_EQ(want->height, offscreen.height());
    // The mean difference per channel stays small and at most 1 % of the pixels differ by more than 48.
    double sum = 0;
    long far = 0;
    for (int y = 0; y < want->height; ++y) {
        for (int x = 0; x < want->width; ++x) {
            const engine::Color4B got = offscreen.pixel(x, y);
            const uint8_t* w = &want->rgba[(static_cast<size_t>(y) * want->width + x) * 4];
            const int d[4] = {std::abs(got.r - w[0]), std::abs(got.g - w[1]), std::abs(got.b - w[2]),
                              std::abs(got.a - w[3])};
            sum += d[0] + d[1] + d[2] + d[3];
            far += std::max({d[0], d[1], d[2], d[3]}) > 48;
        }
    }
    const double pixels = static_cast<double>(want->width) * want->height;
    const std::string out = temp.file("fight_hud.png");
    offscreen.savePng(out);
    EXPECT_LT(sum / (pixels * 4), 3.0) << "this run: " << out;
    EXPECT_LT(far / pixels, 0.01) << "this run: " << out;
}
