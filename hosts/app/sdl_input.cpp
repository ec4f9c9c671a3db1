// Mouse, finger, keyboard and game-controller translation.
#include "sdl_input.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/log.h"

using engine::InputEvent;
using engine::TouchDispatcher;

SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

engine::Key SdlInput::keyFor(SDL_Scancode code) {
    using engine::Key;
    switch (code) {
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_J:
            return Key::J;
        case SDL_SCANCODE_K:
            return Key::K;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_F11:
            return Key::F11;
        default:
            return Key::Unknown;
    }
}

engine::PadButton SdlInput::buttonFor(int button) {
    using engine::PadButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        default:
            return PadButton::Unknown;
    }
}

void SdlInput::touch(TouchDispatcher::Phase phase, int id, engine::Vec2 design) {
    engine::Director::getInstance()->getTouchDispatcher()->dispatch(phase, {{id, design}});
}

void SdlInput::handle(const SDL_Event& e, engine::Size window) {
    engine::Director* director = engine::Director::getInstance();
    auto design = [&](float x, float y) { return director->windowToDesign({x, y}, window); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also produce mouse events; the finger events already stand for them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_)
                break;
            mouseDown_ = true;
            mouseAt_ = design(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            touch(TouchDispatcher::Phase::Began, 0, mouseAt_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouseAt_ = design(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            touch(TouchDispatcher::Phase::Moved, 0, mouseAt_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            mouseAt_ = design(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            touch(TouchDispatcher::Phase::Ended, 0, mouseAt_);
            break;
        case SDL_FINGERDOWN: {
            if (fingers_.count(e.tfinger.fingerId)) break;
            Finger f{nextFingerId_++, design(e.tfinger.x * window.width, e.tfinger.y * window.height)};
            fingers_[e.tfinger.fingerId] = f;
            touch(TouchDispatcher::Phase::Began, f.id, f.at);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            it->second.at = design(e.tfinger.x * window.width, e.tfinger.y * window.height);
            bool up = e.type == SDL_FINGERUP;
            touch(up ? TouchDispatcher::Phase::Ended : TouchDispatcher::Phase::Moved, it->second.id,
                  it->second.at);
            if (up) fingers_.erase(it);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent ev;
            ev.key = keyFor(e.key.keysym.scancode);
            // Some keyboards report the phone's back key by its key code alone.
            if (ev.key == engine::Key::Unknown && e.key.keysym.sym == SDLK_AC_BACK)
                ev.key = engine::Key::Escape;
            if (ev.key == engine::Key::Unknown) break;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.repeat = e.key.repeat != 0;
            director->getInputDispatcher()->dispatch(ev);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                ENGINE_LOG("Game controller connected: %s", SDL_GameControllerName(pad));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            InputEvent ev;
            ev.type = InputEvent::Type::PadAxis;
            ev.axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
            ev.value = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
            director->getInputDispatcher()->dispatch(ev);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            InputEvent ev;
            ev.button = buttonFor(e.cbutton.button);
            if (ev.button == engine::PadButton::Unknown) break;
            ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadButtonDown
                                                         : InputEvent::Type::PadButtonUp;
            director->getInputDispatcher()->dispatch(ev);
            break;
        }
        default:
            break;
    }
}

void SdlInput::cancelTouches() {
    if (mouseDown_) {
        mouseDown_ = false;
        touch(TouchDispatcher::Phase::Cancelled, 0, mouseAt_);
    }
    for (const auto& [sdlId, f] : fingers_) touch(TouchDispatcher::Phase::Cancelled, f.id, f.at);
    fingers_.clear();
}
