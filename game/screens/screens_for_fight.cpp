// The screens behind the fight's calls to the settings panel and battlefield selection.
#include "game/screens/screens_for_fight.h"

#include "game/fight/fight_screens.h"
#include "game/screens/chapter_facade.h"
#include "game/screens/game_set_facade.h"

namespace {
// Each call handed to the screen that answers it.
class Screens : public FightScreens {
  public:
    void openGameSet(bool inFight) override { GameSetFacade::getInstance()->openGameSet(inFight); }
    void closeGameSet() override { GameSetFacade::getInstance()->closeGameSet(); }
    void openChapterScene() override { ChapterFacade::getInstance()->openChapterScene(); }
};
}  // namespace

void ScreensForFight::install() {
    static auto* screens = new Screens();
    FightScreens::install(screens);
}
