// One implementation of an interface that a lower layer calls and a higher layer answers. The higher layer
// installs its object; the caller reaches it through installed(), which answers with the interface's own
// defaults (doing nothing, or the neutral value) while none is installed, so the lower layer runs the same
// with nothing above it. A reset (engine::ResetRegistry, for tests) puts the defaults back.
#pragma once

#include "engine/core/reset_registry.h"

template <typename Interface>
class Installable {
  public:
    // The installed implementation, or the defaults.
    static Interface& installed() {
        Interface* impl = slot();
        return impl ? *impl : defaults();
    }
    // Makes impl the implementation (null: the defaults again).
    static void install(Interface* impl) { slot() = impl; }
    // Puts the defaults back when impl is the implementation; for an implementation that goes away.
    static void uninstall(const Interface* impl) {
        if (slot() == impl) slot() = nullptr;
    }

  protected:
    Installable() = default;
    ~Installable() = default;

  private:
    static Interface*& slot() {
        static Interface** made = [] {
            auto* s = new Interface*(nullptr);
            engine::ResetRegistry::add([s] { *s = nullptr; });
            return s;
        }();
        return *made;
    }
    static Interface& defaults() {
        static Interface* made = new Interface();
        return *made;
    }
};
