// Named notifications delivered synchronously, in registration order, to observers keyed by their owner.
// Observers added during a post are not called by it; observers removed during a post are not called again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class NotificationCenter {
  public:
    using Observer = std::function<void(const std::string& payload)>;

    static NotificationCenter* getInstance();

    // An owner observes a name at most once; adding the same pair again is ignored.
    void addObserver(const void* owner, const std::string& name, Observer fn);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // An empty payload means none.
    void post(const std::string& name, const std::string& payload = {});
    size_t observerCount(const std::string& name) const;

  private:
    struct Entry {
        const void* owner;
        Observer fn;
        bool dead = false;
    };
    std::unordered_map<std::string, std::vector<std::shared_ptr<Entry>>> observers_;
    int posting_ = 0;
    void sweep();
};

}  // namespace engine
