// Puts the process-wide instances (the director, the caches, the game's managers) back to their freshly made
// state. Each instance adds its reset when it is first made; the tests reset them all before every case, so a
// case sees the same start whether it runs alone, after others or in any order. The instances stay where they
// are: a reset never frees one, so pointers to it stay valid.
#pragma once

#include <functional>
#include <new>

namespace engine {

class ResetRegistry {
  public:
    // Adds how to put one instance back to its freshly made state.
    static void add(std::function<void()> reset);
    // Runs every reset, those of the instances made last first.
    static void resetAll();

    // Makes the one T of a getInstance(); its reset ends it and makes a new one at the same address.
    template <typename T>
    static T* makeInstance() {
        T* made = new T();
        add([made] {
            made->~T();
            ::new (made) T();
        });
        return made;
    }
};

}  // namespace engine
