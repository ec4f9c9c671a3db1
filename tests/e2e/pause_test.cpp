// What stands still in the real tessarind on a private X display: a fight under the exit question (Esc, the
// phone's back key) takes no strokes and loses no gold however the keys are held, and goes on after "取消"
// or a second Esc; a window taken off the screen (unmapped, as minimising or hiding does) stops the game's
// clock until it is shown again. The record's gold is read from its SQLite file; every picture is kept under
// e2e/ in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "stored_record.h"
#include "x_session.h"

namespace {

using e2e::Picture;
using e2e::Rgb;

constexpr int kWidth = 1136, kHeight = 640;

// The fight's map: bright open country left of the warrior.
bool showsTheMap(const Picture& p) {
    const Rgb field = p.mean(20, 150, 280, 100);
    return field.r + field.g + field.b > 250;
}

// The parchment of a message box over the window's centre.
bool showsABox(const Picture& p) {
    const Rgb parchment = p.mean(468, 260, 200, 40);
    return parchment.r > 150 && parchment.r > parchment.b + 30;
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace

class PauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::XSession::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "sqlite3 is not installed";
        ASSERT_TRUE(x.startDisplay(kWidth, kHeight)) << "Xvfb did not start";
        shots = e2e::fs::path(TESSARIND_BINARY_DIR) / "e2e";
        e2e::fs::create_directories(shots);
    }
    void keep(const Picture& p, const std::string& name) { p.save(shots / (name + ".png")); }

    bool startFight(double seconds) {
        return x.startGame(
            std::string(TESSARIND_BINARY_DIR) + "/tessarind",
            {"--assets", TESSARIND_ASSETS_DIR, "--data-dir", (x.dir() / "data").string(), "--window",
             "1136x640", "--fight", "40001", "--seconds", std::to_string(seconds)});
    }
    // The gold stored in the player record now (the test fails when it cannot be read).
    std::string storedGold() {
        return e2e::storedValue((x.dir() / "data" / "tessarindDb.db").string(), "gold");
    }
    // Holds J and the right arrow down until done holds, for at most the given seconds, then lets go;
    // whether done held.
    bool holdStrikeAndWalkUntil(const std::function<bool()>& done, double seconds) {
        x.keyDown("j");
        x.keyDown("Right");
        const bool held = e2e::XSession::waitFor(done, seconds);
        x.keyUp("Right");
        x.keyUp("j");
        return held;
    }
    // Waits until the stored gold has stood still for the given seconds (for at most limit seconds); the
    // gold then, or "" when it kept moving.
    std::string settledGold(double quietSeconds, double limit) {
        std::string gold = storedGold();
        auto since = std::chrono::steady_clock::now();
        const bool settled = e2e::XSession::waitFor(
            [&] {
                const std::string now = storedGold();
                if (now != gold) {
                    gold = now;
                    since = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - since >=
                       std::chrono::duration<double>(quietSeconds);
            },
            limit);
        return settled ? gold : std::string();
    }

    e2e::XSession x;
    e2e::fs::path shots;
};

TEST_F(PauseTest, TheExitQuestionPausesTheFightAndCancelResumesIt) {
    ASSERT_TRUE(startFight(120)) << x.gameOutput();
    Picture fight = x.grabUntil(showsTheMap, 20);
    keep(fight, "pause-1-fight");
    ASSERT_TRUE(showsTheMap(fight)) << x.gameOutput();

    // The fight must stand still because of the question, not because the window left the foreground.
    const auto backgrounds = [&] {
        const std::string out = x.gameOutput();
        size_t n = 0;
        for (size_t at = out.find("went to the background"); at != std::string::npos;
             at = out.find("went to the background", at + 1))
            ++n;
        return n;
    };
    const size_t backgroundsBefore = backgrounds();
    x.key("Escape");
    Picture question = x.grabUntil(showsABox, 5);
    keep(question, "pause-2-exit-question");
    ASSERT_TRUE(showsABox(question)) << "Esc showed no exit question";
    // A booking of soldiers fallen before the question may still land; after that nothing moves the gold.
    const std::string before = settledGold(0.5, 20);
    ASSERT_FALSE(before.empty()) << "the stored gold did not stand still";
    const auto goldMoved = [&] { return storedGold() != before; };

    // Keys held for three seconds, and two more after, take nothing.
    EXPECT_FALSE(holdStrikeAndWalkUntil(goldMoved, 3)) << "the fight took gold under the exit question";
    EXPECT_FALSE(e2e::XSession::waitFor(goldMoved, 2)) << "the fight took gold under the exit question";
    Picture still = x.grab();
    keep(still, "pause-3-keys-held-under-the-question");
    EXPECT_TRUE(showsABox(still));
    EXPECT_EQ(backgrounds(), backgroundsBefore) << x.gameOutput();

    // "取消": the question goes and the fight takes strokes again.
    x.click(663, 412);
    ASSERT_TRUE(x.grabUntil([](const Picture& p) { return !showsABox(p); }, 5).width > 0);
    EXPECT_TRUE(holdStrikeAndWalkUntil(goldMoved, 30)) << "strokes after the question cost nothing";
    keep(x.grab(), "pause-4-after-cancel");

    // Esc asks again, and a second Esc closes the question as "取消" does.
    x.key("Escape");
    ASSERT_TRUE(showsABox(x.grabUntil(showsABox, 5))) << "Esc showed no exit question";
    x.key("Escape");
    EXPECT_FALSE(showsABox(x.grabUntil([](const Picture& p) { return !showsABox(p); }, 5)))
        << "a second Esc left the question up";
    EXPECT_TRUE(x.gameRunning());
}

TEST_F(PauseTest, AnUnmappedWindowStopsTheGameClock) {
    // A run of 8 game seconds that the window spends mostly off the screen.
    ASSERT_TRUE(startFight(8)) << x.gameOutput();
    Picture fight = x.grabUntil(showsTheMap, 20);
    ASSERT_TRUE(showsTheMap(fight)) << x.gameOutput();
    x.unmapWindow();
    ASSERT_TRUE(e2e::XSession::waitFor(
        [&] { return x.gameOutput().find("went to the background") != std::string::npos; }, 5))
        << x.gameOutput();

    // Twelve seconds away would have ended an 8-second run whose clock went on.
    EXPECT_FALSE(e2e::XSession::waitFor([&] { return !x.gameRunning(); }, 12))
        << "the game's clock ran while the window was away";

    x.mapWindow();
    EXPECT_EQ(x.waitGameExit(30), 0) << x.gameOutput();
    const std::string out = x.gameOutput();
    const auto away = out.find("went to the background at game time ");
    const auto back = out.find("came back to the foreground at game time ");
    ASSERT_NE(away, std::string::npos) << out;
    ASSERT_NE(back, std::string::npos) << out;
    const std::string awayAt = firstLine(out.substr(away + 36));
    const std::string backAt = firstLine(out.substr(back + 41));
    EXPECT_EQ(awayAt, backAt) << "the game clock moved while the window was away";
}
