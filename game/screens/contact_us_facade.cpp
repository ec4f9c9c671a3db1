// The contact page's facade.
#include "game/screens/contact_us_facade.h"

#include "game/app/child_z_order.h"
#include "game/app/scene_manager.h"
#include "game/screens/contact_us.h"

void ContactUsFacade::open() {
    if (auto page = ContactUs::create()) SceneManager::getInstance()->addToCurrentScene(page, Child_panel);
}
