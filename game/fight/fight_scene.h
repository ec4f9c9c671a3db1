// The layer a fight is played on: the battlefield's map picture on a map node that holds the warrior, the
// soldiers and the skill effects, with the heads-up display and the general avatar strip above it. Arriving
// on stage starts the battle rules and leaving ends them. Every frame it sorts the actors by depth and keeps
// a small gold hand-out running while the player's gold is very low; it shakes the map when a skill is
// released.
#pragma once

#include <memory>

#include "engine/core/layer.h"
#include "engine/widgets/sprite.h"

class BaseRole;
class NPC;

class FightScene : public engine::Layer {
  public:
    // The hand-out runs while the player holds this much gold or less.
    static constexpr int kHandselLimit = 49;
    static constexpr int kHandselGold = 5;
    static constexpr float kHandselSeconds = 10;
    // Where the hand-out's reward coin starts, above the gold counter.
    static constexpr engine::Vec2 kHandselCoinRise{0, 160};
    // Actors are drawn by depth: z-order = kDepthBase − y.
    static constexpr int kDepthBase = 320;
    // Banner place and the anger particle's flight.
    static constexpr float kSkillNameY = 500;
    static constexpr float kAngerSpeed = 600;
    static constexpr int kAngerZOrder = 1000;
    // The tag of a skill hit sprite's animation, which the name banner reads its duration from.
    static constexpr int kSkillHitTag = -9;

    static std::shared_ptr<FightScene> create() { return make<FightScene>(); }
    ~FightScene() override;

    // Map, warrior, display and avatar strip for the player's current battlefield and warrior.
    bool initContent() override;
    // Observes "noticeSkillShake" and starts the battle rules.
    void onEnter() override;
    // Starts the tutorial when it is switched on.
    void onEnterTransitionDidFinish() override;
    // Stops observing and the music, clears the field and the layer, and ends the battle rules.
    void onExit() override;
    const char* typeName() const override { return "FightScene"; }

    // Depth sort and the hand-out check.
    void update(float dt) override;

    // The visual effect of a skill and its name banner.
    void showSkillHit(int skillId);
    // One animated hit sprite of a skill on a batch node of its own in the map node.
    std::shared_ptr<engine::Sprite> getSkillHit(int skillId);
    // The skill's name on a sliding banner for the given seconds.
    void showSkillName(int skillId, float seconds);
    // The map shake of a released skill.
    void shake();
    // The anger particle flying from a fallen soldier to the anger gauge.
    void showAngerEffect(NPC* npc);

    void startHandsel();
    void stopHandsel();
    // Tops the gold up while it is low; stops itself otherwise.
    void handselGold();
    bool isHandselRunning() const { return handsel_; }

    engine::Node* getMapNode() const { return mapNode_.get(); }
    std::shared_ptr<engine::Node> getMapNodeShared() const { return mapNode_; }
    engine::Sprite* getMapPicture() const { return mapPicture_.get(); }
    BaseRole* getRole() const { return role_.get(); }
    // Where the anger particle flies to, in map coordinates, for a window width.
    static engine::Vec2 angerTarget(float windowWidth);

  private:
    // The hit sprites of each skill, placed; each returns the sprite whose tagged action times the banner.
    engine::SpritePtr rowSweepHit(int skillId, engine::Vec2 warrior, int warriorZ);
    engine::SpritePtr areaBlastHit(int skillId, engine::Vec2 warrior, int warriorZ);
    engine::SpritePtr budgetedSweepHit(int skillId, engine::Vec2 warrior, int warriorZ);
    engine::SpritePtr freezeHit(int skillId, engine::Vec2 warrior, int warriorZ);
    engine::SpritePtr doubleRowHit(int skillId, engine::Vec2 warrior, int warriorZ);
    engine::SpritePtr whirlwindHit(int skillId, engine::Vec2 warrior, int warriorZ);

    engine::NodePtr mapNode_;
    engine::SpritePtr mapPicture_;
    std::shared_ptr<BaseRole> role_;
    bool handsel_ = false;
};
