// The contact page's facade.
#include "game/screens/contact_us_facade.h"

#include "game/screens/contact_us.h"
#include "game/ui/child_z_order.h"
#include "game/ui/scene_manager.h"

void ContactUsFacade::open() {
    if (auto page = ContactUs::create()) SceneManager::getInstance()->addToCurrentScene(page, Child_panel);
}
