// Battlefield selection: the carousel moving by exactly one card per swipe and stopping at its ends, the card
// sizes by distance, the start button named after the centred battlefield, locked and open cards, starting
// a battlefield (a locked one only tips which title opens it), the remembered index, the gold plate, the back
// button, and the first-visit tutorial question over the login reward.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/notification_center.h"
#include "front_end_test_support.h"
#include "game/data/notification_names.h"
#include "game/data/scene_rule.h"
#include "game/data/string_utils.h"
#include "game/data/title_rule.h"
#include "game/fight/fight_scene.h"
#include "game/guide/guide_manager.h"
#include "game/screens/chapter.h"
#include "game/screens/chapter_facade.h"
#include "game/screens/create_character.h"
#include "game/screens/loading_scene.h"
#include "game/screens/login_reward.h"
#include "game/ui/key_focus.h"
#include "game/ui/message_box.h"
#include "game/ui/scene_manager.h"
#include "game/ui/tips_manager.h"

using engine::Vec2;

class ChapterTest : public FrontEndTest {
  protected:
    // Opens battlefield selection (after the first visit unless asked, so no tutorial question is in the
    // way).
    Chapter* open(bool firstVisit = false) {
        if (!firstVisit && user()->getLoginCount() == 0) user()->addLoginCount(1);
        ChapterFacade::getInstance()->openChapterScene();
        director()->step(0);
        return ChapterFacade::getInstance()->getLayer();
    }
    // A horizontal swipe over the carousel, away from every button, then time for the snap.
    static void swipeBy(float dx) {
        const Vec2 from(dx < 0 ? 900.0f : 200.0f, 420);
        swipe(from, from + Vec2(dx, 0));
        run(1);
    }
    static float offsetOf(int index) { return static_cast<float>((1136 - 620) / 2 - 620 * index); }
    static std::string title(Chapter* c) {
        return c->getStartButton()->getTitleForState(engine::Control::State::Normal);
    }
    static std::string nameAt(Chapter* c, int index) {
        return SceneRule::getInstance()->getSceneName(c->getBattlefieldIds()[static_cast<size_t>(index)]);
    }
    void expectCentred(Chapter* c, int index) {
        EXPECT_EQ(c->getCurrentIndex(), index);
        EXPECT_FLOAT_EQ(c->getScrollView()->getContentOffset().x, offsetOf(index));
        EXPECT_EQ(title(c), nameAt(c, index));
    }
};

TEST_F(ChapterTest, TheCarouselOpensOnTheFirstBattlefieldWithTheStartButtonNamedAfterIt) {
    Chapter* c = open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getBattlefieldIds(), SceneRule::getInstance()->getAllSceneId());
    ASSERT_EQ(c->getCards().size(), 6u);
    for (size_t i = 0; i < c->getCards().size(); ++i) {
        EXPECT_EQ(c->getCards()[i]->getPosition(), Vec2(300 + 620 * static_cast<float>(i), 200));
    }
    EXPECT_EQ(c->getScrollView()->getContainer()->getContentSize(), (engine::Size{620 * 6, 400}));
    expectCentred(c, 0);
    // The centred card, 10 left of the middle, is (almost) full size; its neighbour stands at 0.8.
    EXPECT_FLOAT_EQ(c->getCards()[0]->getScale(), 0.99f);
    EXPECT_FLOAT_EQ(c->getCards()[1]->getScale(), 0.8f);
}

TEST_F(ChapterTest, ASwipeMovesOneCardWhateverItsLengthAndStopsAtTheEnds) {
    struct Case {
        const char* what;
        int start;
        float dx;
        int expected;
    };
    const Case cases[] = {
        {"one card on", 0, -300, 1},       {"across several cards, still one", 0, -1500, 1},
        {"back one card", 2, 300, 1},      {"more than 50 moves", 2, -70, 3},
        {"50 or less returns", 2, -45, 2}, {"50 or less returns, backwards too", 2, 45, 2},
        {"before the first", 0, 400, 0},   {"past the last", 5, -400, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ChapterFacade::getInstance()->setLastSelectedIndex(k.start);
        Chapter* c = open();
        expectCentred(c, k.start);
        swipeBy(k.dx);
        expectCentred(c, k.expected);
        EXPECT_FLOAT_EQ(c->getCards()[static_cast<size_t>(k.expected)]->getScale(), 0.99f);
    }
}

TEST_F(ChapterTest, SwipesWalkTheWholeCarouselAndATapLeavesItWhereItIs) {
    Chapter* c = open();
    for (int i = 1; i < 6; ++i) {
        swipeBy(-300);
        expectCentred(c, i);
    }
    swipeBy(-300);
    expectCentred(c, 5);
    // A tap (on the carousel, off its buttons) snaps too, to the same card.
    tap(Vec2(900, 420));
    run(1);
    expectCentred(c, 5);
}

TEST_F(ChapterTest, CardsBelowTheTitleLevelAreLockedWithThePlaqueOthersHaveHelp) {
    user()->setCurrentIntegral(0);
    ASSERT_EQ(user()->getTitleLevel(), 1);
    Chapter* c = open();
    SceneRule* scenes = SceneRule::getInstance();
    for (const auto& card : c->getCards()) {
        const int id = card->getBattlefieldId();
        const int need = scenes->getSceneNeedLevel(id);
        SCOPED_TRACE(id);
        EXPECT_EQ(card->isLocked(), need > 1);
        EXPECT_EQ(card->getMagnificationLabel()->getString(),
                  std::to_string(scenes->getSceneMagnification(id)) + "倍");
        if (card->isLocked()) {
            ASSERT_NE(card->getLockPlaque(), nullptr);
            EXPECT_EQ(card->getHelpButton(), nullptr);
            EXPECT_EQ(card->getMiniMap()->getColor(), (engine::Color3B{100, 100, 100}));
            EXPECT_EQ(card->getLevelLabel()->getString(), "Lv" + std::to_string(need));
            EXPECT_EQ(card->getTitleLabel()->getString(),
                      StringUtils::addEnter(TitleRule::getInstance()->getTitleNameByLevel(need) + "开启"));
        } else {
            EXPECT_EQ(card->getLockPlaque(), nullptr);
            EXPECT_NE(card->getHelpButton(), nullptr);
            EXPECT_EQ(card->getMiniMap()->getColor(), (engine::Color3B{255, 255, 255}));
        }
    }
}

TEST_F(ChapterTest, StartOpensTheLoadingScreenForAnOpenBattlefieldAndOnALockedOneOnlyTipsWhatOpensIt) {
    Chapter* c = open();
    swipeBy(-300);
    ASSERT_TRUE(c->getCards()[1]->isLocked());
    user()->setCurrentSceneId(0);
    tap(centreOf(c->getStartButton()));
    director()->step(0);
    EXPECT_NE(onStage<Chapter>(), nullptr);
    EXPECT_EQ(user()->getCurrentSceneId(), 0);
    EXPECT_EQ(ChapterFacade::getInstance()->getLastSelectedIndex(), 0);
    EXPECT_TRUE(overlays<MessageBox>().empty());
    // The tip names the title that opens the battlefield.
    ASSERT_TRUE(TipsManager::getInstance()->isShowing());
    const int need = SceneRule::getInstance()->getSceneNeedLevel(c->getBattlefieldIds()[1]);
    EXPECT_EQ(TipsManager::getInstance()->getCurrentTips()->getLabel()->getString(),
              "升至「" + TitleRule::getInstance()->getTitleNameByLevel(need) + "」(Lv" +
                  std::to_string(need) + ")即可开启此关卡");
    run(TipsManager::kShowSeconds + 0.5f);

    swipeBy(300);
    const int first = c->getBattlefieldIds()[0];
    tap(centreOf(c->getStartButton()));
    director()->step(0);
    EXPECT_EQ(onStage<Chapter>(), nullptr);
    EXPECT_NE(onStage<LoadingScene>(), nullptr);
    EXPECT_EQ(user()->getCurrentSceneId(), first);
}

TEST_F(ChapterTest, TheCarouselOpensOnTheBattlefieldLastStarted) {
    // A title level that opens the third battlefield.
    user()->setCurrentIntegral(100000);
    Chapter* c = open();
    swipeBy(-300);
    swipeBy(-300);
    tap(centreOf(c->getStartButton()));
    director()->step(0);
    EXPECT_EQ(ChapterFacade::getInstance()->getLastSelectedIndex(), 2);

    c = open();
    expectCentred(c, 2);
    // Leaving by the back button keeps the remembered index.
    swipeBy(-300);
    tap(centreOf(c->getBackButton()));
    director()->step(0);
    EXPECT_NE(onStage<CreateCharacter>(), nullptr);
    EXPECT_EQ(ChapterFacade::getInstance()->getLastSelectedIndex(), 2);
}

TEST_F(ChapterTest, TheGoldPlateFollowsNoticeUpdateMoney) {
    user()->setCurrentMoney(1000);
    Chapter* c = open();
    EXPECT_EQ(c->getMoneyBar()->getMoneyLabel()->getString(), "1000");
    user()->setCurrentMoney(2345);
    engine::NotificationCenter::getInstance()->post(notification::kUpdateMoney);
    EXPECT_EQ(c->getMoneyBar()->getMoneyLabel()->getString(), "2345");
}

TEST_F(ChapterTest, TheFirstVisitAsksForTheTutorialOnceAndOverTheDueLoginReward) {
    // The record was made the day before: the reward is due on this first visit.
    user();
    setNow(utc(2026, 1, 2));
    Chapter* c = open(true);
    ASSERT_NE(c, nullptr);
    auto panels = overlays<LoginReward>();
    auto questions = overlays<MessageBox>();
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(panels[0]->getZOrder(), SceneManager::getZOrderByType(Child_panel));
    EXPECT_EQ(questions[0]->getZOrder(), SceneManager::getZOrderByType(Child_popup));
    EXPECT_EQ(questions[0]->getContentLabel()->getString(), "您第一次进入游戏，是否进入新手教程？");
    EXPECT_EQ(user()->getLoginCount(), 1);

    // The question is on top: the reward button beneath it cannot be pressed while it is up.
    const int gold = user()->getCurrentMoney();
    tap(centreOf(panels[0]->getButton()));
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    tap(centreOf(questions[0]->getCancelButton()));
    EXPECT_TRUE(overlays<MessageBox>().empty());
    ASSERT_EQ(overlays<LoginReward>().size(), 1u);

    // The next visit on the same day asks nothing more.
    open(true);
    EXPECT_TRUE(overlays<MessageBox>().empty());
    EXPECT_EQ(user()->getLoginCount(), 2);
}

TEST_F(ChapterTest, EnteringTheTutorialGoesStraightToItsFight) {
    open(true);
    auto questions = overlays<MessageBox>();
    ASSERT_EQ(questions.size(), 1u);
    tap(centreOf(questions[0]->getConfirmButton()));
    director()->step(0);
    EXPECT_TRUE(GuideManager::getInstance()->getIsGuiding());
    EXPECT_EQ(user()->getCurrentSceneId(), kGuideBattlefield);
    EXPECT_NE(onStage<FightScene>(), nullptr);
    EXPECT_EQ(onStage<LoadingScene>(), nullptr);
}

TEST_F(ChapterTest, ByKeyboardLeftAndRightTurnTheCarouselAndEnterStarts) {
    KeyFocusManager::getInstance()->install();
    Chapter* c = open();
    ASSERT_GE(c->getCards().size(), 2u);
    pressKey(engine::Key::Right);  // shows the focus on the start button
    pressKey(engine::Key::Right);
    run(0.5f);
    EXPECT_EQ(c->getCurrentIndex(), 1);
    EXPECT_EQ(c->getStartButton()->getTitleForState(engine::Control::State::Normal),
              SceneRule::getInstance()->getSceneName(c->getBattlefieldIds()[1]));
    pressKey(engine::Key::Enter);  // locked: only the tip
    EXPECT_NE(onStage<Chapter>(), nullptr);
    EXPECT_TRUE(TipsManager::getInstance()->isShowing());
    pressKey(engine::Key::Left);
    pressKey(engine::Key::Left);
    run(0.5f);
    EXPECT_EQ(c->getCurrentIndex(), 0) << "the first card is the end";
    pressKey(engine::Key::Enter);
    director()->step(0);
    EXPECT_NE(onStage<LoadingScene>(), nullptr);
}
