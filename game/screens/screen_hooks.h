// Installs the screens into the calls the fight layers below make to them (FightScreenHooks): the settings
// panel and battlefield selection. The application does it at launch; a test that drives the fight's HUD
// into those screens does it in its set-up.
#pragma once

namespace ScreenHooks {
// Sets every FightScreenHooks function to the screen that answers it.
void install();
}  // namespace ScreenHooks
