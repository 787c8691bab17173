// SDL's mouse events as the platform's: logical positions, buttons, the wheel's way and
// the modifiers held.
#include <gtest/gtest.h>

#include "platform/sdl/keys.h"

namespace delvaro::sdl {
namespace {

// The second argument to `TranslateMouse` divides the window's pixels and the fraction is dropped:
// at 2, 301 becomes 150 and 99 becomes 49. Odd inputs are used so that rounding up would fail.
TEST(Mouse, EventsBecomeThePlatformsInLogicalPixels) {
    SDL_Event e{};
    MouseEvent m;
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 301;
    e.motion.y = 99;
    ASSERT_TRUE(TranslateMouse(e, 2, 0, &m));
    EXPECT_EQ(m.action, MouseEvent::Action::Move);
    EXPECT_EQ(m.x, 150);
    EXPECT_EQ(m.y, 49);
    EXPECT_FALSE(m.shift);

    struct Case {
        Uint32 type;
        Uint8 button;
        MouseEvent::Action action;
        MouseEvent::Button expected;
    } cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, MouseEvent::Action::Press, MouseEvent::Button::Left},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, MouseEvent::Action::Release,
         MouseEvent::Button::Right},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, MouseEvent::Action::Press,
         MouseEvent::Button::Middle},
    };
    // 90 and 60 at scale 3 come out as 30 and 20. An SDL button event has no modifier field, so
    // Shift can reach `m` only through the third argument.
    for (const Case& c : cases) {
        // `SDL_Event` is a union, so it is cleared before another member is filled; otherwise
        // bytes of the previous event would show through.
        e = SDL_Event{};
        e.type = c.type;
        e.button.button = c.button;
        e.button.x = 90;
        e.button.y = 60;
        ASSERT_TRUE(TranslateMouse(e, 3, KMOD_LSHIFT, &m));
        EXPECT_EQ(m.action, c.action);
        EXPECT_EQ(m.button, c.expected);
        EXPECT_EQ(m.x, 30);
        EXPECT_EQ(m.y, 20);
        EXPECT_TRUE(m.shift) << "Shift as the key events left it";
        EXPECT_FALSE(m.ctrl);
    }
    // Buttons past the three (the side buttons) are not the editor's.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_X1;
    EXPECT_FALSE(TranslateMouse(e, 1, 0, &m));
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(TranslateMouse(e, 1, 0, &m));
}

TEST(Mouse, TheWheelCountsStepsAwayFromTheUserAndSidewaysIsShift) {
    SDL_Event e{};
    MouseEvent m;
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    ASSERT_TRUE(TranslateMouse(e, 1, 0, &m));
    EXPECT_EQ(m.action, MouseEvent::Action::Wheel);
    EXPECT_EQ(m.wheel, 2);
    EXPECT_FALSE(m.shift);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_TRUE(TranslateMouse(e, 1, 0, &m));
    EXPECT_EQ(m.wheel, -2) << "a flipped wheel means the other way";
    // Clears the flipped direction and the vertical steps, so that the result below comes from
    // `wheel.x` alone.
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = 1;
    ASSERT_TRUE(TranslateMouse(e, 1, 0, &m));
    // One step sideways turns the sign over and sets `shift`, though no modifier was passed in.
    EXPECT_EQ(m.wheel, -1);
    EXPECT_TRUE(m.shift);
    e.wheel.x = 0;
    EXPECT_FALSE(TranslateMouse(e, 1, 0, &m)) << "no step, no event";
}

}  // namespace
}  // namespace delvaro::sdl
