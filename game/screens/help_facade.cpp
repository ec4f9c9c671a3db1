// The encyclopedia's facade.
#include "game/screens/help_facade.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/app/child_z_order.h"
#include "game/screens/help.h"

using namespace engine;

void HelpFacade::open(int battlefieldId) {
    auto help = Help::create(battlefieldId);
    Scene* scene = Director::getInstance()->getRunningScene();
    if (help && scene) scene->addChild(help, Child_help);
}
