// The yes/no question box.
#include "game/ui/message_box.h"

#include "game/ui/message_box_facade.h"

using namespace engine;

MessageBox::MessageBox(std::string content, BoxSelector confirm, std::string confirmTitle,
                       std::string cancelTitle, BoxSelector cancel)
    : ModalBox(std::move(content)),
      confirm_(std::move(confirm)),
      cancel_(std::move(cancel)),
      confirmTitle_(std::move(confirmTitle)),
      cancelTitle_(std::move(cancelTitle)) {}

void MessageBox::addButtons(Size size) {
    confirmButton_ =
        addButton(confirmTitle_, Vec2(size.width / 3 - 20, kButtonY), [this] { comfirmHandler(); });
    cancelButton_ =
        addButton(cancelTitle_, Vec2(2 * size.width / 3 + 20, kButtonY), [this] { cancelHandler(); });
}

void MessageBox::comfirmHandler() {
    closeAndCall(confirm_);
}

void MessageBox::cancelHandler() {
    closeAndCall(cancel_);
}

void MessageBox::clearShownFlag() {
    MessageBoxFacade::getInstance()->setIsShow(false);
}
