// The platform services' dialogs.
#include "game/ui/platform_dialogs.h"

#include "game/platform/platform_ui.h"
#include "game/ui/message_box_facade.h"
#include "game/ui/notice_box_facade.h"

void PlatformDialogs::install() {
    PlatformUi* ui = PlatformUi::getInstance();
    ui->setQuestionHook([](const std::string& content, const std::string& confirmTitle,
                           const std::string& cancelTitle, PlatformUi::Action onConfirm) {
        MessageBoxFacade* boxes = MessageBoxFacade::getInstance();
        if (boxes->getIsShow()) return false;
        boxes->showMessageBox(content, BoxSelector(std::move(onConfirm)), confirmTitle, cancelTitle,
                              BoxSelector());
        return boxes->getIsShow();
    });
    ui->setExitAction([] { NoticeBoxFacade::getInstance()->exitGame(); });
}
