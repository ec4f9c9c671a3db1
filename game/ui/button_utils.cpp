// The game's push buttons.
#include "game/ui/button_utils.h"

#include "engine/widgets/nine_slice_sprite.h"
#include "game/ui/text_style.h"

using namespace engine;

ButtonPtr ButtonUtils::createButton(const char* normalFrame, const char* highlightedFrame,
                                    const char* disabledFrame, Size preferredSize, const char* title,
                                    float fontSize, Color3B titleColor) {
    auto normal = NineSliceSprite::createWithSpriteFrameName(normalFrame);
    auto highlighted = NineSliceSprite::createWithSpriteFrameName(highlightedFrame);
    auto disabled = NineSliceSprite::createWithSpriteFrameName(disabledFrame);
    auto button = Button::create(title ? title : "", kTitleFont, fontSize);
    if (!button) return nullptr;
    button->setPreferredSize(preferredSize);
    button->setBackgroundForState(normal, Control::State::Normal);
    button->setBackgroundForState(highlighted, Control::State::Highlighted);
    button->setBackgroundForState(disabled, Control::State::Disabled);
    for (Control::State s : {Control::State::Normal, Control::State::Highlighted, Control::State::Disabled}) {
        button->setTitleColorForState(titleColor, s);
    }
    // A dark title (the battlefield's name on the start button) gets a pale rim, any other an ink one.
    const bool dark = titleColor.r * 3 + titleColor.g * 6 + titleColor.b < 255 * 3;
    if (dark) {
        TextStyle::darkText(*button->getTitleLabel());
    } else {
        TextStyle::lightText(*button->getTitleLabel());
    }
    button->setTouchPriority(0);
    return button;
}

ButtonPtr ButtonUtils::createButton(const char* frame, Size preferredSize, const char* title, float fontSize,
                                    Color3B titleColor) {
    return createButton(frame, frame, frame, preferredSize, title, fontSize, titleColor);
}

void ButtonUtils::setButtonTitle(Button* button, const char* title) {
    if (!button) return;
    const std::string text = title ? title : "";
    for (Control::State s : {Control::State::Normal, Control::State::Highlighted, Control::State::Disabled,
                             Control::State::Selected}) {
        button->setTitleForState(text, s);
    }
}
