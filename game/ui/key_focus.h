// Menus and boxes by keyboard on the desktop. A screen, panel or box that answers keys adds a KeyFocus node
// listing what can be focused: buttons, sliders and any node with its own press. While it is on stage it
// is a scope of the KeyFocusManager; the scope on top (the highest overlay layer, among equals the latest
// to enter) takes the keys: the arrows move the focus to the nearest item that way (left and right change
// an adjustable item instead, such as a slider or the battlefield carousel), Tab to the next item in the
// list, Enter presses the focused item (the default one until something else is focused), Esc runs the
// scope's cancel action. Esc with no scope, or on one without a cancel action, asks the host's exit
// question, whose box is a scope like any other, so a second Esc closes it. A gold frame marks the focused
// item once a key has moved the focus; a player who only uses the mouse never sees it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/input_listener.h"
#include "engine/core/layer.h"
#include "engine/core/node.h"
#include "engine/widgets/button.h"
#include "engine/widgets/slider.h"
#include "game/data/singleton.h"

class KeyFocus : public engine::Node {
  public:
    // What pressing or adjusting an item does; the node is where the item is and what the frame marks.
    struct Item {
        std::function<engine::Node*()> node;
        std::function<void()> press;
        std::function<void(int step)> adjust;  // -1 left, +1 right; empty: left and right move the focus
        std::function<bool()> available;       // empty: whenever the node is on stage, shown and enabled
    };

    static std::shared_ptr<KeyFocus> create() { return make<KeyFocus>(); }

    // A push button: Enter sends what a tap sends (touch-down, then touch-up-inside).
    void addButton(engine::Button* button);
    // A slider: left and right move it by a tenth of its range.
    void addSlider(engine::Slider* slider);
    void addItem(Item item);
    // The item Enter presses until the focus has moved: the last one added unless set.
    void setDefault(engine::Node* node);
    // Esc: what closing the scope means (empty: Esc asks the exit question).
    void setCancel(std::function<void()> cancel) { cancel_ = std::move(cancel); }
    bool hasCancel() const { return static_cast<bool>(cancel_); }

    // One key of the scope on top.
    void handleKey(engine::Key key);
    // The focused item's node, or null.
    engine::Node* getFocused() const;
    // Whether the frame is shown.
    bool isFrameShown() const;

    void onEnter() override;
    void onExit() override;
    // Keeps the frame on the focused item as it moves, and off an item that went away.
    void update(float dt) override;
    const char* typeName() const override { return "KeyFocus"; }

    // The frame's colour, line width and its distance from the item's box.
    static constexpr engine::Color3B kFrameColour{255, 214, 64};
    static constexpr float kFrameWidth = 4, kFrameMargin = 6;

  private:
    bool isAvailable(size_t index) const;
    // The first available item from index on in list order (wrapping), or none.
    std::optional<size_t> nextAvailable(size_t from) const;
    // The nearest available item from the focused one in a direction.
    std::optional<size_t> nearestToward(engine::Vec2 direction) const;
    void moveTo(size_t index);
    void placeFrame();

    std::vector<Item> items_;
    std::optional<size_t> focused_;
    std::function<void()> cancel_;
    std::shared_ptr<engine::Node> frame_;
};

class KeyFocusManager : public Singleton<KeyFocusManager> {
  public:
    bool init();

    // Starts listening to the engine's keys (once per director; again after an engine reset).
    void install();
    // The scopes on stage come and go with their KeyFocus nodes.
    void addScope(KeyFocus* scope);
    void removeScope(KeyFocus* scope);
    // The scope that takes the keys, or null.
    KeyFocus* top() const;
    // One key: the top scope's, or the exit question for Esc without one.
    void handle(const engine::InputEvent& event);

    // Whether a key has moved a focus in this run (the frames show from then on).
    bool keysInUse() const { return keysInUse_; }
    void setKeysInUse() { keysInUse_ = true; }

  private:
    std::vector<KeyFocus*> scopes_;
    bool keysInUse_ = false;
};
