// The lazily created, never freed singleton shared by every manager, rule table and facade. The instance
// pointer is stored before init() runs, so code reached from init() that asks for the same singleton gets the
// object under construction instead of making a second one. A reset (engine::ResetRegistry, for tests) ends
// the instance in place; the next getInstance() makes and initialises it again at the same address, as on
// the first call.
#pragma once

#include <new>

#include "engine/core/reset_registry.h"

template <typename T>
class Singleton {
  public:
    static T* getInstance() {
        static T* pIns = nullptr;
        static bool live = false;
        if (live) return pIns;
        if (!pIns) {
            pIns = static_cast<T*>(::operator new(sizeof(T), std::align_val_t(alignof(T))));
            engine::ResetRegistry::add([] {
                if (!live) return;
                pIns->~T();
                live = false;
            });
        }
        ::new (pIns) T();
        live = true;
        pIns->init();
        return pIns;
    }

  protected:
    Singleton() = default;
    ~Singleton() = default;
};
