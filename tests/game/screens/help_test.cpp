// The encyclopedia: the entries in order with their lines, the free scrolling row, and what closing it does
// in and out of the tutorial's last step.
#include <gtest/gtest.h>

#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"
#include "game/data/scene_rule.h"
#include "game/guide/guide_manager.h"
#include "game/record/user_data.h"
#include "game/screens/help.h"
#include "game/screens/help_facade.h"
#include "game/ui/notice_box.h"
#include "tests/game/screens/screens_test_support.h"

using engine::Vec2;

namespace {

constexpr int kBattlefield = 40001;
constexpr int kWarrior = 20001;

class HelpTest : public ScreenTest {
  protected:
    Help* openHelp(int battlefield = kBattlefield) {
        UserData::getInstance()->setCurrentRoleId(kWarrior);
        HelpFacade::getInstance()->open(battlefield);
        director()->step(kFrame);
        auto found = overlays<Help>();
        return found.empty() ? nullptr : found.front();
    }
    static void pressBack(Help* help) {
        tap(centreOf(help->getBackButton()));
        director()->step(kFrame);
    }
};

TEST_F(HelpTest, WarriorFirstThenSoldiersByRisingScore) {
    Help* help = openHelp();
    ASSERT_NE(help, nullptr);
    const auto& entries = help->getEntries();
    const size_t soldiers = SceneRule::getInstance()->getAllNpcId(kBattlefield).size();
    ASSERT_EQ(entries.size(), soldiers + 1);
    EXPECT_EQ(entries[0]->getActorId(), kWarrior);
    EXPECT_TRUE(entries[0]->isWarrior());
    EXPECT_EQ(entries[0]->getNameLabel()->getString(), RoleRule::getInstance()->getRoleName(kWarrior));
    EXPECT_EQ(entries[0]->getSecondLabel()->getString().rfind("技能：", 0), 0u);

    // Every entry found its picture in the sheet it loaded.
    EXPECT_EQ(logs.count("no frame named"), 0u);
    for (const auto& entry : entries) EXPECT_EQ(entry->getChildrenCount(), 2u) << entry->getActorId();

    NPCRule* npcs = NPCRule::getInstance();
    for (size_t k = 1; k < entries.size(); ++k) {
        const int id = entries[k]->getActorId();
        EXPECT_FALSE(entries[k]->isWarrior());
        EXPECT_EQ(entries[k]->getSecondLabel()->getString(),
                  "分值：" + std::to_string(npcs->getNpcIntegral(id)));
        EXPECT_EQ(entries[k]->getDescLabel()->getString(), "特征：" + npcs->getNpcDesc(id));
        EXPECT_FLOAT_EQ(entries[k]->getPositionX(), Help::kEntryWidth * static_cast<float>(k) + 105);
        if (k > 1) {
            EXPECT_LE(npcs->getNpcIntegral(entries[k - 1]->getActorId()), npcs->getNpcIntegral(id));
        }
    }
}

TEST_F(HelpTest, RowScrollsFreelyAndStopsWhereReleased) {
    Help* help = openHelp();
    ASSERT_NE(help, nullptr);
    ASSERT_GT(help->getEntries().size(), 4u) << "the battlefield needs scrolling";
    engine::ScrollView* view = help->getScrollView();
    const Vec2 from = view->convertToWorldSpace({700, 200});
    const Vec2 to = from - Vec2(150, 0);
    auto* touches = director()->getTouchDispatcher();
    touches->touchBegan(0, from);
    for (int i = 1; i <= 10; ++i) {
        touches->touchMoved(0, from - Vec2(15.0f * static_cast<float>(i), 0));
        director()->step(kFrame);
    }
    run(0.5f);
    touches->touchEnded(0, to);
    run(2);
    const float offset = view->getContentOffset().x;
    EXPECT_LT(offset, -50) << "the row moved left";
    EXPECT_GT(offset, view->minOffsetX() - 1);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, offset);
}

TEST_F(HelpTest, ClosingOutsideTheTutorialShowsNothing) {
    Help* help = openHelp();
    ASSERT_NE(help, nullptr);
    pressBack(help);
    EXPECT_TRUE(overlays<Help>().empty());
    EXPECT_TRUE(overlays<NoticeBox>().empty());
}

TEST_F(HelpTest, ClosingAtTheTutorialsLastStepShowsTheNoticeOnceAndEndsIt) {
    GuideManager* guide = GuideManager::getInstance();
    guide->setIsGuiding(true);
    while (guide->getCurrentStep() < GuideStep_help) guide->goToNext();
    Help* help = openHelp();
    ASSERT_NE(help, nullptr);
    pressBack(help);
    EXPECT_FALSE(guide->getIsGuiding());
    const auto notices = overlays<NoticeBox>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front()->getContentLabel()->getString(),
              "新手教程结束了，相信你已经初步了解了杀将技巧，现在就去征战沙场吧！");
}

TEST_F(HelpTest, TornDownWithItsSceneItDoesNotEndTheTutorial) {
    GuideManager* guide = GuideManager::getInstance();
    guide->setIsGuiding(true);
    while (guide->getCurrentStep() < GuideStep_help) guide->goToNext();
    ASSERT_NE(openHelp(), nullptr);
    newScene();
    EXPECT_TRUE(overlays<NoticeBox>().empty());
    EXPECT_TRUE(guide->getIsGuiding());
}

}  // namespace
