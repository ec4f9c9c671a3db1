// A bot that plays the running fight through the player's own input path: it presses and releases the
// desktop keys (which the joystick layer turns into the same "JoyStick_status" states a player's controls
// produce) and taps buttons through the touch dispatcher. The expert walks toward the nearest soldier, holds
// attack while one is in reach and releases the skill when it is ready; the novice fights as NovicePlay
// describes. Both spin the general-kill lottery once and close it, and claim the online reward. It counts
// what happened in AutoplayFigures.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/input_listener.h"
#include "game/autoplay/autoplay_figures.h"
#include "game/autoplay/bot_model.h"
#include "game/autoplay/novice_play.h"

class BaseRole;
class BossLottery;
class FightUI;
class NPC;

class AutoPlayer {
  public:
    // Horizontal and vertical distances under which the warrior counts as standing at its chosen place.
    static constexpr float kReachX = 6;
    static constexpr float kReachY = 4;
    // How long the skill key is held at most while the warrior finishes a strike.
    static constexpr float kSkillHoldSeconds = 1;
    // The touch id the bot's taps use, apart from the mouse (0) and fingers (1, 2, …).
    static constexpr int kTouchId = 1000;

    explicit AutoPlayer(BotModel model = BotModel::expert) : model_(model) {}
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Starts playing: observes the gold and the strikes and runs tick() every frame, before the fight's own
    // updates.
    void start();
    // Lets go of every key and stops.
    void stop();
    // One frame of play.
    void tick(float dt);

    // The figures so far (brought up to date with the current gold).
    AutoplayFigures getFigures() const;

  private:
    void onMoney();
    void onStrike();
    // Whether the strike just resolved had a soldier, living or falling, in its box.
    bool strikeReachedSoldier() const;
    void countFallen();
    // Presses or releases a key, sending only changes.
    void setKey(engine::Key key, bool down);
    void releaseAll();
    // A tap (down and up) at a window point.
    void tap(engine::Vec2 point);
    // True while a lottery is open; spins it once, then closes it.
    bool playLottery();
    void claimOnlineReward(FightUI* hud);
    // Holds the skill key while the skill is ready; true while doing so.
    bool releaseSkill(FightUI* hud, BaseRole* role, float dt);
    // The expert's keys: toward the nearest soldier, attack while one is in reach.
    BotKeys expertKeys(const BaseRole& role) const;
    void holdKeys(const BotKeys& keys);

    const BotModel model_;
    NovicePlay novice_;
    bool started_ = false;
    std::set<engine::Key> held_;
    AutoplayFigures figures_;
    int lastGold_ = 0;
    int lastPot_ = 0;
    int64_t gained_ = 0;  // every rise of the gold
    int64_t lost_ = 0;
    // The gold the last charge took, read when a strike is reported right after it.
    int lastDrop_ = 0;
    int lastTotleCost_ = 0;
    int totleGainStart_ = 0;
    float skillHeld_ = 0;
    // Soldiers seen on the field, and whether their fall has been counted.
    struct Tracked {
        std::weak_ptr<NPC> npc;
        const NPC* address;
        bool fallen;
        // A fallen general's worth at multiple 1 and the highest lottery multiple seen before it was booked.
        double generalWorth = 0;
        int multiple = 1;
    };
    // The source a fall is credited to, for the breakdown of wonByFallen.
    enum Source { kStrike, kSkill, kGeneral, kLottery, kSourceCount };
    // Adds a general's worth to the breakdown once it has been booked.
    void creditGeneral(const Tracked& t);
    double sourceWorth_[kSourceCount] = {};
    // Game time of the last skill released on the field (the warrior's or a skill soldier's).
    double lastSkillAt_ = -1;
    std::vector<Tracked> tracked_;
    std::set<const NPC*> trackedAddresses_;
};
