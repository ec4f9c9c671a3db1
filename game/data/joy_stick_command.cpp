// The joystick commands' state names on the notification centre.
#include "game/data/joy_stick_command.h"

#include <cstddef>

namespace {
// By the enum's order. The skill's name is spelled with "Jow": that is the name the warrior listens for.
const std::array<std::string, kAllJoyStickCommands.size()>& names() {
    static const std::array<std::string, kAllJoyStickCommands.size()> kNames = {
        "JoyStick_up",       "JoyStick_down",       "JoyStick_left",    "JoyStick_right",
        "JoyStick_right_up", "JoyStick_right_down", "JoyStick_left_up", "JoyStick_left_down",
        "JoyStick_none",     "JoyStick_attack",     "JowStick_skill"};
    return kNames;
}
}  // namespace

const std::string& joyStickStateName(JoyStickCommand command) {
    return names()[static_cast<size_t>(command)];
}

std::optional<JoyStickCommand> joyStickCommandOf(const std::string& stateName) {
    const auto& all = names();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == stateName) return static_cast<JoyStickCommand>(i);
    }
    return std::nullopt;
}
