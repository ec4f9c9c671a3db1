// The skill button as the player sees it: drawn by the offscreen backend at every tenth of the anger (and one
// stroke short of full) and once ready, over several moments of the ready button's pulse. A button that is
// nearly charged must not pass for a ready one: every not-ready picture differs clearly from every ready
// picture around the button, and the ready one stands out from its surroundings more than any not-ready one.
// The pictures are kept in the build tree (tests/skill_button/) for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "tests/game/fight/hud_fight_test_support.h"

namespace {

// The pixels of a square around the button, with room for anything drawn around its rim.
struct Patch {
    std::vector<engine::Color4B> pixels;
};

constexpr int kMargin = 24;

Patch patchAround(const engine::OffscreenRenderer& frame, engine::Vec2 centreUp, engine::Size size) {
    Patch p;
    const int x0 = static_cast<int>(centreUp.x - size.width / 2) - kMargin;
    const int x1 = static_cast<int>(centreUp.x + size.width / 2) + kMargin;
    const int top = frame.height() - static_cast<int>(centreUp.y + size.height / 2) - kMargin;
    const int bottom = frame.height() - static_cast<int>(centreUp.y - size.height / 2) + kMargin;
    for (int y = std::max(top, 0); y < std::min(bottom, frame.height()); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, frame.width()); ++x)
            p.pixels.push_back(frame.pixel(x, y));
    }
    return p;
}

// The share of pixels whose colour differs by more than 48 in some channel.
double changedShare(const Patch& a, const Patch& b) {
    long changed = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const engine::Color4B p = a.pixels[i], q = b.pixels[i];
        const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        changed += d > 48;
    }
    return static_cast<double>(changed) / static_cast<double>(a.pixels.size());
}

// The mean brightness of the patch, 0 … 255.
double brightness(const Patch& p) {
    double sum = 0;
    for (const engine::Color4B c : p.pixels) sum += (c.r + c.g + c.b) / 3.0;
    return sum / static_cast<double>(p.pixels.size());
}

}  // namespace

using SkillButtonImageTest = HudFightTest;

TEST_F(SkillButtonImageTest, NotReadyDiffersClearlyFromReadyAtEveryAngerLevel) {
    engine::OffscreenRenderer offscreen(1136, 640);
    ASSERT_TRUE(offscreen.ok());
    openHud(1000);
    const int cost = scene()->getRole()->getSkillCost();
    ASSERT_GE(cost, 10);
    JoyStickLayer* layer = controls();
    engine::Button* button = layer->getSkillButton();
    const std::filesystem::path shots =
        std::filesystem::path(TESSARIND_BINARY_DIR) / "tests" / "skill_button";
    std::filesystem::create_directories(shots);

    auto draw = [&](const std::string& name) {
        clearField();
        director()->setRenderer(&offscreen);
        director()->step(kFrame);
        director()->setRenderer(nullptr);
        offscreen.savePng((shots / (name + ".png")).string());
        return patchAround(offscreen, button->getParent()->convertToWorldSpace(button->getPosition()),
                           button->getContentSize());
    };

    std::vector<std::pair<int, Patch>> charging;
    std::vector<int> levels;
    for (int tenth = 0; tenth < 10; ++tenth) levels.push_back(cost * tenth / 10);
    levels.push_back(cost - 1);
    for (int anger : levels) {
        fight()->addAnger(anger - fight()->getAngerValue());
        ASSERT_FALSE(fight()->enoughAnger());
        charging.emplace_back(anger, draw("anger_" + std::to_string(anger * 100 / cost)));
    }
    fight()->addAnger(cost - fight()->getAngerValue());
    ASSERT_TRUE(fight()->enoughAnger());
    std::vector<Patch> ready;
    for (int moment = 0; moment < 4; ++moment) {
        ready.push_back(draw("ready_" + std::to_string(moment)));
        run(0.23f);
    }

    for (const auto& [anger, notReady] : charging) {
        SCOPED_TRACE("anger " + std::to_string(anger) + " of " + std::to_string(cost));
        for (const Patch& shown : ready) {
            EXPECT_GT(changedShare(notReady, shown), 0.25);
            EXPECT_GT(brightness(shown), brightness(notReady) + 12);
        }
    }
}
