// The frame loop's host events from synthetic SDL events: the desktop window's states and the phone's
// application events each send the game to the background and back exactly once, and closing the window or
// the system's ending the application end the game.
#include "hosts/app/host_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using Change = HostEvents::Change;

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Change> changes;
};

TEST(HostEvents, WindowAndApplicationStatesSendTheGameToTheBackgroundAndBack) {
    const std::vector<Case> cases = {
        {"focus",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {Change::ToBackground, Change::ToForeground}},
        {"minimised then hidden, back only once both are undone",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_HIDDEN),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_SHOWN)},
         {Change::ToBackground, Change::None, Change::None, Change::ToForeground}},
        // A phone's pause and resume as SDL announces them: the game leaves at the first announcement and
        // comes back only once the application is in the foreground again.
        {"application pause and resume",
         {appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERBACKGROUND),
          appEvent(SDL_APP_WILLENTERFOREGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)},
         {Change::ToBackground, Change::None, Change::None, Change::ToForeground}},
        // On a phone the window loses its focus with the pause and gets it back after the resume.
        {"pause with the window's focus",
         {appEvent(SDL_APP_WILLENTERBACKGROUND), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          appEvent(SDL_APP_DIDENTERFOREGROUND), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {Change::ToBackground, Change::None, Change::None, Change::ToForeground}},
        {"a foreground that was never left",
         {appEvent(SDL_APP_DIDENTERFOREGROUND), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          windowEvent(SDL_WINDOWEVENT_MOVED), appEvent(SDL_APP_LOWMEMORY)},
         {Change::None, Change::None, Change::None, Change::None}},
    };
    for (const Case& c : cases) {
        HostEvents host;
        bool background = false;
        for (size_t i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(host.handle(c.events[i]), c.changes[i]) << c.name << ", event " << i;
            if (c.changes[i] != Change::None) background = c.changes[i] == Change::ToBackground;
            EXPECT_EQ(host.inBackground(), background) << c.name << ", event " << i;
        }
        EXPECT_FALSE(host.inBackground()) << c.name;
    }
}

TEST(HostEvents, ClosingTheWindowOrTheSystemsEndingEndsTheGame) {
    EXPECT_TRUE(HostEvents::endsTheGame(appEvent(SDL_QUIT)));
    EXPECT_TRUE(HostEvents::endsTheGame(appEvent(SDL_APP_TERMINATING)));
    EXPECT_FALSE(HostEvents::endsTheGame(appEvent(SDL_APP_WILLENTERBACKGROUND)));
    EXPECT_FALSE(HostEvents::endsTheGame(windowEvent(SDL_WINDOWEVENT_CLOSE)));
}

}  // namespace
