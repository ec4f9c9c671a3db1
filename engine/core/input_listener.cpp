// Input listeners, called in registration order over a snapshot.
#include "engine/core/input_listener.h"

#include <algorithm>

namespace engine {

void InputDispatcher::add(const void* owner, Listener fn) {
    entries_.push_back(std::make_shared<Entry>(Entry{owner, std::move(fn)}));
}

void InputDispatcher::remove(const void* owner) {
    for (auto& e : entries_) {
        if (e->owner == owner) e->dead = true;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                   entries_.end());
}

void InputDispatcher::dispatch(const InputEvent& ev) {
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        if (!e->dead) e->fn(ev);
    }
}

}  // namespace engine
