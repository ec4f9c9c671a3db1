// Menus and boxes by keyboard: Enter presses the default item, the arrows move to the nearest item that way
// and Tab to the next, left and right adjust an adjustable item, the frame shows only once a key has moved
// the focus and skips what is hidden or disabled, the scope on the highest layer takes the keys, and Esc
// closes the box on top or, with nothing to close, asks the exit question, which a second Esc closes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/resources/sprite_frame_cache.h"
#include "game/data/asset_manifest.h"
#include "game/ui/button_utils.h"
#include "game/ui/key_focus.h"
#include "game/ui/message_box.h"
#include "game/ui/platform_dialogs.h"
#include "game/ui/scene_manager.h"
#include "tests/game/screens/screens_test_support.h"

class KeyFocusTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        KeyFocusManager::getInstance()->install();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    }

    // A panel on an overlay layer with buttons at the given points; each press is logged by its name.
    KeyFocus* panel(int layer, const std::vector<std::pair<std::string, engine::Vec2>>& named) {
        auto holder = engine::Layer::create();
        auto keys = KeyFocus::create();
        for (const auto& [name, at] : named) {
            engine::ButtonPtr b = ButtonUtils::getInstance()->createButton("common_redBtn_1.png", {100, 40},
                                                                           name.c_str(), 20, {255, 255, 255});
            b->setPosition(at);
            b->addHandler(
                engine::ControlEvent::TouchUpInside,
                [this, name = name](engine::Control*, engine::ControlEvent) { pressed.push_back(name); });
            holder->addChild(b);
            keys->addButton(b.get());
            buttons[name] = b.get();
        }
        KeyFocus* raw = keys.get();
        holder->addChild(keys);
        scene->addChild(holder, layer);
        return raw;
    }

    std::vector<std::string> pressed;
    std::map<std::string, engine::Button*> buttons;
};

TEST_F(KeyFocusTest, EnterPressesTheDefaultArrowsMoveByPlaceAndTabByOrder) {
    // a b
    // c
    KeyFocus* keys = panel(0, {{"a", {300, 400}}, {"b", {600, 400}}, {"c", {300, 200}}});
    keys->setDefault(buttons["a"]);
    pressKey(engine::Key::Enter);
    EXPECT_EQ(pressed, std::vector<std::string>{"a"});
    EXPECT_FALSE(keys->isFrameShown()) << "no frame before a key has moved the focus";

    pressKey(engine::Key::Right);  // the first move only shows where the focus is
    EXPECT_TRUE(keys->isFrameShown());
    EXPECT_EQ(keys->getFocused(), buttons["a"]);
    pressKey(engine::Key::Right);
    EXPECT_EQ(keys->getFocused(), buttons["b"]);
    pressKey(engine::Key::Right);
    EXPECT_EQ(keys->getFocused(), buttons["b"]) << "nothing further right";
    pressKey(engine::Key::Down);
    EXPECT_EQ(keys->getFocused(), buttons["c"]);
    pressKey(engine::Key::Up);
    EXPECT_EQ(keys->getFocused(), buttons["a"]);
    pressKey(engine::Key::Tab);
    EXPECT_EQ(keys->getFocused(), buttons["b"]);
    pressKey(engine::Key::Tab);
    pressKey(engine::Key::Tab);
    EXPECT_EQ(keys->getFocused(), buttons["a"]) << "Tab wraps";

    // Hidden and disabled buttons are passed over.
    buttons["b"]->setVisible(false);
    buttons["c"]->setEnabled(false);
    pressKey(engine::Key::Tab);
    EXPECT_EQ(keys->getFocused(), buttons["a"]);
    pressKey(engine::Key::Enter, true);
    EXPECT_EQ(pressed.size(), 1u) << "a held Enter does not press again";
    pressKey(engine::Key::Enter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"a", "a"}));
}

TEST_F(KeyFocusTest, AnAdjustableItemTakesLeftAndRight) {
    KeyFocus* keys = panel(0, {{"a", {300, 300}}, {"b", {600, 300}}});
    int value = 0;
    keys->addItem(
        {[this]() -> engine::Node* { return buttons["a"]; }, {}, [&value](int step) { value += step; }, {}});
    pressKey(engine::Key::Right);
    pressKey(engine::Key::Right);
    pressKey(engine::Key::Right);
    pressKey(engine::Key::Left);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(keys->getFocused(), buttons["a"]);
}

TEST_F(KeyFocusTest, TheHighestLayerTakesTheKeysAndEscClosesIt) {
    panel(0, {{"under", {300, 300}}});
    KeyFocus* top = panel(SceneManager::getZOrderByType(Child_panel), {{"over", {600, 300}}});
    EXPECT_EQ(KeyFocusManager::getInstance()->top(), top);
    bool closed = false;
    top->setCancel([&] {
        closed = true;
        buttons["over"]->getParent()->removeFromParent();
    });
    pressKey(engine::Key::Enter);
    EXPECT_EQ(pressed, std::vector<std::string>{"over"});
    pressKey(engine::Key::Escape);
    EXPECT_TRUE(closed);
    pressKey(engine::Key::Enter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"over", "under"})) << "the scope below answers again";
}

TEST_F(KeyFocusTest, EscWithNothingToCloseAsksTheExitQuestionAndASecondEscClosesIt) {
    PlatformDialogs::install();
    panel(0, {{"screen", {300, 300}}});  // a screen: nothing to close
    pressKey(engine::Key::Escape);
    std::vector<MessageBox*> boxes = overlays<MessageBox>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getContentLabel()->getString(), "是否退出游戏");
    EXPECT_EQ(KeyFocusManager::getInstance()->top(), boxes[0]->getKeyFocus());
    pressKey(engine::Key::Escape, true);
    EXPECT_EQ(overlays<MessageBox>().size(), 1u) << "a held Esc does nothing more";
    pressKey(engine::Key::Escape);
    EXPECT_TRUE(overlays<MessageBox>().empty());
    EXPECT_FALSE(director()->isEndRequested());

    // Enter on the question confirms: the game ends.
    pressKey(engine::Key::Escape);
    ASSERT_EQ(overlays<MessageBox>().size(), 1u);
    pressKey(engine::Key::Enter);
    EXPECT_TRUE(director()->isEndRequested());
}
