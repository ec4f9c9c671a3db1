// The platform services' screen hooks and their unwired fallbacks.
#include "game/platform/platform_ui.h"

#include "engine/core/director.h"
#include "engine/core/log.h"

void PlatformUi::setQuestionHook(Question ask) {
    ask_ = std::move(ask);
}
void PlatformUi::setExitAction(Action exitGame) {
    exitGame_ = std::move(exitGame);
}

bool PlatformUi::askQuestion(const std::string& content, const std::string& confirmTitle,
                             const std::string& cancelTitle, Action onConfirm) {
    if (!ask_) {
        // Nothing will ever show it: asking again would not help.
        ENGINE_LOG("PlatformUi: no message box to ask \"%s\"", content.c_str());
        return true;
    }
    return ask_(content, confirmTitle, cancelTitle, std::move(onConfirm));
}

void PlatformUi::exitGame() {
    if (exitGame_) {
        exitGame_();
    } else {
        engine::Director::getInstance()->end();
    }
}
