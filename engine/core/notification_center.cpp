// Notification delivery over a snapshot of each name's observer list.
#include "engine/core/notification_center.h"
#include "engine/core/reset_registry.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* pIns = ResetRegistry::makeInstance<NotificationCenter>();
    return pIns;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Observer fn) {
    auto& list = observers_[name];
    // One observer per owner and name: adding it again keeps the first (which may be running right now).
    for (const auto& e : list) {
        if (e->owner == owner && !e->dead) return;
    }
    list.push_back(std::make_shared<Entry>(Entry{owner, std::move(fn)}));
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    auto it = observers_.find(name);
    if (it == observers_.end()) return;
    for (auto& e : it->second) {
        if (e->owner == owner) e->dead = true;
    }
    if (!posting_) sweep();
}

void NotificationCenter::removeAllObservers(const void* owner) {
    for (auto& [name, list] : observers_) {
        for (auto& e : list) {
            if (e->owner == owner) e->dead = true;
        }
    }
    if (!posting_) sweep();
}

void NotificationCenter::post(const std::string& name, const std::string& payload) {
    auto it = observers_.find(name);
    if (it == observers_.end()) return;
    std::vector<std::shared_ptr<Entry>> snapshot = it->second;
    ++posting_;
    for (auto& e : snapshot) {
        if (!e->dead) e->fn(payload);
    }
    --posting_;
    if (!posting_) sweep();
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    auto it = observers_.find(name);
    if (it == observers_.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& e) { return !e->dead; }));
}

void NotificationCenter::sweep() {
    for (auto it = observers_.begin(); it != observers_.end();) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e->dead; }),
                   list.end());
        it = list.empty() ? observers_.erase(it) : std::next(it);
    }
}

}  // namespace engine
