// Opens the yes/no message box over the running scene on the pop-up layer, one at a time: a request made
// while a box is on screen is dropped, not queued. The box clears the flag when it leaves the stage.
#pragma once

#include <string>

#include "game/data/singleton.h"
#include "game/ui/box_selector.h"

class MessageBoxFacade : public Singleton<MessageBoxFacade> {
  public:
    bool init() {
        isShow_ = false;
        return true;
    }

    // Shows a box whose buttons call target->*confirmSelector and target->*cancelSelector (either may be
    // null).
    template <typename T>
    void showMessageBox(std::string content, T* target, std::type_identity_t<void (T::*)()> confirmSelector,
                        std::string confirmTitle, std::string cancelTitle,
                        std::type_identity_t<void (T::*)()> cancelSelector) {
        showMessageBox(std::move(content), BoxSelector(target, confirmSelector), std::move(confirmTitle),
                       std::move(cancelTitle), BoxSelector(target, cancelSelector));
    }
    // The same with ready-made selectors (an empty one only closes the box).
    void showMessageBox(std::string content, BoxSelector confirm, std::string confirmTitle,
                        std::string cancelTitle, BoxSelector cancel);

    void setIsShow(bool shown) { isShow_ = shown; }
    bool getIsShow() const { return isShow_; }

  private:
    bool isShow_ = false;
};
