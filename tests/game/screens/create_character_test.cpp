// Warrior selection: the cards and their order, selecting by touch, buying a warrior with gold (the exact
// cost, too little gold), the enter button with an owned and an unowned warrior, the free warrior selected
// again on every visit, the tint by the part of the day, the drifting landscape, the clock check that
// refuses a clock set back before the last login reward, the version check that runs behind the screen, and
// the tip that a record that cannot be written keeps nothing of this session.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/resources/file_system.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/services/settings_store.h"
#include "front_end_test_support.h"
#include "game/data/role_rule.h"
#include "game/platform/http_down.h"
#include "game/record/sql_manager.h"
#include "game/record/time_manager.h"
#include "game/screens/chapter.h"
#include "game/screens/create_character.h"
#include "game/screens/create_character_bg.h"
#include "game/screens/create_character_facade.h"
#include "game/ui/common_loading_facade.h"
#include "game/ui/key_focus.h"
#include "game/ui/message_box.h"
#include "game/ui/notice_box.h"
#include "game/ui/platform_dialogs.h"
#include "game/ui/record_notice.h"
#include "game/ui/tips_manager.h"
#include "tests/engine/services/local_http_server.h"
#include "tests/game/record/faulty_vfs.h"
#include "tests/wait_until.h"

using engine::Vec2;

class CreateCharacterTest : public FrontEndTest {
  protected:
    // Opens warrior selection and puts it on stage.
    CreateCharacter* open() {
        CreateCharacterFacade::getInstance()->openCreateCharacterScene();
        director()->step(0);
        return CreateCharacterFacade::getInstance()->getLayer();
    }
    // A touch on the warrior of a card (the middle of its tap area, 100 above its feet).
    static void touchCard(SingleCharacter* card) { tap(card->getPosition() + Vec2(0, 100)); }
    static bool showsFrame(SingleCharacter* card, const std::string& name) {
        return card->displayFrame() == engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    }
    static MessageBox* question() {
        return overlays<MessageBox>().empty() ? nullptr : overlays<MessageBox>()[0];
    }
    static NoticeBox* notice() { return overlays<NoticeBox>().empty() ? nullptr : overlays<NoticeBox>()[0]; }
};

TEST_F(CreateCharacterTest, CardsStandInSequenceOrderWithTheFreeWarriorSelectedAndCurrent) {
    CreateCharacter* screen = open();
    ASSERT_NE(screen, nullptr);
    const auto& cards = screen->getCards();
    ASSERT_EQ(cards.size(), 4u);
    const int expected[] = {20001, 20002, 20003, 20005};
    const char* costs[] = {nullptr, "6000元宝", "20000元宝", "60000元宝"};
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        SingleCharacter* card = cards[i].get();
        EXPECT_EQ(card->getRoleId(), expected[i]);
        EXPECT_EQ(card->getPosition(), Vec2(1136.0f / 5 * static_cast<float>(i + 1), 150));
        EXPECT_EQ(card->getNameLabel()->getString(), RoleRule::getInstance()->getRoleName(expected[i]));
        const bool free = i == 0;
        EXPECT_EQ(card->isSelect(), free);
        EXPECT_EQ(card->getSelectedFlag()->isVisible(), free);
        EXPECT_EQ(card->getNamePlate()->isVisible(), free);
        const engine::Color3B colour = free ? engine::Color3B{255, 255, 255} : engine::Color3B{0, 0, 0};
        EXPECT_EQ(card->getColor(), colour);
        EXPECT_EQ(card->getLightEffectSprite()->getColor(), colour);
        ASSERT_EQ(card->getBuyButton() != nullptr, !free);
        if (!free) {
            EXPECT_EQ(card->getBuyButton()->getTitleForState(engine::Control::State::Normal), costs[i]);
        }
    }
    EXPECT_EQ(user()->getCurrentRoleId(), 20001);
}

TEST_F(CreateCharacterTest, TouchingACardSelectsItAloneAndMakesItCurrent) {
    CreateCharacter* screen = open();
    SingleCharacter* first = screen->getCards()[0].get();
    SingleCharacter* second = screen->getCards()[1].get();

    touchCard(second);
    EXPECT_TRUE(second->isSelect());
    EXPECT_TRUE(second->getSelectedFlag()->isVisible());
    EXPECT_EQ(second->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_FALSE(first->isSelect());
    EXPECT_FALSE(first->getSelectedFlag()->isVisible());
    EXPECT_EQ(first->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_TRUE(showsFrame(first, "20001_stand_0000.png"));
    EXPECT_EQ(user()->getCurrentRoleId(), 20002);

    // The skill plays once (seven frames of 0.1 s), then the standing animation loops.
    director()->step(kFrame);
    EXPECT_TRUE(showsFrame(second, "20002_skill_0000.png"));
    run(0.35f);
    EXPECT_TRUE(showsFrame(second, "20002_skill_0003.png"));
    run(0.6f);
    EXPECT_NE(second->displayFrame()->name.find("20002_stand_"), std::string::npos)
        << second->displayFrame()->name;
    run(3);
    EXPECT_NE(second->displayFrame()->name.find("20002_stand_"), std::string::npos);

    // Touching the selected card again replays its skill.
    touchCard(second);
    director()->step(kFrame);
    EXPECT_TRUE(showsFrame(second, "20002_skill_0000.png"));
    EXPECT_TRUE(second->isSelect());

    // A touch beside the warrior's tap area selects nothing.
    tap(first->getPosition() + Vec2(60, 100));
    EXPECT_FALSE(first->isSelect());
    EXPECT_EQ(user()->getCurrentRoleId(), 20002);
}

TEST_F(CreateCharacterTest, BuyingPaysTheCostWhenTheGoldSufficesAndOtherwiseSaysSoWithTheGoldInSight) {
    struct Case {
        int gold;
        bool bought;
        int goldAfter;
    };
    for (Case c : {Case{6000, true, 0}, Case{6001, true, 1}, Case{5999, false, 5999}}) {
        SCOPED_TRACE(c.gold);
        user()->setRoles("20001");
        user()->setCurrentMoney(c.gold);
        CreateCharacter* screen = open();
        // The gold is on screen before any price is asked, and follows the purchase.
        EXPECT_EQ(screen->getMoneyBar()->getMoneyLabel()->getString(), std::to_string(c.gold));
        SingleCharacter* card = screen->getCard(20002);
        ASSERT_NE(card->getBuyButton(), nullptr);

        tap(centreOf(card->getBuyButton()));
        ASSERT_NE(question(), nullptr);
        EXPECT_EQ(question()->getContentLabel()->getString(),
                  "是否花费6000元宝购买" + RoleRule::getInstance()->getRoleName(20002));
        tap(centreOf(question()->getConfirmButton()));
        EXPECT_EQ(question(), nullptr);

        EXPECT_EQ(user()->getCurrentMoney(), c.goldAfter);
        EXPECT_EQ(screen->getMoneyBar()->getMoneyLabel()->getString(), std::to_string(c.goldAfter));
        EXPECT_EQ(RoleRule::getInstance()->ownRole(20002), c.bought);
        EXPECT_EQ(card->getBuyButton() == nullptr, c.bought);
        if (!c.bought) {
            ASSERT_NE(notice(), nullptr);
            EXPECT_EQ(notice()->getContentLabel()->getString(), "元宝不足");
            tap(centreOf(notice()->getButton()));
            EXPECT_EQ(notice(), nullptr);
        } else {
            EXPECT_EQ(notice(), nullptr);
        }
        // Buying neither selects the card nor changes the current warrior.
        EXPECT_FALSE(card->isSelect());
        EXPECT_EQ(user()->getCurrentRoleId(), 20001);
    }
}

TEST_F(CreateCharacterTest, CancellingThePurchaseChangesNothing) {
    user()->setCurrentMoney(50000);
    SingleCharacter* card = open()->getCard(20003);
    tap(centreOf(card->getBuyButton()));
    ASSERT_NE(question(), nullptr);
    tap(centreOf(question()->getCancelButton()));
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(user()->getCurrentMoney(), 50000);
    EXPECT_FALSE(RoleRule::getInstance()->ownRole(20003));
    EXPECT_NE(card->getBuyButton(), nullptr);
}

TEST_F(CreateCharacterTest, EnterWithAnUnownedWarriorAsksToBuyItAndWithAnOwnedOneGoesOn) {
    user()->setCurrentMoney(20000);
    CreateCharacter* screen = open();
    touchCard(screen->getCard(20003));
    tap(centreOf(screen->getEnterButton()));
    director()->step(0);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->getContentLabel()->getString(),
              "是否花费20000元宝购买" + RoleRule::getInstance()->getRoleName(20003));
    EXPECT_NE(onStage<CreateCharacter>(), nullptr);

    // Bought from the question; the player presses enter again.
    tap(centreOf(question()->getConfirmButton()));
    EXPECT_TRUE(RoleRule::getInstance()->ownRole(20003));
    EXPECT_EQ(user()->getCurrentMoney(), 0);
    director()->step(0);
    EXPECT_NE(onStage<CreateCharacter>(), nullptr);

    tap(centreOf(screen->getEnterButton()));
    director()->step(0);
    EXPECT_EQ(onStage<CreateCharacter>(), nullptr);
    EXPECT_NE(onStage<Chapter>(), nullptr);
    EXPECT_EQ(user()->getCurrentRoleId(), 20003);
    // The screen has gone with its sheet; the standing sheets stay.
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isLoaded(CreateCharacter::kSheet));
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isLoaded("model/20003/20003_stand.plist"));
}

TEST_F(CreateCharacterTest, EveryVisitSelectsTheFreeWarriorAgain) {
    user()->addRole(20002);
    CreateCharacter* screen = open();
    // Owned from the start: no buy button.
    EXPECT_EQ(screen->getCard(20002)->getBuyButton(), nullptr);
    touchCard(screen->getCard(20002));
    EXPECT_EQ(user()->getCurrentRoleId(), 20002);

    screen = open();
    EXPECT_EQ(user()->getCurrentRoleId(), 20001);
    EXPECT_TRUE(screen->getCard(20001)->isSelect());
    EXPECT_FALSE(screen->getCard(20002)->isSelect());
}

TEST_F(CreateCharacterTest, TheTintFollowsThePartOfTheDay) {
    struct Case {
        int hour;
        engine::Color4B tint;
    };
    const Case cases[] = {{6, {0, 0, 255, 20}},      {7, {0, 0, 255, 20}},    {8, {255, 255, 255, 20}},
                          {17, {255, 255, 255, 20}}, {18, {255, 200, 0, 60}}, {19, {0, 0, 0, 180}},
                          {0, {0, 0, 0, 180}},       {5, {0, 0, 0, 180}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        setNow(utc(2026, 1, 1, c.hour));
        CreateCharacter* screen = open();
        engine::ColorLayer* tint = screen->getTint();
        EXPECT_EQ(tint->getColor(), (engine::Color3B{c.tint.r, c.tint.g, c.tint.b}));
        EXPECT_EQ(tint->getOpacity(), c.tint.a);
        EXPECT_EQ(tint->getContentSize(), (engine::Size{1136, 640}));
    }
    // Any other value gets the evening's tint.
    EXPECT_EQ(CreateCharacter::getColor(7), (engine::Color4B{255, 200, 0, 60}));
}

TEST_F(CreateCharacterTest, TheLandscapeDriftsOneUnitAFrameAndWrapsTheCopyThatWentFurthest) {
    open();
    auto landscapes = [] {
        std::vector<CreateCharacterBg*> found;
        for (const auto& child : CreateCharacterFacade::getInstance()->getLayer()->getChildren()) {
            if (auto* bg = dynamic_cast<CreateCharacterBg*>(child.get())) found.push_back(bg);
        }
        return found;
    }();
    ASSERT_EQ(landscapes.size(), 1u);
    CreateCharacterBg* bg = landscapes[0];
    EXPECT_EQ(bg->getPosition(), Vec2(0, 640));
    const float width = bg->getFirst()->getContentSize().width;
    ASSERT_GT(width, 0);
    EXPECT_TRUE(bg->getSecond()->isFlippedX());
    // The mirrored copy hangs directly left of the first (both have drifted by the frame that put them on
    // stage).
    const float start = bg->getFirst()->getPositionX();
    EXPECT_EQ(bg->getSecond()->getPositionX(), start - width);

    // Whatever the frame time, one unit a frame.
    director()->step(0.5f);
    director()->step(kFrame);
    EXPECT_EQ(bg->getFirst()->getPositionX(), start + 2);
    EXPECT_EQ(bg->getSecond()->getPositionX(), start + 2 - width);

    // Once both have passed the left edge, the right one jumps left of the other.
    int frames = 0;
    while (bg->getSecond()->getPositionX() <= 0 && static_cast<float>(frames) < width + 10) {
        director()->step(kFrame);
        ++frames;
    }
    EXPECT_EQ(bg->getSecond()->getPositionX(), 1);
    EXPECT_EQ(bg->getFirst()->getPositionX(), 1 - width);
    director()->step(kFrame);
    EXPECT_EQ(bg->getSecond()->getPositionX(), 2);
    EXPECT_EQ(bg->getFirst()->getPositionX(), 2 - width);
}

TEST_F(CreateCharacterTest, AClockSetBackBeforeTheLastRewardOrTheRecordIsRefusedWithAQuitNotice) {
    struct Case {
        const char* what;
        int64_t lastReward;  // 0: none taken yet, the record's creation counts
        int64_t now;
    };
    const int64_t created = utc(2026, 1, 1, 0);
    const Case cases[] = {
        {"before the record was made", 0, created - 1000},
        {"before the last reward", utc(2026, 1, 5), utc(2026, 1, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user();
        if (c.lastReward) user()->setLastReceiveLoginRewardTime(c.lastReward);
        setNow(c.now);
        open();
        ASSERT_NE(notice(), nullptr);
        EXPECT_EQ(notice()->getContentLabel()->getString(),
                  "游戏检测到当前系统时间和上次登陆游戏时间不符，请将系统时间修改回上次登录游戏时间");
        EXPECT_EQ(notice()->getButton()->getTitleForState(engine::Control::State::Normal), "退出游戏");
        // Modal: the cards below cannot be touched.
        touchCard(CreateCharacterFacade::getInstance()->getLayer()->getCard(20002));
        EXPECT_EQ(user()->getCurrentRoleId(), 20001);
        EXPECT_FALSE(director()->isEndRequested());
        tap(centreOf(notice()->getButton()));
        EXPECT_TRUE(director()->isEndRequested());
        director()->reset();
        scene = newScene();
    }
}

namespace {
void seconds(float s) {
    for (float t = 0; t < s; t += 0.25f) engine::Director::getInstance()->step(0.25f);
}
std::string recordNotice() {
    CommonTips* tips = RecordNotice::getInstance()->getTips();
    return tips && tips->isRunning() ? tips->getLabel()->getString() : std::string("(none)");
}
}  // namespace

// The notice of a record that is not saved stands as long as that lasts, on this screen and the next.
TEST_F(CreateCharacterTest, ARecordThatCannotBeWrittenIsSaidToLoseThisSessionsProgress) {
    // A directory where the record file should be: the record is left alone and play goes on in memory.
    std::filesystem::create_directories(engine::FileSystem::getInstance()->getWritablePath() +
                                        SQLManager::kFileName);
    user();
    ASSERT_EQ(SQLManager::getInstance()->state(), SQLManager::State::InMemory);
    RecordNotice::getInstance()->start();
    open();
    seconds(5);
    EXPECT_EQ(recordNotice(), RecordNotice::kInMemoryText);
    open();  // a new scene
    seconds(1);
    EXPECT_EQ(recordNotice(), RecordNotice::kInMemoryText);
}

// A disk that fills up mid-session: the notice says that saving has stopped, and that it works again when it
// does, then goes.
TEST_F(CreateCharacterTest, SavingThatStopsAndWorksAgainIsSaidSo) {
    testsupport::FaultyVfs vfs;
    // The record's connections (and its keeper's thread) go before the VFS they were opened through.
    struct Closer {
        ~Closer() { SQLManager::getInstance()->close(); }
    } closer;
    user();
    RecordNotice::getInstance()->start();
    open();
    seconds(1);
    EXPECT_EQ(recordNotice(), "(none)");
    vfs.logLimit = 0;
    user()->addCurrentMoney(10, GoldFlow::falls);
    seconds(1);
    EXPECT_EQ(recordNotice(), RecordNotice::kNotSavingText);
    vfs.logLimit = -1;
    user()->addCurrentMoney(10, GoldFlow::falls);
    seconds(1);
    EXPECT_EQ(recordNotice(), RecordNotice::kResumedText);
    seconds(RecordNotice::kResumedSeconds);
    EXPECT_EQ(recordNotice(), "(none)");
}

// The version check runs behind the screen: nothing holds it while the server thinks, the player plays on,
// and the update prompt comes over the screen when the answer comes. A refused clock starts no check.
TEST_F(CreateCharacterTest, TheVersionCheckRunsBehindTheScreenOnlyWhenTheClockIsSound) {
    PlatformDialogs::install();
    testing_http::Reply reply{200, R"({"version":"9.9.9"})"};
    reply.silentMs = 1500;
    testing_http::LocalHttpServer server(reply);
    engine::SettingsStore::getInstance()->setString("serverConfigUrl", server.url("/server_android.txt"));
    user();
    setNow(utc(2025, 12, 31));
    open();
    EXPECT_NE(notice(), nullptr);
    EXPECT_FALSE(HttpDown::getInstance()->isPending());

    setNow(utc(2026, 1, 2));
    CreateCharacter* screen = open();
    EXPECT_EQ(notice(), nullptr);
    ASSERT_TRUE(HttpDown::getInstance()->isPending());
    EXPECT_EQ(CommonLoadingFacade::getInstance()->getLoading(), nullptr);
    touchCard(screen->getCard(20002));
    EXPECT_TRUE(screen->getCard(20002)->isSelect()) << "touches reach the screen while the check waits";
    EXPECT_EQ(question(), nullptr);

    testsupport::waitUntil([] { return !HttpDown::getInstance()->isPending(); }, testsupport::kGenerousWait,
                           [] { director()->step(0); }, std::chrono::milliseconds(5));
    director()->step(0);
    ASSERT_NE(question(), nullptr) << "the prompt came with the answer";
    EXPECT_EQ(question()->getContentLabel()->getString(), "检测到新版本，是否更新？");
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/server_android.txt"});
}

TEST_F(CreateCharacterTest, ByKeyboardEnterGoesOnAndTheArrowsReachTheCards) {
    KeyFocusManager::getInstance()->install();
    user()->setRoles("20001");
    CreateCharacter* screen = open();
    pressKey(engine::Key::Up);  // shows the focus on the enter button
    pressKey(engine::Key::Up);
    KeyFocus* keys = KeyFocusManager::getInstance()->top();
    ASSERT_NE(keys, nullptr);
    engine::Node* focused = keys->getFocused();
    ASSERT_NE(focused, screen->getEnterButton());
    // Up from the enter button, then left or right along the row, and Enter selects a card.
    SingleCharacter* card = nullptr;
    for (int i = 0; i < 6 && !card; ++i) {
        if (auto* c = dynamic_cast<SingleCharacter*>(keys->getFocused())) {
            card = c;
        } else {
            pressKey(engine::Key::Left);
        }
    }
    ASSERT_NE(card, nullptr);
    pressKey(engine::Key::Enter);
    EXPECT_TRUE(card->isSelect());
    EXPECT_EQ(user()->getCurrentRoleId(), card->getRoleId());

    // Down to the enter button and Enter: the owned warrior goes on, an unowned one is offered.
    for (int i = 0; i < 3; ++i) pressKey(engine::Key::Down);
    EXPECT_EQ(keys->getFocused(), screen->getEnterButton());
    user()->setCurrentRoleId(20001);
    pressKey(engine::Key::Enter);
    director()->step(0);
    EXPECT_EQ(onStage<CreateCharacter>(), nullptr);
    EXPECT_NE(onStage<Chapter>(), nullptr);
}
