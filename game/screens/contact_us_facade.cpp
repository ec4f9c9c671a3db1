// The contact page's facade.
#include "game/screens/contact_us_facade.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/app/child_z_order.h"
#include "game/screens/contact_us.h"

using namespace engine;

void ContactUsFacade::open() {
    auto page = ContactUs::create();
    Scene* scene = Director::getInstance()->getRunningScene();
    if (page && scene) scene->addChild(page, Child_panel);
}
