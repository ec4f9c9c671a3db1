// One warrior card of warrior selection: the warrior's first standing frame, a coloured light behind it, a
// selected flag, a name plate and, for a warrior not owned when the card was built, a buy button. An
// unselected card is a black silhouette; selecting it (a touch that goes down on the warrior) shows its own
// colours, the flag and the plate, plays the skill animation once and then loops the standing one.
#pragma once

#include <memory>
#include <string>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"

// The pictures a card is made of.
enum FrameType { FrameType_role = 0, FrameType_roleName = 1, FrameType_lightEffect = 2 };

class SingleCharacter : public engine::Sprite {
  public:
    static std::shared_ptr<SingleCharacter> create(int roleId) { return make<SingleCharacter>(roleId); }
    explicit SingleCharacter(int roleId) : engine::Sprite(nullptr), roleId_(roleId) {}

    // Shows the first standing frame on the role's anchor point, then builds the children.
    bool init() override;
    bool initContent() override;
    const char* typeName() const override { return "SingleCharacter"; }

    int getRoleId() const { return roleId_; }
    // The frame name of one of the card's pictures; empty for a role without a light effect.
    static std::string getFrameName(int roleId, FrameType type);
    // The light effect's frame of the role; empty for roles without one.
    static std::string getLightEffect(int roleId);

    // The touch handler: deselects every card, selects this one and makes its warrior the current one.
    void click(engine::Node* sender);
    // Selected: own colours, flag, plate, skill animation then the standing loop. Unselected: silhouette.
    void setSelect(bool selected);
    // The end of the skill animation: loops the standing animation.
    void skillComplete();
    // The buy button: asks whether to spend the cost on the warrior, unless it is owned.
    void buy();
    // The purchase itself: pays and adds the warrior, or says that the gold is short.
    void buyHandler();

    bool isSelect() const { return selected_; }
    engine::Sprite* getLightEffectSprite() const { return light_.get(); }
    engine::Sprite* getSelectedFlag() const { return flag_.get(); }
    engine::Sprite* getNamePlate() const { return plate_.get(); }
    engine::Label* getNameLabel() const { return name_.get(); }
    // The buy button, or null once the warrior is bought (or was owned from the start).
    engine::Button* getBuyButton() const { return buyButton_.get(); }

    static constexpr const char* kSheet = assets::kCreateCharacterSheet.plist;
    static constexpr float kFrameDelay = 0.1f;
    // The name plate's height above the warrior's feet.
    static constexpr float kNamePlateHeight = 186;

  private:
    // A child position given relative to the card's anchor point.
    engine::Vec2 fromAnchor(float x, float y) const;
    // Colours the warrior and its light.
    void tint(engine::Color3B colour);

    int roleId_;
    bool selected_ = false;
    engine::SpritePtr light_, flag_, plate_;
    engine::LabelPtr name_;
    engine::ButtonPtr buyButton_;
};
