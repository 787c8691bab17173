// Translating SDL key presses into virtual-key codes and modifier flags.
#include "platform/sdl/keys.h"

namespace delvaro::sdl {

uint16_t VirtualKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_RETURN2: return VK_RETURN;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_F2: return VK_F2;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        default: return 0;  // no handler reads any other key
    }
}

uint16_t VirtualKey(const SDL_Keysym& key) {
    // Many laptops have no Pause key: P does all that Pause does. It is the key where
    // P stands on a Latin keyboard, so a Russian layout's "З" is it too.
    if (key.scancode == SDL_SCANCODE_P || key.sym == SDLK_p) return VK_PAUSE;
    return VirtualKey(key.sym);
}

ShiftState Modifiers(Uint16 mod) {
    ShiftState s;
    s.Shift = (mod & KMOD_SHIFT) != 0;
    s.Ctrl = (mod & KMOD_CTRL) != 0;
    s.Alt = (mod & KMOD_ALT) != 0;
    return s;
}

bool TranslateMouse(const SDL_Event& e, int scale, Uint16 mod, MouseEvent* out) {
    if (scale < 1) scale = 1;
    MouseEvent m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    auto button = [](Uint8 b) {
        return b == SDL_BUTTON_LEFT     ? MouseEvent::Button::Left
               : b == SDL_BUTTON_RIGHT  ? MouseEvent::Button::Right
               : b == SDL_BUTTON_MIDDLE ? MouseEvent::Button::Middle
                                        : MouseEvent::Button::None;
    };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            m.action = MouseEvent::Action::Move;
            m.x = e.motion.x / scale;
            m.y = e.motion.y / scale;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            m.action = e.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::Action::Press
                                                     : MouseEvent::Action::Release;
            m.button = button(e.button.button);
            if (m.button == MouseEvent::Button::None) return false;
            m.x = e.button.x / scale;
            m.y = e.button.y / scale;
            break;
        case SDL_MOUSEWHEEL: {
            m.action = MouseEvent::Action::Wheel;
            int steps = e.wheel.y != 0 ? e.wheel.y : -e.wheel.x;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (e.wheel.y == 0) m.shift = true;  // a sideways wheel scrolls across
            if (steps == 0) return false;
            m.wheel = steps;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            m.x = x / scale;
            m.y = y / scale;
            break;
        }
        default: return false;
    }
    *out = m;
    return true;
}

}  // namespace delvaro::sdl
