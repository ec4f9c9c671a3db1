// The message box's facade.
#include "game/ui/message_box_facade.h"

#include "game/ui/message_box.h"
#include "game/ui/scene_manager.h"

void MessageBoxFacade::showMessageBox(std::string content, BoxSelector confirm, std::string confirmTitle,
                                      std::string cancelTitle, BoxSelector cancel) {
    if (isShow_) return;
    auto box = MessageBox::create(std::move(content), std::move(confirm), std::move(confirmTitle),
                                  std::move(cancelTitle), std::move(cancel));
    if (!box) return;
    SceneManager::getInstance()->addToCurrentScene(box, Child_popup);
    // Without a running scene nothing was shown, and a set flag would refuse every later box.
    isShow_ = box->getParent() != nullptr;
}
