// Key and pad state of the desktop controls.
#include "game/fight/desktop_controls.h"

#include <cmath>

using engine::InputEvent;
using engine::Key;
using engine::PadButton;
using engine::Vec2;

namespace {
// Turns key and pad events into held state and works out a stick direction from it on request.
// Each direction has one bit, and its letter key uses the same bit shifted by four, so Left is 1
// and A is 16. handle sets and clears the state, while getStickDirection reads it and lets keys
// win over the pad.
enum Direction : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

// The direction bit a key moves the stick by, shifted so that the arrow and the letter of one direction are
// separate bits; 0 for keys that do not move it.
unsigned directionBit(Key key) {
    switch (key) {
        case Key::Left:
            return kLeft;
        case Key::Right:
            return kRight;
        case Key::Up:
            return kUp;
        case Key::Down:
            return kDown;
        case Key::A:
            return kLeft << 4;
        case Key::D:
            return kRight << 4;
        case Key::W:
            return kUp << 4;
        case Key::S:
            return kDown << 4;
        default:
            return 0;
    }
}

bool held(unsigned bits, Direction d) {
    // Tests both keys of a direction at once: for kRight the mask is 2 | 32.
    return (bits & (d | (d << 4))) != 0;
}
}  // namespace

void DesktopControls::handle(const InputEvent& ev) {
    switch (ev.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp: {
            if (ev.repeat) return;
            const bool down = ev.type == InputEvent::Type::KeyDown;
            if (const unsigned bit = directionBit(ev.key)) {
                held_ = down ? held_ | bit : held_ & ~bit;
            } else if (ev.key == Key::J || ev.key == Key::Space) {
                // Separate bits keep the attack held when J is released while Space is still down.
                const int attackBit = ev.key == Key::J ? 1 : 2;
                attackKeys_ = down ? attackKeys_ | attackBit : attackKeys_ & ~attackBit;
            } else if (ev.key == Key::K) {
                skillKey_ = down;
            }
            break;
        }
        case InputEvent::Type::PadButtonDown:
        case InputEvent::Type::PadButtonUp: {
            const bool down = ev.type == InputEvent::Type::PadButtonDown;
            if (ev.button == PadButton::A) padAttack_ = down;
            if (ev.button == PadButton::B) padSkill_ = down;
            break;
        }
        case InputEvent::Type::PadAxis:
            if (ev.axis == 0) padX_ = ev.value;
            if (ev.axis == 1) padY_ = ev.value;
            break;
    }
}

// Starts over from the default member values, so a new field needs an initialiser meaning
// released. A pad stick still deflected reads as centred until its next axis event.
void DesktopControls::releaseAll() {
    *this = DesktopControls();
}

Vec2 DesktopControls::getStickDirection() const {
    // Opposite keys cancel out to 0; if both axes end at 0, the pad decides.
    const float x = static_cast<float>(held(held_, kRight)) - static_cast<float>(held(held_, kLeft));
    const float y = static_cast<float>(held(held_, kUp)) - static_cast<float>(held(held_, kDown));
    if (x != 0 || y != 0) {
        const float length = std::sqrt(x * x + y * y);
        // Up and Right together give (0.707, 0.707), so diagonals are no longer than straight
        // directions.
        return {x / length, y / length};
    }
    // Devices report y downwards; the stick's y points up.
    Vec2 pad(padX_, -padY_);
    const float length = std::sqrt(pad.x * pad.x + pad.y * pad.y);
    // A deflection of (0.2, 0.1) has length 0.22 and counts as centred; from 0.25 on it is passed
    // through without rescaling.
    if (length < kPadDeadZone) return {0, 0};
    // Some pads reach (1, 1) in the corners; its length of 1.41 is cut to 1.
    if (length > 1) pad = pad * (1 / length);
    return pad;
}
