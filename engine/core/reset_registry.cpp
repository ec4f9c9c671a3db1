// The list of resets, kept in the order the instances were made.
#include "engine/core/reset_registry.h"

#include <vector>

namespace engine {

namespace {

std::vector<std::function<void()>>& resets() {
    static auto* list = new std::vector<std::function<void()>>();
    return *list;
}

}  // namespace

void ResetRegistry::add(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void ResetRegistry::resetAll() {
    // By index: a reset may make an instance that was not made before, which adds to the list.
    for (size_t i = resets().size(); i-- > 0;) resets()[i]();
}

}  // namespace engine
