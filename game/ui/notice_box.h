// The modal notice: a text with one button that closes the box and then calls its selector on the target.
// Opened only through NoticeBoxFacade.
#pragma once

#include <memory>
#include <string>

#include "game/ui/box_selector.h"
#include "game/ui/modal_box.h"

class NoticeBox : public ModalBox {
  public:
    // A box whose button calls target->*confirmSelector; either may be null.
    template <typename T>
    static std::shared_ptr<NoticeBox> create(std::string content, T* target,
                                             std::type_identity_t<void (T::*)()> confirmSelector,
                                             std::string buttonTitle) {
        return create(std::move(content), BoxSelector(target, confirmSelector), std::move(buttonTitle));
    }
    static std::shared_ptr<NoticeBox> create(std::string content, BoxSelector confirm,
                                             std::string buttonTitle) {
        return make<NoticeBox>(std::move(content), std::move(confirm), std::move(buttonTitle));
    }

    NoticeBox(std::string content, BoxSelector confirm, std::string buttonTitle);

    // The button: closes the box, then the confirm selector.
    void comfirmHandler();

    engine::Button* getButton() const { return button_.get(); }
    const char* typeName() const override { return "NoticeBox"; }

  protected:
    void addButtons(engine::Size size) override;
    void clearShownFlag() override;

  private:
    BoxSelector confirm_;
    std::string buttonTitle_;
    engine::ButtonPtr button_;
};
