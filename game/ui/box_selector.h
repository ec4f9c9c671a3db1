// What a dialog button calls after its box has closed: a member function of a target object, or nothing. A
// null target or a null method gives an empty selector, so the button only closes the box. A target that is a
// scene-graph node is held weakly: if it has gone by the time the button is pressed, nothing is called.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/node.h"

class BoxSelector {
  public:
    BoxSelector() = default;
    BoxSelector(std::nullptr_t) {}
    // A plain function (used by the platform hooks, whose actions are not members of a target).
    explicit BoxSelector(std::function<void()> fn) : fn_(std::move(fn)) {}
    // target->*method(); empty when either is null.
    template <typename T>
    BoxSelector(T* target, std::type_identity_t<void (T::*)()> method) {
        if (!target || !method) return;
        if constexpr (std::is_base_of_v<engine::Node, T>) {
            std::weak_ptr<engine::Node> weak = target->weak_from_this();
            if (!weak.expired()) {
                fn_ = [weak, target, method] {
                    if (auto alive = weak.lock()) (target->*method)();
                };
                return;
            }
        }
        fn_ = [target, method] { (target->*method)(); };
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    // Calls the selector when there is one.
    void operator()() const {
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
};
