// The screens behind the fight's calls to the settings panel and battlefield selection.
#include "game/screens/screen_hooks.h"

#include "game/fight/fight_screen_hooks.h"
#include "game/screens/chapter_facade.h"
#include "game/screens/game_set_facade.h"

void ScreenHooks::install() {
    FightScreenHooks& h = *FightScreenHooks::getInstance();
    h.openGameSet = [](bool inFight) { GameSetFacade::getInstance()->openGameSet(inFight); };
    h.closeGameSet = [] { GameSetFacade::getInstance()->closeGameSet(); };
    h.openChapterScene = [] { ChapterFacade::getInstance()->openChapterScene(); };
}
