// A scripted five-minute fight from a fixed clock start, with the real clock-seeded draws: the same script
// must always end with the same gold, lifetime totals, kills and field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/data/joy_stick_command.h"
#include "game/data/notification_names.h"
#include "tests/game/rules/fight_test_support.h"

namespace {

// FNV-1a over a sequence of integers.
class Hash {
  public:
    void add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= static_cast<uint64_t>(v >> (8 * i)) & 0xff;
            h_ *= 1099511628211ull;
        }
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 1469598103934665603ull;
};

class DeterminismTest : public FightTest {
  protected:
    // The general avatar's countdown, shortened to 60 s so the script meets generals, columns and groups.
    void showBossAvatar(int, BossStatus status) override {
        if (status == Boss_normal) countdown = 60;
    }
    void showMoney(engine::Vec2, int) override { ++kills; }

    float countdown = -1;
    int kills = 0;
};

TEST_F(DeterminismTest, ScriptedFightEndsTheSameWay) {
    GameUtils::getInstance()->setDrawOverride({});  // the clock-seeded draws themselves

    user()->setCurrentMoney(100000);
    makeRole();
    fight()->enterFight();

    static const JoyStickCommand moves[] = {JoyStickCommand::left,      JoyStickCommand::up,
                                            JoyStickCommand::rightDown, JoyStickCommand::right,
                                            JoyStickCommand::down,      JoyStickCommand::leftUp};
    auto* centre = engine::NotificationCenter::getInstance();
    const int frames = 5 * 60 * 60;
    for (int f = 0; f < frames; ++f) {
        const int second = f / 60;
        JoyStickCommand state = second % 4 == 3 ? moves[(second / 4) % 6] : JoyStickCommand::attack;
        if (fight()->enoughAnger()) state = JoyStickCommand::skill;
        centre->post(notification::kJoyStickStatus, joyStickStateName(state));
        director()->step(kFrame);
        if (countdown > 0) {
            countdown -= kFrame;
            if (countdown <= 0) fight()->createBoss();
        }
    }

    Hash hash;
    hash.add(user()->getCurrentMoney());
    hash.add(fight()->getTotleCost());
    hash.add(fight()->getTotleGain());
    hash.add(user()->getCurrentIntegral());
    hash.add(fight()->getAngerValue());
    hash.add(kills);
    for (const NPCPtr& npc : npcs()->getAllNpc()) {
        hash.add(npc->getNpcId());
        hash.add(std::lround(npc->getPositionX() * 100));
        hash.add(std::lround(npc->getPositionY() * 100));
        hash.add(static_cast<int>(npc->getNpcStatus()));
    }
    EXPECT_GT(kills, 0);
    EXPECT_EQ(hash.value(), 17622723927555890589ull)
        << "gold " << user()->getCurrentMoney() << ", cost " << fight()->getTotleCost() << ", gain "
        << fight()->getTotleGain() << ", kills " << kills << ", field " << npcs()->getAllNpc().size();
}

}  // namespace
