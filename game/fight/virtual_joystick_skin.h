// The drawn joystick: a background disc and a thumb sprite, with the invisible stick on top. Every frame the
// thumb moves to the stick's position; attaching the stick sizes its radii from the two pictures.
#pragma once

#include <memory>

#include "engine/core/layer.h"
#include "engine/widgets/sprite.h"
#include "game/fight/virtual_joystick.h"

class VirtualJoystickSkin : public engine::Layer {
  public:
    static std::shared_ptr<VirtualJoystickSkin> create() { return make<VirtualJoystickSkin>(); }

    // Schedules the per-frame thumb placement.
    bool init() override;
    const char* typeName() const override { return "VirtualJoystickSkin"; }

    // Replaces the background (z 0); the layer takes the background's size.
    void setBackgroundSprite(engine::SpritePtr sprite);
    // Replaces the thumb (z 1).
    void setThumbSprite(engine::SpritePtr sprite);
    // Replaces the stick (z 2): its thumb radius becomes half the thumb's width and, with a background, its
    // joystick radius half the background's width.
    void setJoystick(std::shared_ptr<VirtualJoystick> joystick);
    engine::Sprite* getBackgroundSprite() const { return background_.get(); }
    engine::Sprite* getThumbSprite() const { return thumb_.get(); }
    VirtualJoystick* getJoystick() const { return joystick_.get(); }
    void setContentSize(engine::Size size) override;

    // Places the thumb at the stick's position.
    void updatePositions();

  private:
    // Takes a previous child of this layer off before a replacement arrives.
    void detach(const engine::NodePtr& old);

    engine::SpritePtr background_;
    engine::SpritePtr thumb_;
    std::shared_ptr<VirtualJoystick> joystick_;
};
