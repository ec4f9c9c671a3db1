// Every random decision of the game goes through here. The generator is reseeded from the clock's
// microseconds on each call, probabilities are quantised to tenths against an 11-sided die, and weighted
// tables use 10,000 truncated buckets; the payout tuning depends on exactly this character.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "game/data/singleton.h"

class GameUtils : public Singleton<GameUtils> {
  public:
    bool init() { return true; }

    // 0 … n − 1, from a generator seeded with the clock's microseconds; 0 for n ≤ 0.
    int getRandom(int n);
    // The value (truncated) of the entry whose bucket holds a draw of getRandom(10000), or −1 past the last.
    int getRandomFromVector(const std::vector<std::vector<float>>& table);
    // A uniformly chosen element; 0 for an empty list.
    int getRandomFromVector(const std::vector<int>& list);
    // True when getRandom(11) ≤ trunc(10 p).
    bool getRandomFromFloat(float p);
    bool vectorContainInt(const std::vector<int>& list, int value) const;
    engine::Vec2 getWindowsCenterPosition() const;
    engine::Vec2 getNodeCenterPosition(const engine::Node* node) const;

    // Replaces the draw with fn (n → result) so tests can steer it; an empty function restores the clock
    // draw.
    void setDrawOverride(std::function<int(int)> fn) { override_ = std::move(fn); }

  private:
    std::function<int(int)> override_;
};

namespace tessarind {
// Halves round away from zero; computed in double precision.
float round(float x);
// The window point of a node's position (the point its parent puts it at, in world space).
engine::Vec2 screenPosition(const engine::Node* node);
}  // namespace tessarind
