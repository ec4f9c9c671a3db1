// Builds the game's standard push buttons: a nine-slice background per state from sprite-frame names, a title
// in the game's fixed TrueType font, and touch priority 0, so a button is asked before the modal layer that
// holds it (the layer registers first, at the same priority).
#pragma once

#include "engine/core/geometry.h"
#include "engine/widgets/button.h"
#include "game/data/singleton.h"

class ButtonUtils : public Singleton<ButtonUtils> {
  public:
    bool init() { return true; }

    // A push button with separate frames for the normal, highlighted (pressed) and disabled states.
    engine::ButtonPtr createButton(const char* normalFrame, const char* highlightedFrame,
                                   const char* disabledFrame, engine::Size preferredSize, const char* title,
                                   float fontSize, engine::Color3B titleColor);
    // The same with one frame for all three states.
    engine::ButtonPtr createButton(const char* frame, engine::Size preferredSize, const char* title,
                                   float fontSize, engine::Color3B titleColor);
    // Sets one title for the normal, highlighted, disabled and selected states.
    void setButtonTitle(engine::Button* button, const char* title);

    // The TrueType font of every button title.
    static constexpr const char* kTitleFont = "Arial";
};
