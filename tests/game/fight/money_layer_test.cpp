// Coin and score effects: the coins of fallen soldiers and their single booking, the coin picture and flight
// time by amount, reward coins, the loss label, and the coin layer's life with its scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/sprite_batch.h"
#include "game/data/joy_stick_command.h"
#include "game/data/notification_names.h"
#include "game/fight/money_layer.h"
#include "game/fight/money_layer_manager.h"
#include "tests/game/fight/fight_scene_test_support.h"

namespace {

MoneyLayerManager* money() {
    return MoneyLayerManager::getInstance();
}

// The batch of coins in the coin layer, or null.
engine::SpriteBatch* coinBatch() {
    // There is no layer until the first coin is shown, nor after its scene has gone, so callers
    // must be ready for null and should ask again each frame instead of keeping the pointer.
    MoneyLayer* layer = money()->getLayer();
    if (!layer) return nullptr;
    for (const auto& child : layer->getChildren()) {
        if (auto* batch = dynamic_cast<engine::SpriteBatch*>(child.get())) return batch;
    }
    return nullptr;
}

// Looks at direct children only and keeps their order; children that are not labels are passed
// over.
std::vector<std::string> labelTexts(const engine::Node* parent) {
    std::vector<std::string> texts;
    for (const auto& child : parent->getChildren()) {
        if (auto* label = dynamic_cast<engine::BitmapLabel*>(child.get()))
            texts.push_back(label->getString());
    }
    return texts;
}

int moneySounds(const engine::NullAudio& audio) {
    return audio.count("playEffect", "sound/sound_money.mp3");
}

}  // namespace

TEST(MoneyImageTest, PictureAndFlightTimeGrowWithTheAmount) {
    testsupport::TempDir temp;
    // This test has no fight fixture behind it, so it sets the resource roots itself before the
    // manager is first asked for a picture.
    testsupport::useRoots(std::string(TESSARIND_ASSETS_DIR) + "/", temp.path());
    struct Case {
        int amount;
        const char* frame;
        float seconds;
    };
    // Each upper bound belongs to the smaller picture: 5, 10, 50 and 80 are the last amounts of
    // their group. Zero and negative amounts match none of the lower groups and share the picture
    // and time of 81.
    const Case cases[] = {
        {1, "common_money_1.png", 0.6f},  {5, "common_money_1.png", 0.6f},  {6, "common_money_2.png", 0.8f},
        {10, "common_money_2.png", 0.8f}, {11, "common_money_3.png", 1.0f}, {50, "common_money_3.png", 1.0f},
        {51, "common_money_4.png", 1.1f}, {80, "common_money_4.png", 1.1f}, {81, "common_money_5.png", 1.2f},
        {0, "common_money_5.png", 1.2f},  {-7, "common_money_5.png", 1.2f}};
    for (const Case& c : cases) {
        EXPECT_EQ(money()->getImage(c.amount), c.frame) << c.amount;
        EXPECT_FLOAT_EQ(MoneyLayerManager::getFlyTime(c.amount), c.seconds) << c.amount;
    }
}

TEST_F(FightSceneTest, ThreeFallenSoldiersFlyThreeCoinsAndAreBookedOnce) {
    open(1000);
    clearField();
    fixed[10000] = 9700;  // a gain score of 44: the stroke's budget covers three footmen
    for (float x : {40.0f, 70.0f, 100.0f}) placeNpc(10001, {x, -170});
    const int gold = user()->getCurrentMoney();

    // Posting the state by name stands in for the joystick layer, whose button is not touched
    // here.
    engine::NotificationCenter::getInstance()->post(notification::kJoyStickStatus,
                                                    joyStickStateName(JoyStickCommand::attack));
    // Records every change of the gold between two frames. From 1000 the expected path is 999,
    // then 1005; a booking made coin by coin in separate frames would read -1, 2, 2, 2.
    std::vector<int> changes;
    int last = gold;
    bool sawCoins = false;
    for (int frame = 0; frame < 180; ++frame) {
        director()->step(kFrame);
        if (user()->getCurrentMoney() != last) {
            changes.push_back(user()->getCurrentMoney() - last);
            last = user()->getCurrentMoney();
        }
        // The batch is looked up every frame because the layer appears only with the first coins.
        // The checks run once, in the first frame that holds all three, since coins leave the
        // batch as they arrive.
        if (engine::SpriteBatch* batch = coinBatch(); batch && batch->getChildrenCount() == 3 && !sawCoins) {
            sawCoins = true;
            for (const auto& coin : batch->getChildren()) {
                EXPECT_EQ(coin->getAnchorPoint(), engine::Vec2(0, 0.5f));
            }
            EXPECT_EQ(labelTexts(money()->getLayer()), (std::vector<std::string>{"+2", "+2", "+2"}));
            EXPECT_TRUE(npcs()->getAllNpc().empty());
        }
    }
    EXPECT_TRUE(sawCoins);
    EXPECT_EQ(changes, (std::vector<int>{-1, 6})) << "the stroke's charge, then one booking of the three";
    ASSERT_NE(money()->getLayer(), nullptr);
    EXPECT_EQ(money()->getLayer()->getZOrder(), 100);
    EXPECT_EQ(coinBatch()->getChildrenCount(), 0u) << "every coin reached the counter";
    EXPECT_TRUE(labelTexts(money()->getLayer()).empty());
    // The sound is counted per coin, although the gold is booked once.
    EXPECT_EQ(moneySounds(*audio), 3);
}

TEST_F(FightSceneTest, WorthlessFallShowsNothing) {
    open();
    // An amount of zero returns before a layer is made, so the scene gains nothing.
    money()->showMoney({0, 0}, 0);
    EXPECT_EQ(money()->getLayer(), nullptr);
}

TEST_F(FightSceneTest, CoinLayerGoesWithItsScene) {
    open();
    money()->showMoney({0, -100}, 3);
    MoneyLayer* first = money()->getLayer();
    ASSERT_NE(first, nullptr);
    director()->replaceScene(engine::Scene::create());
    // The scene change needs a step to take effect. After it the manager must report null and not
    // the old layer; the pointer in first is dead from here on and must not be used.
    director()->step(kFrame);
    EXPECT_EQ(money()->getLayer(), nullptr);
    // The next coin builds a fresh layer, and it has to hang on the scene running now.
    money()->showMoney({0, -100}, 3);
    ASSERT_NE(money()->getLayer(), nullptr);
    EXPECT_EQ(money()->getLayer()->getParent(), director()->getRunningScene());
}

TEST_F(FightSceneTest, RewardCoinGoesWithItsLabel) {
    struct Case {
        int amount;
        engine::Vec2 from;
        int sounds;  // the coin chimes only when it reaches the counter before its label ends
    };
    const Case cases[] = {{5, {400, 200}, 0}, {100, {-230, -210}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        open();
        // Drops the sounds of opening the fight, so that the count belongs to this coin alone.
        audio->clearCalls();
        // Other overlays may already be up, so the test compares with this count and does not
        // expect zero.
        const size_t before = overlays<engine::Node>().size();
        money()->createMoney(c.amount, c.from);
        const auto all = overlays<engine::Node>();
        ASSERT_EQ(all.size(), before + 1);
        engine::Node* box = all.back();
        EXPECT_EQ(box->getZOrder(), 104);
        EXPECT_EQ(box->getPosition(), engine::Vec2(568, 320));
        ASSERT_EQ(labelTexts(box).size(), 1u);
        EXPECT_EQ(labelTexts(box).front(), "+" + std::to_string(c.amount));
        // The coin or its label starts 30 below the given place: (400, 200) gives (400, 170).
        EXPECT_EQ(box->getChildren().front()->getPosition(), c.from + engine::Vec2(0, -30));
        // The label lasts one and a half flight times, plus a small margin here: 0.6 * 1.5 + 0.05
        // = 0.95 s for 5 coins, and 1.85 s for 100.
        run(MoneyLayerManager::getFlyTime(c.amount) * 1.5f + 0.05f);
        EXPECT_EQ(overlays<engine::Node>().size(), before) << "the container left with its label";
        EXPECT_EQ(moneySounds(*audio), c.sounds);
    }
}

TEST_F(FightSceneTest, LossLabelIsRedAndRisesAway) {
    open();
    const size_t before = overlays<engine::Node>().size();
    money()->createReduceMoney(20);
    engine::Node* box = overlays<engine::Node>().back();
    ASSERT_EQ(overlays<engine::Node>().size(), before + 1);
    EXPECT_EQ(box->getZOrder(), 104);
    auto* label = dynamic_cast<engine::BitmapLabel*>(box->getChildren().back().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "-20");
    EXPECT_EQ(label->getColor(), engine::colors::red);
    EXPECT_EQ(label->getPosition(), MoneyLayerManager::kLossPlace);
    // Partway through, the box has risen from its start at 320 while the label inside it fades.
    // Both are gone by 1.25 s, so neither pointer may be used after the second run.
    run(0.6f);
    EXPECT_GT(box->getPositionY(), 320);
    EXPECT_LT(label->getOpacity(), 255);
    run(0.65f);
    EXPECT_EQ(overlays<engine::Node>().size(), before);
}
