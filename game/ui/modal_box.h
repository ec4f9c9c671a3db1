// The common body of the message and notice boxes: a full-window layer that, on entering the stage, registers
// as a priority-0 targeted touch receiver claiming and swallowing every touch (before its buttons register,
// so they are asked first), a parchment background centred in the window with the "提示" title plate astride
// its top edge, and the wrapped content text. Subclasses add their buttons and tell their facade when the box
// has left the stage. There is no dimming and no animation: the box appears and vanishes at once. While a box
// is on stage over a fight the fight stands paused, as under the settings panel. By keyboard the first
// button is the one Enter presses, the arrows and Tab move between the buttons, and Esc presses the last one
// (cancel, or the only button).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/ui/box_selector.h"
#include "game/ui/key_focus.h"

class ModalBox : public engine::Layer {
  public:
    bool init() override;
    // Builds the background, the title and the content, then the subclass's buttons.
    bool initContent() override;

    // Pauses a running fight for as long as the box is up.
    void onEnter() override;
    // Claims every touch wherever it lands, so nothing beneath the box sees it.
    bool onTouchBegan(engine::Touch* t) override;
    // Unregisters, leaves the stage, clears the facade's shown flag, then resumes the fight it paused.
    void onExit() override;

    engine::Sprite* getBackground() const { return background_.get(); }
    engine::Label* getContentLabel() const { return contentLabel_.get(); }
    KeyFocus* getKeyFocus() const { return keys_.get(); }

    static constexpr const char* kTitle = "提示";
    static constexpr float kButtonY = 60;

  protected:
    explicit ModalBox(std::string content) : content_(std::move(content)) {}

    // Adds the box's buttons to the background, whose size is given.
    virtual void addButtons(engine::Size size) = 0;
    // Tells the facade that the box is no longer on screen.
    virtual void clearShownFlag() = 0;

    // A red button with the title, centred at pos on the background; handler runs on touch-up-inside.
    engine::ButtonPtr addButton(const std::string& title, engine::Vec2 pos, std::function<void()> handler);
    // Removes the box (which may release it) and then calls the selector, copied beforehand.
    void closeAndCall(BoxSelector selector);

  private:
    std::string content_;
    // Whether entering the stage paused a fight, which leaving must resume.
    bool pausedFight_ = false;
    engine::SpritePtr background_;
    engine::LabelPtr contentLabel_;
    std::shared_ptr<KeyFocus> keys_;
    std::vector<engine::ButtonPtr> buttons_;
};
