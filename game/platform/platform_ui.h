// The screens the platform services open: the yes/no message box. The services ask here and the front-end
// wires the hook to its facade at start-up (askQuestion to MessageBoxFacade::showMessageBox with the confirm
// action as selector). An unwired hook logs what it was asked and shows nothing. The exit action, which
// confirming the exit question runs, ends the main loop as NoticeBoxFacade::exitGame does.
#pragma once

#include <functional>
#include <string>

#include "game/data/singleton.h"

class PlatformUi : public Singleton<PlatformUi> {
  public:
    using Action = std::function<void()>;
    // Shows the box; false when another box is up and this one cannot be shown now.
    using Question = std::function<bool(const std::string& content, const std::string& confirmTitle,
                                        const std::string& cancelTitle, Action onConfirm)>;

    bool init() { return true; }

    void setQuestionHook(Question ask);
    // Replaces what confirming the exit question does (default: ends the main loop).
    void setExitAction(Action exitGame);

    // A message box with the text and two buttons; confirm runs onConfirm, cancel only closes the box. False
    // when it could not be shown now because another box is up.
    bool askQuestion(const std::string& content, const std::string& confirmTitle,
                     const std::string& cancelTitle, Action onConfirm);
    // Ends the application.
    void exitGame();

  private:
    friend class Singleton<PlatformUi>;
    PlatformUi() = default;

    Action exitGame_;
    Question ask_;
};
