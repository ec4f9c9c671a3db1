// The list of resets, kept in the order the instances were made.
#include "engine/core/reset_registry.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {

std::vector<std::function<void()>>& resets() {
    static auto* list = new std::vector<std::function<void()>>();
    return *list;
}

// Instances are first made on any thread (the texture loader's reaches the director, the launch preload the
// tables), so the list is guarded; it is never held while a reset runs, since a reset may add to it.
std::mutex& resetsMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

}  // namespace

void ResetRegistry::add(std::function<void()> reset) {
    const std::lock_guard<std::mutex> lock(resetsMutex());
    resets().push_back(std::move(reset));
}

void ResetRegistry::resetAll() {
    // By index: a reset may make an instance that was not made before, which adds to the list.
    size_t i;
    {
        const std::lock_guard<std::mutex> lock(resetsMutex());
        i = resets().size();
    }
    while (i-- > 0) {
        std::function<void()> reset;
        {
            const std::lock_guard<std::mutex> lock(resetsMutex());
            reset = resets()[i];
        }
        reset();
    }
}

}  // namespace engine
