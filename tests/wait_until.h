// Waiting in a test for what another thread or process does: a condition polled until it holds, within a
// limit far beyond what it takes on a loaded machine or under the sanitizers, so that only a fault reaches
// it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// The limit of a wait for something that takes a fraction of a second when nothing is wrong.
inline constexpr std::chrono::seconds kGenerousWait{60};

// Polls done every pollEvery, running between (a director step, say) before each new poll, until done holds
// or limit has passed; whether it holds.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::duration<double> limit = kGenerousWait,
                      const std::function<void()>& between = {},
                      std::chrono::milliseconds pollEvery = std::chrono::milliseconds(1)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (between) between();
        std::this_thread::sleep_for(pollEvery);
    }
    return true;
}

}  // namespace testsupport
