// Keyboard and gamepad input for the desktop controls, delivered apart from touches. Hosts translate their
// device codes into these keys and buttons; listeners are keyed by owner.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Escape also stands for a phone's back key.
enum class Key { Unknown, Left, Right, Up, Down, W, A, S, D, J, K, Space, Escape, Enter, Tab, F11 };
enum class PadButton { Unknown, A, B, X, Y, Start, Back };

struct InputEvent {
    enum class Type { KeyDown, KeyUp, PadButtonDown, PadButtonUp, PadAxis };
    Type type = Type::KeyDown;
    Key key = Key::Unknown;
    PadButton button = PadButton::Unknown;
    int axis = 0;         // 0 left x, 1 left y (y down, as devices report it)
    float value = 0;      // axis position -1 … 1
    bool repeat = false;  // key auto-repeat
};

class InputDispatcher {
  public:
    using Listener = std::function<void(const InputEvent&)>;
    void add(const void* owner, Listener fn);
    void remove(const void* owner);
    void dispatch(const InputEvent& ev);

  private:
    struct Entry {
        const void* owner;
        Listener fn;
        bool dead = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
