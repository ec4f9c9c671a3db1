// The platform services' dialogs.
#include "game/ui/platform_dialogs.h"

#include "game/platform/platform_ui.h"
#include "game/ui/message_box_facade.h"
#include "game/ui/notice_box_facade.h"

void PlatformDialogs::install() {
    PlatformUi* ui = PlatformUi::getInstance();
    ui->setQuestionHook([](const std::string& content, const std::string& confirmTitle,
                           const std::string& cancelTitle, PlatformUi::Action onConfirm) {
        MessageBoxFacade::getInstance()->showMessageBox(content, BoxSelector(std::move(onConfirm)),
                                                        confirmTitle, cancelTitle, BoxSelector());
    });
    ui->setExitAction([] { NoticeBoxFacade::getInstance()->exitGame(); });
}
