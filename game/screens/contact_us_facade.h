// Opens the contact page over the running scene on the panel layer.
#pragma once

#include "game/data/singleton.h"

class ContactUsFacade : public Singleton<ContactUsFacade> {
  public:
    bool init() { return true; }
    // A new contact page on the running scene.
    void open();

  private:
    friend class Singleton<ContactUsFacade>;
    ContactUsFacade() = default;
};
