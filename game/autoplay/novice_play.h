// How a new player fights, for the autoplay bot's novice model: it reacts to what happens on the field only
// after a human reaction time, walks toward the nearest soldier it sees but aims at a place a little off the
// one a strike needs and stops when roughly there, holds attack as soon as a soldier is near rather than in
// reach (and goes on striking for a reaction time after it has gone), never steps away from a blow, and
// presses the skill only once the ready button has stood inviting for a while. It decides which keys the bot
// holds; the bot presses them.
#pragma once

#include <deque>
#include <memory>

#include "engine/core/geometry.h"

class BaseRole;
class NPC;

// The keys the bot should hold this frame.
struct BotKeys {
    bool left = false, right = false, up = false, down = false, attack = false;
};

class NovicePlay {
  public:
    // A person's simple reaction time: what the novice does answers what the field showed this long ago.
    static constexpr double kReactionSeconds = 0.3;
    // The place it walks to misses the place a strike needs by up to this much, drawn anew for each soldier.
    static constexpr float kAimErrorX = 40;
    static constexpr float kAimErrorY = 20;
    // It stops walking once this close to the place it aims at.
    static constexpr float kCloseEnoughX = 20;
    static constexpr float kCloseEnoughY = 12;
    // It strikes when a soldier is within the strike box grown by this much on every side.
    static constexpr float kNearX = 60;
    static constexpr float kNearY = 20;
    // The skill button must have shown ready this long before the novice takes it up.
    static constexpr double kSkillNoticeSeconds = 2;

    // The keys for this frame at game time now.
    BotKeys play(const BaseRole& role, double now);
    // Whether to press the skill now, given that its button is ready (or not) at game time now.
    bool wantsSkill(bool ready, double now);

  private:
    // The soldier walked toward, or none; a new one is chosen a reaction time after the last is lost.
    std::weak_ptr<NPC> target_;
    bool hasTarget_ = false;
    double lostAt_ = 0;
    engine::Vec2 aimError_;
    // The strike intentions of the last reaction time, oldest first: when each arose and whether to strike.
    struct Intent {
        double at;
        bool strike;
    };
    std::deque<Intent> intents_;
    bool striking_ = false;
    double readySince_ = -1;

    // The nearest live soldier inside the window, or none.
    std::shared_ptr<NPC> nearestSoldier(engine::Vec2 at) const;
    // Whether a live soldier stands within the grown strike box.
    bool soldierNear(const BaseRole& role) const;
    // Keeps the target while it lives on screen; otherwise picks the nearest soldier once the reaction time
    // since losing it has passed.
    void chooseTarget(const BaseRole& role, double now);
    // A whole number of points between −range and range.
    static float spread(float range);
};
