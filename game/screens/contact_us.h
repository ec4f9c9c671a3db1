// The contact page: a thank-you line and the customer-service chat group and e-mail address, with a close
// button. Both contacts are settings-store values, so a build or an installation can change them without
// code; the shipped defaults stand when the store has none.
#pragma once

#include <memory>
#include <string>

#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"

class ContactUs : public engine::Layer {
  public:
    static std::shared_ptr<ContactUs> create() { return make<ContactUs>(); }

    // A modal layer: priority-0 targeted touches, swallowed.
    bool init() override;
    // Dimming, frame, title, the contact text and the close button.
    bool initContent() override;
    // Moves the origin to the window centre.
    void onEnter() override;
    // Unregisters and removes the children.
    void onExit() override;
    // Claims every touch.
    bool onTouchBegan(engine::Touch* t) override;
    const char* typeName() const override { return "ContactUs"; }

    // The page's three lines: thanks, the chat group, the e-mail address.
    static std::string getContactText();

    engine::Label* getTextLabel() const { return text_.get(); }
    engine::Button* getCloseButton() const { return closeBtn_.get(); }

    static constexpr const char* kGroupKey = "contactServiceGroup";
    static constexpr const char* kMailKey = "contactServiceMail";
    static constexpr const char* kDefaultGroup = "318604275";
    static constexpr const char* kDefaultMail = "service@korvane.com";

  private:
    engine::LabelPtr text_;
    engine::ButtonPtr closeBtn_;
};
