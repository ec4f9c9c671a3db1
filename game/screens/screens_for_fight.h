// Installs the screens as the fight's FightScreens: the settings panel and battlefield selection. The
// application does it at launch; a test that drives the fight's HUD into those screens does it in its set-up.
#pragma once

namespace ScreensForFight {
// Makes the settings panel and battlefield selection answer the fight's calls.
void install();
}  // namespace ScreensForFight
