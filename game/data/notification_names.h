// The names of the game's notifications on the engine's notification centre. Posters and observers both use
// these constants, so a name is written once; the texts are the names posted.
#pragma once

namespace notification {
// Gold changed: the fight HUD rolls its counter, the battlefield selection redraws its money.
inline constexpr char kUpdateMoney[] = "noticeUpdateMoney";
// Integral added: the fight HUD redraws it and may open the level-up pop-up.
inline constexpr char kUpdateIntegral[] = "noticeUpdateIntegral";
// The treasure bowl changed: the fight HUD redraws it.
inline constexpr char kUpdatePot[] = "noticeUpdatePot";
// Gold was taken without a stroke (a soldier's blow, a paid spin): the fight HUD's gold counter flinches.
inline constexpr char kLoseMoney[] = "noticeLoseMoney";
// A daily task's target soldier fell: the task panel redraws its progress.
inline constexpr char kUpdateTask[] = "noticeUpdateTask";
// A skill was released: the fight map shakes.
inline constexpr char kSkillShake[] = "noticeSkillShake";
// A stroke was resolved: the statistics read-out counts it.
inline constexpr char kDebugInfo[] = "noticeDebugInfo";
// The joystick layer's state of the frame, the state name as payload (see joy_stick_command.h).
inline constexpr char kJoyStickStatus[] = "JoyStick_status";
// A warrior card was touched: every card drops its selection.
inline constexpr char kUnselectAllSingleCharacter[] = "UnselectAllSingleCharacter";
}  // namespace notification
