// The novice model of the autoplay bot.
#include "game/autoplay/novice_play.h"

#include <cmath>
#include <limits>

#include "engine/core/director.h"
#include "game/data/game_utils.h"
#include "game/rules/base_role.h"
#include "game/rules/fight_manager.h"
#include "game/rules/npc.h"
#include "game/rules/npc_manager.h"

using namespace engine;

namespace {
// Positions are measured from the middle of the window, hence the comparison with half its width.
bool onScreen(const NPC& npc) {
    return std::fabs(npc.getPositionX()) <= Director::getInstance()->getVisibleSize().width / 2;
}
}  // namespace

float NovicePlay::spread(float range) {
    const int r = static_cast<int>(range);
    // For a range of 40 the draw is one of 81 values, 0 to 80, and taking off 40 gives -40 to 40.
    return static_cast<float>(GameUtils::getInstance()->getRandom(2 * r + 1) - r);
}

std::shared_ptr<NPC> NovicePlay::nearestSoldier(Vec2 at) const {
    std::shared_ptr<NPC> nearest;
    float best = std::numeric_limits<float>::max();
    for (const NPCPtr& npc : NPCManager::getInstance()->getAllNpc()) {
        if (npc->getNpcIsDead() || !onScreen(*npc)) continue;
        const Vec2 d = npc->getPosition() - at;
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            nearest = npc;
        }
    }
    return nearest;
}

bool NovicePlay::soldierNear(const BaseRole& role) const {
    Rect near = role.getAttackRect();
    // Moving the origin by one margin and growing the size by two keeps the box centred: 100 by 50
    // becomes 220 by 90.
    near.origin -= Vec2(kNearX, kNearY);
    near.size.width += 2 * kNearX;
    near.size.height += 2 * kNearY;
    for (const NPCPtr& npc : NPCManager::getInstance()->getAllNpc()) {
        if (!npc->getNpcIsDead() && FightManager::attackabel(npc->getHurtRect(), near)) return true;
    }
    return false;
}

void NovicePlay::chooseTarget(const BaseRole& role, double now) {
    const std::shared_ptr<NPC> current = target_.lock();
    if (current && !current->getNpcIsDead() && onScreen(*current)) return;
    // An expired weak pointer looks the same as one never set, so this flag tells a target just
    // lost from having none. Without it lostAt_ would be renewed every frame and the wait would
    // never end.
    if (hasTarget_) {
        hasTarget_ = false;
        target_.reset();
        lostAt_ = now;
    }
    // After a loss at 10.0 s the next soldier is chosen from 10.3 s on.
    if (now < lostAt_ + kReactionSeconds) return;
    const std::shared_ptr<NPC> next = nearestSoldier(role.getPosition());
    if (!next) return;
    target_ = next;
    hasTarget_ = true;
    // Drawn once per target; a new draw each frame would make the aimed place jump about.
    aimError_ = Vec2(spread(kAimErrorX), spread(kAimErrorY));
}

BotKeys NovicePlay::play(const BaseRole& role, double now) {
    // Strikes answer what the field showed a reaction time ago.
    intents_.push_back({now, soldierNear(role)});
    // Takes every intention old enough, the latest of them winning. A soldier noticed at 5.0 s
    // starts the strikes at about 5.3 s, and the strikes outlast its leaving by the same delay.
    while (!intents_.empty() && intents_.front().at <= now - kReactionSeconds) {
        striking_ = intents_.front().strike;
        intents_.pop_front();
    }
    BotKeys keys;
    keys.attack = striking_;
    // Runs even while striking, so that the loss of a target is noticed and timed then too.
    chooseTarget(role, now);
    const std::shared_ptr<NPC> target = target_.lock();
    // While it strikes it stands and hammers.
    if (striking_ || !target) return keys;
    const Vec2 at = role.getPosition();
    const float side = target->getPositionX() >= at.x ? 1.0f : -1.0f;
    const Vec2 place =
        Vec2(target->getPositionX() - side * role.getAttackRect().size.width / 2, target->getPositionY()) +
        aimError_;
    const float dx = place.x - at.x, dy = place.y - at.y;
    keys.right = dx > kCloseEnoughX;
    keys.left = dx < -kCloseEnoughX;
    keys.up = dy > kCloseEnoughY;
    keys.down = dy < -kCloseEnoughY;
    return keys;
}

bool NovicePlay::wantsSkill(bool ready, double now) {
    // Any frame in which the button is not ready starts the wait over. Ready without a break since
    // 20 s, it is wanted from 22 s on.
    if (!ready) {
        readySince_ = -1;
        return false;
    }
    if (readySince_ < 0) readySince_ = now;
    return now >= readySince_ + kSkillNoticeSeconds;
}
