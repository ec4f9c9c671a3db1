// The lazily created, never destroyed singleton shared by every manager, rule table and facade. The instance
// pointer is stored before init() runs, so code reached from init() that asks for the same singleton gets the
// object under construction instead of making a second one.
#pragma once

template <typename T>
class Singleton {
  public:
    static T* getInstance() {
        static T* pIns = nullptr;
        if (pIns) return pIns;
        pIns = new T();
        pIns->init();
        return pIns;
    }

  protected:
    Singleton() = default;
    ~Singleton() = default;
};
