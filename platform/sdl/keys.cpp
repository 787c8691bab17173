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
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 17;
        case SDLK_LALT:
        case SDLK_RALT: return 18;
        case SDLK_CAPSLOCK: return 20;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint16_t>(112 + (key - SDLK_F1));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint16_t>('A' + (key - SDLK_a));
    return 0;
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

}  // namespace delvaro::sdl
