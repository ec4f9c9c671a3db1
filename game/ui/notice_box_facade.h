// Opens the one-button notice box over the running scene on the pop-up layer, one at a time: a request made
// while a notice is on screen is dropped. Also the way out of the game: exitGame ends the main loop, so a box
// can name the facade as target and exitGame as its selector.
#pragma once

#include <string>

#include "game/data/singleton.h"
#include "game/ui/box_selector.h"

class NoticeBoxFacade : public Singleton<NoticeBoxFacade> {
  public:
    bool init() {
        isShow_ = false;
        return true;
    }

    // Shows a notice whose button calls target->*confirmSelector (either may be null).
    template <typename T>
    void showNoticeBox(std::string content, T* target, std::type_identity_t<void (T::*)()> confirmSelector,
                       std::string buttonTitle) {
        showNoticeBox(std::move(content), BoxSelector(target, confirmSelector), std::move(buttonTitle));
    }
    // The same with a ready-made selector (an empty one only closes the box).
    void showNoticeBox(std::string content, BoxSelector confirm, std::string buttonTitle);

    void setIsShow(bool shown) { isShow_ = shown; }
    bool getIsShow() const { return isShow_; }

    // Ends the application's main loop.
    void exitGame();

  private:
    bool isShow_ = false;
};
