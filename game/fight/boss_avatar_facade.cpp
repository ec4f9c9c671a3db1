// The general avatar strip and its registry.
#include "game/fight/boss_avatar_facade.h"

#include <algorithm>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "game/data/npc_rule.h"
#include "game/data/string_utils.h"
#include "game/rules/fight_manager.h"

using namespace engine;

// Lays out one avatar per general and later reaches it through a registry of weak pointers keyed
// by id text. setBossAvatar fills strip and registry together; the status, multiple, pause and
// resume calls look avatars up there, and the reset walks it in order. Neither strip_ nor
// registry_ owns anything, so the strip lasts only while its caller or parent holds it, and later
// status calls find nothing to change.
bool BossAvatarFacade::init() {
    strip_.reset();
    registry_.clear();
    return true;
}

std::shared_ptr<BossAvatarLayer> BossAvatarFacade::setBossAvatar(int chapterStatus) {
    std::shared_ptr<BossAvatarLayer> strip = strip_.lock();
    if (!strip) {
        strip = BossAvatarLayer::create();
        strip_ = strip;
    } else {
        // Reusing the layer keeps its place in the scene and a reset movement already under way;
        // only the old avatars go.
        strip->removeAllChildren();
    }

    const std::vector<int> bosses = FightManager::getInstance()->getCurrentBossVector();
    registry_.clear();
    const float w = Director::getInstance()->getVisibleSize().width;
    const int n = static_cast<int>(bosses.size());
    int current = -1;
    for (int i = 0; i < n; ++i) {
        const int id = bosses[static_cast<size_t>(i)];
        auto avatar = BossAvatar::create(NPCRule::getInstance()->getNpcModelId(id));
        const std::string key = StringUtils::intToString(id);
        auto same = std::find_if(registry_.begin(), registry_.end(),
                                 [&key](const auto& e) { return e.first == key; });
        if (same != registry_.end()) {
            // A repeated id keeps its first place in the order but now leads to the newer avatar.
            same->second = avatar;
        } else {
            registry_.emplace_back(key, avatar);
        }
        // With a width of 1280 and three generals, x is 200, 330 and 460; the last is 180 short of
        // the right edge at 640.
        avatar->setPosition(w / 2 - kRightInset - kSpacing * static_cast<float>(n - 1 - i), kStripY);
        strip->addChild(avatar);
        if (id == chapterStatus) current = i;
    }
    for (int j = 0; j < n; ++j) {
        // Statuses wait for a second pass because current is known only after the first. For
        // generals 11, 12, 13 and a chapterStatus of 12, current is 1 and only 11 is shown dead;
        // an id outside the group leaves current at -1 and nobody dead.
        showBossAvatar(bosses[static_cast<size_t>(j)], j < current ? Boss_dead : Boss_escaped);
    }
    return strip;
}

BossAvatar* BossAvatarFacade::getAvatar(int soldierId) const {
    const std::string key = StringUtils::intToString(soldierId);
    for (const auto& [name, avatar] : registry_) {
        // The raw pointer does not keep the avatar alive, so use it at once and do not store it.
        if (name == key) return avatar.lock().get();
    }
    return nullptr;
}

void BossAvatarFacade::showBossAvatar(int soldierId, BossStatus status) {
    if (BossAvatar* avatar = getAvatar(soldierId)) avatar->setStatus(status);
}

void BossAvatarFacade::showBossMultiple(int soldierId) {
    if (BossAvatar* avatar = getAvatar(soldierId)) avatar->updateMultiple();
}

void BossAvatarFacade::resetBossStatus() {
    auto strip = strip_.lock();
    if (!strip) return;
    // Applied when the strip is up, by which time the battle rules have rebuilt it for the new group.
    auto apply = CallFunc::create([this] {
        bool first = true;
        for (const auto& entry : registry_) {
            if (auto avatar = entry.second.lock()) avatar->setStatus(first ? Boss_normal : Boss_escaped);
            // Cleared even when the first entry has expired, so the second general never takes
            // over its countdown.
            first = false;
        }
    });
    strip->runAction(Sequence::create({MoveBy::create(kResetSeconds, {0, kResetRise}), apply,
                                       MoveBy::create(kResetSeconds, {0, -kResetRise})}));
}

void BossAvatarFacade::removeAll() {
    registry_.clear();
    strip_.reset();
}

void BossAvatarFacade::pause() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (const auto& entry : registry_) {
        if (auto avatar = entry.second.lock()) scheduler->pauseTarget(avatar.get());
    }
}

void BossAvatarFacade::resume() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (const auto& entry : registry_) {
        if (auto avatar = entry.second.lock()) scheduler->resumeTarget(avatar.get());
    }
}

void BossAvatarFacade::setAvatarVisible(bool visible) {
    if (auto strip = strip_.lock()) strip->setVisible(visible);
}
