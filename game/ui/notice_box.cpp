// The one-button notice box.
#include "game/ui/notice_box.h"

#include "game/ui/notice_box_facade.h"

using namespace engine;

NoticeBox::NoticeBox(std::string content, BoxSelector confirm, std::string buttonTitle)
    : ModalBox(std::move(content)), confirm_(std::move(confirm)), buttonTitle_(std::move(buttonTitle)) {}

void NoticeBox::addButtons(Size size) {
    button_ = addButton(buttonTitle_, Vec2(size.width / 2, kButtonY), [this] { comfirmHandler(); });
}

void NoticeBox::comfirmHandler() {
    closeAndCall(confirm_);
}

void NoticeBox::clearShownFlag() {
    NoticeBoxFacade::getInstance()->setIsShow(false);
}
