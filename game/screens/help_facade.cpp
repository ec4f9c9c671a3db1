// The encyclopedia's facade.
#include "game/screens/help_facade.h"

#include "game/screens/help.h"
#include "game/ui/child_z_order.h"
#include "game/ui/scene_manager.h"

void HelpFacade::open(int battlefieldId) {
    // In the help layer, so it stacks above panels and pop-ups like every other overlay.
    if (auto help = Help::create(battlefieldId))
        SceneManager::getInstance()->addToCurrentScene(help, Child_help);
}
