// The busy overlay: one at a time on the topmost layer, hiding without one, blocking every touch beneath,
// surviving a scene replacement, and the platform services' question hook.
#include <gtest/gtest.h>

#include <cmath>

#include "game/platform/platform_ui.h"
#include "game/ui/button_utils.h"
#include "game/ui/common_loading.h"
#include "game/ui/common_loading_facade.h"
#include "game/ui/message_box.h"
#include "game/ui/platform_dialogs.h"
#include "game/ui/scene_manager.h"
#include "tests/game/screens/screens_test_support.h"

class CommonLoadingTest : public ScreenTest {
  protected:
    static CommonLoadingFacade* loading() { return CommonLoadingFacade::getInstance(); }
    static size_t shown() { return overlays<CommonLoading>().size(); }
};

TEST_F(CommonLoadingTest, ShowingTwiceAddsOneOverlayAndHidingWithoutOneDoesNothing) {
    loading()->hideLoading();
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    loading()->showLoading();
    loading()->showLoading();
    ASSERT_EQ(shown(), 1u);
    EXPECT_EQ(overlays<CommonLoading>()[0]->getZOrder(), SceneManager::getZOrderByType(Child_loading));
    EXPECT_EQ(overlays<CommonLoading>()[0]->getFlame()->getPosition(), engine::Vec2(568, 320));

    loading()->hideLoading();
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(loading()->getLoading(), nullptr);
    loading()->hideLoading();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(CommonLoadingTest, TheFlameTurnsOnceASecond) {
    loading()->showLoading();
    engine::Sprite* flame = loading()->getLoading()->getFlame();
    run(0.25f);
    EXPECT_NEAR(flame->getRotation(), 90, 1);
    run(1.0f);
    EXPECT_NEAR(std::fmod(flame->getRotation(), 360.0f), 90, 1) << "a whole turn later";
}

TEST_F(CommonLoadingTest, NothingBeneathTheOverlayCanBeTouchedUntilItIsHidden) {
    int presses = 0;
    auto button = ButtonUtils::getInstance()->createButton("common_redBtn_1.png", {200, 80}, "start", 22,
                                                           {255, 255, 255});
    button->setPosition(568, 320);
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [&](engine::Control*, engine::ControlEvent) { ++presses; });
    scene->addChild(button);

    loading()->showLoading();
    tap({568, 320});
    tap({3, 3});
    EXPECT_EQ(presses, 0);
    loading()->hideLoading();
    tap({568, 320});
    EXPECT_EQ(presses, 1);
}

TEST_F(CommonLoadingTest, AnOverlayWhoseSceneWasReplacedIsForgottenAndTheNextScreenCanShowOne) {
    loading()->showLoading();
    std::weak_ptr<engine::Node> old = loading()->getLoading()->weak_from_this();
    scene = newScene();
    EXPECT_EQ(shown(), 0u);

    loading()->showLoading();
    EXPECT_EQ(shown(), 1u) << "an overlay that left with its scene blocks nothing and does not count";
    EXPECT_TRUE(old.expired());
    loading()->hideLoading();
    EXPECT_EQ(shown(), 0u);

    loading()->showLoading();
    scene = newScene();
    loading()->hideLoading();
    EXPECT_EQ(loading()->getLoading(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(CommonLoadingTest, ThePlatformQuestionReachesTheMessageBox) {
    PlatformDialogs::install();

    int confirmed = 0;
    for (bool confirm : {false, true}) {
        PlatformUi::getInstance()->askQuestion("检测到新版本，是否更新？", "确定", "取消",
                                               [&] { ++confirmed; });
        auto boxes = overlays<MessageBox>();
        ASSERT_EQ(boxes.size(), 1u);
        tap(centreOf(confirm ? boxes[0]->getConfirmButton() : boxes[0]->getCancelButton()));
        EXPECT_EQ(confirmed, confirm ? 1 : 0) << "cancel only closes the box";
    }
}
