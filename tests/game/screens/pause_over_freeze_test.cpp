// A pause over a frozen field: each kind of overlay that stops the fight (the lottery wheel, the settings
// panel, a message box, a notice box) opened while the freezing skill holds the soldiers keeps every soldier
// standing, a general entering under it too, and takes no gold; closing it ends the freeze and must-hit mode
// early. The tutorial's open-ended freezes and the box pauses nest: a freeze outlasts a box over it, a freeze
// taken under a box stays after it, and a release asked for under a box waits for the box to go.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "game/fight/boss_lottery.h"
#include "game/fight/boss_lottery_facade.h"
#include "game/screens/game_set_facade.h"
#include "game/ui/message_box_facade.h"
#include "game/ui/modal_box.h"
#include "game/ui/notice_box_facade.h"
#include "tests/game/fight/fight_scene_test_support.h"

namespace {

struct OverlayKind {
    const char* name;
    std::function<void()> open;
    std::function<void()> close;
};
void PrintTo(const OverlayKind& kind, std::ostream* out) {
    *out << kind.name;
}

template <typename T>
T* onlyOverlay() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    for (const auto& child : scene->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child.get())) return t;
    }
    ADD_FAILURE() << "no overlay of the kind";
    return nullptr;
}

void closeBox() {
    if (ModalBox* box = onlyOverlay<ModalBox>()) box->removeFromParent();
}

const OverlayKind kKinds[] = {
    {"LotteryWheel", [] { BossLotteryFacade::getInstance()->open(); },
     [] {
         if (BossLottery* wheel = onlyOverlay<BossLottery>()) wheel->close();
     }},
    {"SettingsPanel", [] { GameSetFacade::getInstance()->openGameSet(true); },
     [] { GameSetFacade::getInstance()->closeGameSet(); }},
    {"MessageBox",
     [] {
         MessageBoxFacade::getInstance()->showMessageBox("是否退出游戏", nullptr, "确定", "取消", nullptr);
     },
     closeBox},
    {"NoticeBox", [] { NoticeBoxFacade::getInstance()->showNoticeBox("元宝不足", nullptr, "确定"); },
     closeBox},
};

class PauseOverFreezeTest : public FightSceneTest {
  protected:
    // The fight with one soldier walking in from the right edge.
    NPC* fightWithAWalker() {
        open();
        clearField();
        npcs()->createTroopsNPC(10001, 0, RoleDirection::left, 80, TroopsType::ordinary);
        NPC* walker = npcs()->getAllNpc().back().get();
        run(0.5f);
        return walker;
    }
    static bool releasePending() { return director()->getScheduler()->isScheduled(npcs(), "stopHandler"); }
};

class PauseOverTheFreezingSkill : public PauseOverFreezeTest,
                                  public ::testing::WithParamInterface<OverlayKind> {};

TEST_P(PauseOverTheFreezingSkill, HoldsEverySoldierAndClosingEndsTheFreezeEarly) {
    NPC* walker = fightWithAWalker();
    fight()->skill_30004();
    run(2);
    ASSERT_TRUE(walker->getNpcIsFrozen());
    ASSERT_TRUE(fight()->getMustHitbale());
    const float x = walker->getPositionX();
    const int gold = user()->getCurrentMoney();

    GetParam().open();
    director()->step(kFrame);
    EXPECT_FALSE(releasePending()) << "the pause cancels the skill's release";
    npcs()->createRandomNpc(fight()->getCurrentBossId(), true);
    NPC* general = npcs()->getAllNpc().back().get();
    ASSERT_TRUE(general->getNpcIsBoss());
    const float generalX = general->getPositionX();
    run(15);  // well past the skill's 10 seconds
    EXPECT_TRUE(walker->getNpcIsFrozen());
    EXPECT_FLOAT_EQ(walker->getPositionX(), x);
    EXPECT_TRUE(general->getNpcIsFrozen()) << "a general entering under the pause stands too";
    EXPECT_FLOAT_EQ(general->getPositionX(), generalX);
    EXPECT_EQ(user()->getCurrentMoney(), gold);

    GetParam().close();
    EXPECT_FALSE(fight()->isFightPaused());
    EXPECT_FALSE(walker->getNpcIsFrozen());
    EXPECT_EQ(walker->getNpcStatus(), RoleStatus::walk);
    EXPECT_FALSE(npcs()->getStop());
    EXPECT_FALSE(fight()->getMustHitbale()) << "must-hit mode ends with the freeze";
    run(1);
    EXPECT_LT(walker->getPositionX(), x);
    EXPECT_NE(general->getPositionX(), generalX) << "the general walks on";
}

INSTANTIATE_TEST_SUITE_P(Overlays, PauseOverTheFreezingSkill, ::testing::ValuesIn(kKinds),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PauseOverFreezeTest, TheTutorialsFreezesAndTheBoxPausesNest) {
    const OverlayKind& box = kKinds[2];
    NPC* walker = fightWithAWalker();

    // An open-ended freeze outlasts a box over it.
    npcs()->keepAllNpcStop(0);
    box.open();
    box.close();
    EXPECT_TRUE(walker->getNpcIsFrozen());
    EXPECT_TRUE(npcs()->getStop());

    // A release asked for under a box waits for the box to go.
    box.open();
    npcs()->allNpcStopComplete();
    run(1);
    EXPECT_TRUE(walker->getNpcIsFrozen());
    box.close();
    EXPECT_FALSE(walker->getNpcIsFrozen());
    EXPECT_EQ(walker->getNpcStatus(), RoleStatus::walk);

    // A freeze taken under a box stays after it, also under two overlays.
    kKinds[0].open();
    box.open();
    npcs()->keepAllNpcStop(0);
    box.close();
    kKinds[0].close();
    EXPECT_FALSE(fight()->isFightPaused());
    EXPECT_TRUE(walker->getNpcIsFrozen());
    npcs()->allNpcStopComplete();
    EXPECT_FALSE(walker->getNpcIsFrozen());
}

TEST_F(PauseOverFreezeTest, TwoOverlaysOverTheFreezeReleaseWhenTheLastCloses) {
    NPC* walker = fightWithAWalker();
    fight()->skill_30004();
    kKinds[0].open();
    kKinds[1].open();
    kKinds[1].close();
    run(12);
    EXPECT_TRUE(walker->getNpcIsFrozen()) << "the wheel still holds the field";
    EXPECT_TRUE(fight()->getMustHitbale());
    kKinds[0].close();
    EXPECT_FALSE(walker->getNpcIsFrozen());
    EXPECT_FALSE(fight()->getMustHitbale());
}

}  // namespace
