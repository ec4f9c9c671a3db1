// The modal yes/no question: a text with a confirm button on the left and a cancel button on the right. A
// button closes the box and then calls its selector on the target. Opened only through MessageBoxFacade.
#pragma once

#include <memory>
#include <string>

#include "game/ui/box_selector.h"
#include "game/ui/modal_box.h"

class MessageBox : public ModalBox {
  public:
    // A box whose buttons call target->*confirmSelector and target->*cancelSelector; either may be null.
    template <typename T>
    static std::shared_ptr<MessageBox> create(std::string content, T* target,
                                              std::type_identity_t<void (T::*)()> confirmSelector,
                                              std::string confirmTitle, std::string cancelTitle,
                                              std::type_identity_t<void (T::*)()> cancelSelector) {
        return create(std::move(content), BoxSelector(target, confirmSelector), std::move(confirmTitle),
                      std::move(cancelTitle), BoxSelector(target, cancelSelector));
    }
    static std::shared_ptr<MessageBox> create(std::string content, BoxSelector confirm,
                                              std::string confirmTitle, std::string cancelTitle,
                                              BoxSelector cancel) {
        return make<MessageBox>(std::move(content), std::move(confirm), std::move(confirmTitle),
                                std::move(cancelTitle), std::move(cancel));
    }

    MessageBox(std::string content, BoxSelector confirm, std::string confirmTitle, std::string cancelTitle,
               BoxSelector cancel);

    // The left button: closes the box, then the confirm selector.
    void comfirmHandler();
    // The right button: closes the box, then the cancel selector.
    void cancelHandler();

    engine::Button* getConfirmButton() const { return confirmButton_.get(); }
    engine::Button* getCancelButton() const { return cancelButton_.get(); }
    const char* typeName() const override { return "MessageBox"; }

  protected:
    void addButtons(engine::Size size) override;
    void clearShownFlag() override;

  private:
    BoxSelector confirm_, cancel_;
    std::string confirmTitle_, cancelTitle_;
    engine::ButtonPtr confirmButton_, cancelButton_;
};
