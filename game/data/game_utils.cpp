// Random draws and small geometry helpers.
#include "game/data/game_utils.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/director.h"

int GameUtils::getRandom(int n) {
    if (n <= 0) return 0;
    if (override_) return override_(n);
    srand48(static_cast<long>(engine::Clock::current().now().microseconds));
    return static_cast<int>(lrand48() % n);
}

namespace {

// Truncates toward zero into an int, saturating at the ends and taking NaN as 0, so a table's odd number
// (a weight or value far out of range) cannot make the conversion undefined.
int truncatedInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

int GameUtils::getRandomFromVector(const std::vector<std::vector<float>>& table) {
    int r = getRandom(10000);
    int upper = 0;
    for (const auto& entry : table) {
        if (entry.size() < 2) continue;
        int lower = upper;
        upper = truncatedInt(static_cast<double>(static_cast<float>(upper) + entry[1] * 10000.0f));
        if (lower <= r && r < upper) return truncatedInt(static_cast<double>(entry[0]));
    }
    return -1;
}

int GameUtils::getRandomFromVector(const std::vector<int>& list) {
    if (list.empty()) return 0;
    return list[static_cast<size_t>(getRandom(static_cast<int>(list.size())))];
}

bool GameUtils::getRandomFromFloat(float p) {
    int a = getRandom(11);
    int k = static_cast<int>(p * 10.0f);
    return a <= k;
}

bool GameUtils::vectorContainInt(const std::vector<int>& list, int value) const {
    for (int v : list) {
        if (v == value) return true;
    }
    return false;
}

engine::Vec2 GameUtils::getWindowsCenterPosition() const {
    engine::Size s = engine::Director::getInstance()->getWinSize();
    return {s.width / 2, s.height / 2};
}

engine::Vec2 GameUtils::getNodeCenterPosition(const engine::Node* node) const {
    if (!node) return {};
    engine::Size s = node->getContentSize();
    return {s.width / 2, s.height / 2};
}

namespace tessarind {
float round(float x) {
    const auto d = static_cast<double>(x);
    return static_cast<float>(d > 0 ? std::floor(d + 0.5) : std::ceil(d - 0.5));
}

engine::Vec2 screenPosition(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}
}  // namespace tessarind
