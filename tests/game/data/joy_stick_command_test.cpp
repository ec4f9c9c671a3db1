// The joystick commands' boundary: every command is posted under the state name the warrior listens for, and
// every posted name reads back as the command it came from.
#include <gtest/gtest.h>

#include <set>

#include "game/data/joy_stick_command.h"

namespace {

// Checks the mapping between joystick commands and state-name strings in both directions. A
// literal table pins the spellings, a second loop covers the command list itself, and near-miss
// strings must map to nothing.
TEST(JoyStickCommandNames, EveryCommandRoundTripsThroughItsStateName) {
    const std::pair<JoyStickCommand, const char*> described[] = {
        {JoyStickCommand::up, "JoyStick_up"},
        {JoyStickCommand::down, "JoyStick_down"},
        {JoyStickCommand::left, "JoyStick_left"},
        {JoyStickCommand::right, "JoyStick_right"},
        {JoyStickCommand::rightUp, "JoyStick_right_up"},
        {JoyStickCommand::rightDown, "JoyStick_right_down"},
        {JoyStickCommand::leftUp, "JoyStick_left_up"},
        {JoyStickCommand::leftDown, "JoyStick_left_down"},
        {JoyStickCommand::none, "JoyStick_none"},
        {JoyStickCommand::attack, "JoyStick_attack"},
        {JoyStickCommand::skill, "JowStick_skill"},
    };
    // Fails when a command joins kAllJoyStickCommands without a row here. ASSERT ends the test at
    // once, because the later distinct-name count is only meaningful for a full table.
    ASSERT_EQ(std::size(described), kAllJoyStickCommands.size());
    std::set<std::string> names;
    for (const auto& [command, name] : described) {
        EXPECT_EQ(joyStickStateName(command), name);
        EXPECT_EQ(joyStickCommandOf(name), command) << name;
        names.insert(joyStickStateName(command));
    }
    EXPECT_EQ(names.size(), kAllJoyStickCommands.size()) << "two commands share a state name";
    for (JoyStickCommand command : kAllJoyStickCommands) {
        EXPECT_EQ(joyStickCommandOf(joyStickStateName(command)), command) << joyStickStateName(command);
    }
}

TEST(JoyStickCommandNames, OtherNamesAreNoCommand) {
    // The lookup is exact: the prefix is JowStick for skill and JoyStick for attack, so swapping
    // them gives nullopt, as do a lower-case form, a trailing space and a bare prefix.
    for (const char* name :
         {"", "JoyStick_skill", "JowStick_attack", "joystick_up", "JoyStick_up ", "JoyStick_"}) {
        EXPECT_EQ(joyStickCommandOf(name), std::nullopt) << '"' << name << '"';
    }
}

}  // namespace
