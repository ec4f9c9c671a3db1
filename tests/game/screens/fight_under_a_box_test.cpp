// The message and notice boxes over a running fight: the exit question stops the battle's, the fight layer's
// and the soldiers' timers and the keys until it is answered, "取消" lets the fight go on, pauses of several
// overlays nest, and a field that stood frozen before the box stays frozen after it.
#include <gtest/gtest.h>

#include "game/platform/jni_manager.h"
#include "game/screens/game_set.h"
#include "game/screens/game_set_facade.h"
#include "game/ui/message_box.h"
#include "game/ui/notice_box.h"
#include "game/ui/notice_box_facade.h"
#include "game/ui/platform_dialogs.h"
#include "tests/game/fight/hud_fight_test_support.h"

using engine::Key;
using engine::Vec2;

namespace {

// Drives a fight with its HUD by touches, key events and scheduler steps, and reads from the
// scheduler which targets stand still. The tests raise the exit question with askToQuit and
// dismiss it with answer; both step a frame before returning, so the assertions see the stage
// after the change. Pause, key input and the field's own freeze are checked separately, because a
// box must give back only what it took.
class FightUnderABoxTest : public HudFightTest {
  protected:
    static bool paused(const void* target) { return director()->getScheduler()->isTargetPaused(target); }
    // The exit question the host asks for with the phone's back key.
    static MessageBox* askToQuit() {
        PlatformDialogs::install();
        JniManager::getInstance()->handleHostMessage("noticeExitGame");
        director()->step(kFrame);
        const auto boxes = overlays<MessageBox>();
        // Null stands for no question as well as for more than one, so the caller's check for null
        // also catches a doubled box.
        return boxes.size() == 1 ? boxes.front() : nullptr;
    }
    static void answer(engine::Button* button) {
        tap(centreOf(button));
        director()->step(kFrame);
    }
};

TEST_F(FightUnderABoxTest, TheExitQuestionStopsTheFightAndTheKeysUntilCancelled) {
    openHud();
    clearField();
    NPC* npc = placeNpc(10001, {300, -130});
    npc->playWalk();
    run(0.5f);
    MessageBox* box = askToQuit();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(paused(fight()));
    EXPECT_TRUE(paused(scene()));
    EXPECT_TRUE(paused(npc));

    BaseRole* role = FightSceneFacade::getInstance()->getRole();
    // Read once the question is up: the half second already walked does not count, and a later
    // difference can only have arisen under the box.
    const Vec2 soldierAt = npc->getPosition(), warriorAt = role->getPosition();
    const int gold = user()->getCurrentMoney();
    // Both keys stay down for the whole three seconds, long enough for a stroke or a step to show.
    key(Key::J, true);
    key(Key::Right, true);
    run(3);
    EXPECT_EQ(npc->getPosition(), soldierAt) << "the soldier walked under the question";
    EXPECT_EQ(role->getPosition(), warriorAt) << "the warrior walked under the question";
    EXPECT_EQ(user()->getCurrentMoney(), gold) << "a stroke was paid under the question";
    for (JoyStickCommand c : takeStates()) EXPECT_NE(c, JoyStickCommand::attack);
    // Released before the answer, so the press of J at the end is a fresh one and not a key still
    // held from under the box.
    key(Key::J, false);
    key(Key::Right, false);

    answer(box->getCancelButton());
    EXPECT_TRUE(overlays<MessageBox>().empty());
    EXPECT_FALSE(paused(fight()));
    EXPECT_FALSE(paused(npc));
    run(0.5f);
    EXPECT_NE(npc->getPosition(), soldierAt) << "the fight did not go on after 取消";
    key(Key::J, true);
    // The whole list is compared, so a leftover command from the keys pressed under the box would
    // fail here too.
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::attack});
    key(Key::J, false);
}

// A single paused flag would fail here, since the first overlay to close would clear it. The
// question closes over the panel, then the panel closes under the notice, and the fight resumes
// only with the last of them.
TEST_F(FightUnderABoxTest, PausesOfSeveralOverlaysNest) {
    openHud();
    GameSetFacade::getInstance()->openGameSet(true);
    director()->step(kFrame);
    ASSERT_TRUE(paused(fight()));

    MessageBox* box = askToQuit();
    ASSERT_NE(box, nullptr);
    answer(box->getCancelButton());
    EXPECT_TRUE(paused(fight())) << "the settings panel is still open";

    // The notice opens before the panel closes, so at least one overlay holds the fight
    // throughout.
    NoticeBoxFacade::getInstance()->showNoticeBox("notice", BoxSelector(), "确定");
    director()->step(kFrame);
    ASSERT_EQ(overlays<NoticeBox>().size(), 1u);
    GameSetFacade::getInstance()->closeGameSet();
    director()->step(kFrame);
    EXPECT_TRUE(paused(fight())) << "the notice is still up";
    answer(overlays<NoticeBox>().front()->getButton());
    EXPECT_FALSE(paused(fight()));
}

// Cancelling must lift the box's pause alone: the fight's timers run again while the stop set by
// keepAllNpcStop remains, both on the field and on the soldier.
TEST_F(FightUnderABoxTest, AFieldFrozenBeforeTheBoxStaysFrozenAfterIt) {
    openHud();
    clearField();
    NPC* npc = placeNpc(10001, {300, -130});
    npc->playWalk();
    npcs()->keepAllNpcStop(0);
    MessageBox* box = askToQuit();
    ASSERT_NE(box, nullptr);
    answer(box->getCancelButton());
    EXPECT_FALSE(paused(fight()));
    EXPECT_TRUE(npcs()->getStop());
    EXPECT_TRUE(npc->getNpcIsFrozen());
}

}  // namespace
