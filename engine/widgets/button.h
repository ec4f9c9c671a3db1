// A push button: a nine-slice background and a TrueType title per state (normal, highlighted, disabled,
// selected; a state without its own falls back to normal), a preferred size, and a zoom while pressed. It is
// highlighted while a touch that began on it is held inside it, fires touch-down when pressed and touch-up-
// inside only when the touch is lifted inside it; a touch dragged out and lifted outside fires
// touch-up-outside.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/widgets/control.h"
#include "engine/widgets/label.h"
#include "engine/widgets/nine_slice_sprite.h"

namespace engine {

class Button : public Control {
  public:
    // A button with a title in a TrueType font and no background yet.
    static std::shared_ptr<Button> create(const std::string& title, const std::string& fontName,
                                          float fontSize) {
        return make<Button>(title, fontName, fontSize);
    }
    // A button with a title and one background used for every state.
    static std::shared_ptr<Button> create(const std::string& title, const std::string& fontName,
                                          float fontSize, NineSliceSpritePtr background);

    Button(std::string title, std::string fontName, float fontSize);
    bool init() override;

    void setTitleForState(const std::string& title, State s);
    // The state's title, or the normal title when the state has none.
    std::string getTitleForState(State s) const;
    void setTitleColorForState(Color3B c, State s);
    Color3B getTitleColorForState(State s) const;
    void setBackgroundForState(NineSliceSpritePtr background, State s);
    // The state's background, or the normal one when the state has none.
    NineSliceSpritePtr getBackgroundForState(State s) const;

    // The size of the button; a zero component follows the title's size in that direction. Without a
    // preferred size the button fits the title with margins.
    void setPreferredSize(Size s);
    Size getPreferredSize() const { return preferredSize_; }
    // Scale to 1.1 times while pressed (on by default).
    void setZoomOnTouchDown(bool on) { zoomOnTouchDown_ = on; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }
    const LabelPtr& getTitleLabel() const { return label_; }
    bool isPushed() const { return pushed_; }

    // Shows the highlighted state and, when on stage, zooms in or back.
    void setHighlighted(bool on) override;
    const char* typeName() const override { return "Button"; }

    static constexpr float kMarginH = 24, kMarginV = 12, kZoom = 1.1f;
    static constexpr int kZoomActionTag = 0x7A00;

  protected:
    bool touchBegan(Touch& t) override;
    void touchMoved(Touch& t) override;
    void touchEnded(Touch& t) override;
    void touchCancelled(Touch& t) override;
    void needsLayout() override;

  private:
    static size_t index(State s) { return static_cast<size_t>(s); }

    std::string fontName_;
    float fontSize_;
    LabelPtr label_;
    std::array<std::optional<std::string>, 4> titles_;
    std::array<std::optional<Color3B>, 4> titleColors_;
    std::array<NineSliceSpritePtr, 4> backgrounds_;
    NineSliceSpritePtr shownBackground_;
    Size preferredSize_;
    bool zoomOnTouchDown_ = true;
    bool pushed_ = false;
    bool zoomed_ = false;
    float restScaleX_ = 1, restScaleY_ = 1;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace engine
