// The soak's in-process invariant checks.
#include "invariant_check.h"

#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/data/system_config_rule.h"
#include "game/record/user_data.h"
#include "game/rules/npc_manager.h"

namespace {
// Game times are sums of 1/60 s steps; this absorbs their rounding.
constexpr double kTimeSlack = 1e-6;

int countNodes(const engine::Node* node) {
    int n = 1;
    for (const engine::NodePtr& child : node->getChildren()) n += countNodes(child.get());
    return n;
}

// True when the node runs and its chain of parents ends at the running scene.
bool onStage(const engine::Node* node, const engine::Scene* scene) {
    if (!scene || !node->isRunning()) return false;
    for (const engine::Node* at = node->getParent(); at; at = at->getParent()) {
        if (at == scene) return true;
    }
    return false;
}
}  // namespace

void InvariantCheck::afterFrame(double gameTime) {
    if (gameTime < next_ - kTimeSlack) return;
    checkNow(gameTime);
    while (next_ <= gameTime + kTimeSlack) next_ += kPeriodSeconds;
}

int InvariantCheck::countSceneNodes() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? countNodes(scene) : 0;
}

void InvariantCheck::report(double gameTime, const std::string& what) {
    ENGINE_LOG("invariant broken at %.0f s: %s", gameTime, what.c_str());
    ++broken_;
}

int InvariantCheck::checkNow(double gameTime) {
    const int before = broken_;
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const auto& soldiers = NPCManager::getInstance()->getAllNpc();
    int offStage = 0;
    const NPC* first = nullptr;
    for (const NPCPtr& npc : soldiers) {
        if (onStage(npc.get(), scene)) continue;
        if (!first) first = npc.get();
        ++offStage;
    }
    if (offStage > 0) {
        char what[256];
        std::snprintf(what, sizeof what,
                      "%d of %zu soldiers in the soldier list are not on stage in the running scene (first: "
                      "soldier %d, %s)",
                      offStage, soldiers.size(), first->getNpcId(),
                      !first->getParent()  ? "no parent"
                      : first->isRunning() ? "outside the scene"
                                           : "not running");
        report(gameTime, what);
    }
    UserData* user = UserData::getInstance();
    const int gold = user->getCurrentMoney();
    if (gold < 0) report(gameTime, "gold " + std::to_string(gold) + " is below 0");
    const int bowl = user->getPotGold();
    const int capacity = SystemConfigRule::getInstance()->getCurrentTreasureBowlGoldCost();
    if (bowl > capacity) {
        report(gameTime, "the treasure bowl holds " + std::to_string(bowl) + ", above its capacity " +
                             std::to_string(capacity));
    }
    ENGINE_LOG("invariants at %.0f s: %d nodes, %zu soldiers, gold %d, bowl %d/%d", gameTime,
               countSceneNodes(), soldiers.size(), gold, bowl, capacity);
    return broken_ - before;
}
