// The joystick layer's commands to the warrior, at most one a frame. Inside the game they are this enum; on
// the notification centre they travel as the state names of the joystick status notification, and the two
// functions below are the one place that maps between them.
#pragma once

#include <array>
#include <optional>
#include <string>

enum class JoyStickCommand {
    up,
    down,
    left,
    right,
    rightUp,
    rightDown,
    leftUp,
    leftDown,
    none,  // the stick returned to the centre
    attack,
    skill,
};

// Every command, in declaration order.
inline constexpr std::array<JoyStickCommand, 11> kAllJoyStickCommands = {
    JoyStickCommand::up,      JoyStickCommand::down,      JoyStickCommand::left,   JoyStickCommand::right,
    JoyStickCommand::rightUp, JoyStickCommand::rightDown, JoyStickCommand::leftUp, JoyStickCommand::leftDown,
    JoyStickCommand::none,    JoyStickCommand::attack,    JoyStickCommand::skill};

// The state name posted for a command (made once, so a post every frame builds no string).
const std::string& joyStickStateName(JoyStickCommand command);
// The command a posted state name stands for; nothing for a name that is none of them.
std::optional<JoyStickCommand> joyStickCommandOf(const std::string& stateName);
