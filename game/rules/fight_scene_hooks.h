// The calls the battle rules and the fight actors make into the fight above them: the fight layer and its
// warrior, general avatars, the general-kill lottery, reward pop-ups, coin effects, the daily tasks, banner
// notices, the fight layer's effects and the tutorial's steps. The fight (FightSceneFacade) and the tutorial
// install the functions; an empty function does nothing (or, for the queries, answers with the neutral
// value), so the rules run the same with or without a screen attached.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "game/data/guide_step.h"
#include "game/data/singleton.h"
#include "game/record/user_data.h"
#include "game/rules/boss_status.h"

class BaseRole;
class NPC;

struct FightSceneHooks : Singleton<FightSceneHooks> {
    bool init() { return true; }

    // The running fight: its layer (whose timers a pause stops), its warrior, and adding a soldier to the
    // layer's map node.
    std::function<engine::Node*()> getFightLayer;
    std::function<BaseRole*()> getRole;
    std::function<void(const std::shared_ptr<NPC>& npc)> addNpcToScene;

    // General avatar strip: rebuild for the current group, set one avatar, the strip's reset animation after
    // a finished group, and pausing or resuming every countdown.
    std::function<void(int chapterStatus)> setBossAvatar;
    std::function<void(int soldierId, BossStatus status)> showBossAvatar;
    std::function<void()> resetBossStatus;
    std::function<void()> pauseBossAvatars;
    std::function<void()> resumeBossAvatars;

    // General-kill lottery: open the wheel (it pauses the fight) and the general multiple it keeps.
    std::function<void()> openBossLottery;
    std::function<int()> getBossMultiple;
    std::function<void(int multiple)> setBossMultiple;

    // Reward pop-ups.
    std::function<void(int gold)> showGainGold;
    std::function<void()> showGoldPot;

    // The chain read-out after a strike that felled soldiers.
    std::function<void(int multiple)> showCombo;

    // Coin effects: a fallen soldier's coins (point in map coordinates), the red loss label by the gold
    // counter, and the gold a blow knocks out of the warrior (point in map coordinates).
    std::function<void(engine::Vec2 point, int amount)> showMoney;
    std::function<void(int amount)> createReduceMoney;
    std::function<void(engine::Vec2 point, int amount)> showLossAt;

    // Daily tasks: arm the next offer, cancel the facade's and its panel's timers, close the panel, pause or
    // resume those timers, and count a fallen soldier.
    std::function<void()> startTask;
    std::function<void()> cancelTaskTimers;
    std::function<void()> closeTask;
    std::function<void()> pauseTask;
    std::function<void()> resumeTask;
    std::function<void(int soldierId)> addFinishNum;

    // A banner sliding across the screen: position, seconds shown, background image, font, text, text offset.
    std::function<void(engine::Vec2 position, float delay, const std::string& background,
                       const std::string& font, const std::string& text, engine::Vec2 textOffset)>
        showNotice;

    // Fight layer effects: a skill's hit effect and name banner, and the anger particle of a fallen soldier.
    std::function<void(int skillId)> showSkillHit;
    std::function<void(NPC* npc)> showAngerEffect;

    // The tutorial (whether it runs is UserData::isGuiding): switch it on or off, its current step, advance
    // one step, and register the screen point a step points at.
    std::function<void(bool guiding)> setIsGuiding;
    std::function<GuideStep()> getGuideStep;
    std::function<void()> guideGoToNext;
    std::function<void(GuideStep step, engine::Vec2 point)> registerGuidePosition;

    // Calls fn with args when it is set.
    template <typename Fn, typename... Args>
    static void call(const Fn& fn, Args&&... args) {
        if (fn) fn(std::forward<Args>(args)...);
    }
    // The fight layer and its warrior; null outside a fight.
    engine::Node* fightLayer() const { return getFightLayer ? getFightLayer() : nullptr; }
    BaseRole* role() const { return getRole ? getRole() : nullptr; }
    // The general multiple; 1 without a lottery.
    int bossMultiple() const { return getBossMultiple ? getBossMultiple() : 1; }
    // The tutorial step; the first without a tutorial.
    GuideStep guideStep() const { return getGuideStep ? getGuideStep() : GuideStep_begin; }
    // Whether the tutorial runs and stands at step.
    bool guidingAt(GuideStep step) const { return UserData::isGuiding() && guideStep() == step; }
};
