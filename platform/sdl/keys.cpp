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

}  // namespace delvaro::sdl
