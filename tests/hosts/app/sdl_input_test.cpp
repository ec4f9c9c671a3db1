// SDL input events become engine input: the left mouse button is touch 0 and fingers are touches 1, 2, … in
// design coordinates (y up, stretched over the window), keys and controller events reach the InputDispatcher.
#include "hosts/app/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"

namespace {
using engine::InputEvent;
using engine::Vec2;

struct Seen {
    std::string phase;
    int id;
    Vec2 at;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << s.phase << " " << s.id << " (" << s.at.x << "," << s.at.y << ")";
}

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* d = engine::Director::getInstance();
        d->setDesignResolutionSize({1136, 640});
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<engine::Touch*>& ts) {
                for (auto* t : ts) seen.push_back({phase, t->id, t->location});
            };
        };
        d->getTouchDispatcher()->addStandard(
            this, 0, {record("began"), record("moved"), record("ended"), record("cancelled")});
        d->getInputDispatcher()->add(this, [this](const InputEvent& e) { events.push_back(e); });
    }
    void TearDown() override {
        engine::Director::getInstance()->getTouchDispatcher()->remove(this);
        engine::Director::getInstance()->getInputDispatcher()->remove(this);
    }

    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                                 Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    // A window of half the design size, in points.
    const engine::Size window{568, 320};
    SdlInput input;
    std::vector<Seen> seen;
    std::vector<InputEvent> events;
};

TEST_F(SdlInputTest, LeftMouseButtonIsTouchZeroInDesignCoordinates) {
    input.handle(mouseMotion(10, 10), window);  // hovering is no touch
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), window);
    input.handle(mouseMotion(284, 160), window);
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), window);
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 568, 320), window);
    input.handle(mouseMotion(1, 1), window);
    EXPECT_EQ(seen,
              (std::vector<Seen>{{"began", 0, {0, 640}}, {"moved", 0, {568, 320}}, {"ended", 0, {1136, 0}}}));
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), window);
    input.handle(mouseMotion(6, 6, SDL_TOUCH_MOUSEID), window);
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), window);
    EXPECT_TRUE(seen.empty());
}

TEST_F(SdlInputTest, FingersAreNumberedTouchesAndCancelledOnFocusLoss) {
    input.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), window);
    input.handle(finger(SDL_FINGERDOWN, 91, 0.25f, 1.0f), window);
    input.handle(finger(SDL_FINGERMOTION, 77, 0.0f, 0.0f), window);
    input.handle(finger(SDL_FINGERUP, 77, 0.0f, 0.0f), window);
    input.handle(finger(SDL_FINGERMOTION, 77, 0.1f, 0.1f), window);  // already up
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 284, 0), window);
    input.cancelTouches();
    input.cancelTouches();
    EXPECT_EQ(seen, (std::vector<Seen>{{"began", 1, {568, 320}},
                                       {"began", 2, {284, 0}},
                                       {"moved", 1, {0, 640}},
                                       {"ended", 1, {0, 640}},
                                       {"began", 0, {568, 640}},
                                       {"cancelled", 0, {568, 640}},
                                       {"cancelled", 2, {284, 0}}}));
    // A new finger after the cancel gets a fresh number.
    seen.clear();
    input.handle(finger(SDL_FINGERDOWN, 91, 0.5f, 0.5f), window);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, 3);
}

TEST_F(SdlInputTest, EscAndThePhonesBackKeyAreTheEscapeKeyAndTabIsTab) {
    SDL_Event back = key(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN);
    back.key.keysym.sym = SDLK_AC_BACK;  // some keyboards report the back key by its key code alone
    for (const SDL_Event& e :
         {key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), back,
          key(SDL_KEYDOWN, SDL_SCANCODE_TAB), key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE)})
        input.handle(e, window);
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(events[static_cast<size_t>(i)].key, engine::Key::Escape) << i;
    EXPECT_EQ(events[3].key, engine::Key::Tab);
}

TEST_F(SdlInputTest, KeysAndControllerReachTheInputDispatcher) {
    input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_W, true), window);
    input.handle(key(SDL_KEYUP, SDL_SCANCODE_KP_ENTER), window);
    input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_Q), window);  // not a game key
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32768;
    input.handle(axis, window);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;  // only the left stick moves the warrior
    input.handle(axis, window);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    input.handle(button, window);

    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(events[0].key, engine::Key::W);
    EXPECT_TRUE(events[0].repeat);
    EXPECT_EQ(events[1].type, InputEvent::Type::KeyUp);
    EXPECT_EQ(events[1].key, engine::Key::Enter);
    EXPECT_EQ(events[2].type, InputEvent::Type::PadAxis);
    EXPECT_EQ(events[2].axis, 1);
    EXPECT_FLOAT_EQ(events[2].value, -1.0f);
    EXPECT_EQ(events[3].type, InputEvent::Type::PadButtonDown);
    EXPECT_EQ(events[3].button, engine::PadButton::A);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
