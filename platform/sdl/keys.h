// Translating SDL key presses into the virtual-key codes and modifier flags of the game.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/platform.h"
#include "ui/controls.h"

namespace delvaro::sdl {

// The virtual-key code of a key the game reads (Enter, Esc, Pause, F2, the arrows);
// 0 for any other key.
uint16_t VirtualKey(SDL_Keycode key);
// The virtual-key code of a key press, where a key's place on the keyboard may matter.
uint16_t VirtualKey(const SDL_Keysym& key);

// The four arrows, the keys the clock repeats while they are held.
inline bool IsArrow(uint16_t key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// M, the key that switches the sound on and off, by its place or its letter.
inline bool IsSoundKey(const SDL_Keysym& key) {
    return key.scancode == SDL_SCANCODE_M || key.sym == SDLK_m;
}

// H, the key that offers to show how the level is won, by its place or its letter.
inline bool IsShowMeKey(const SDL_Keysym& key) {
    return key.scancode == SDL_SCANCODE_H || key.sym == SDLK_h;
}

// V, the key that switches between the centred view and the one held at the map's edges.
inline bool IsViewKey(const SDL_Keysym& key) {
    return key.scancode == SDL_SCANCODE_V || key.sym == SDLK_v;
}

// Shift, Ctrl and Alt as held with the key.
ShiftState Modifiers(Uint16 mod);

// An SDL mouse event (motion, button, wheel) as the platform's, its position in logical
// pixels at `scale`, with the modifiers `mod` held. False for any other event.
bool TranslateMouse(const SDL_Event& e, int scale, Uint16 mod, MouseEvent* out);

}  // namespace delvaro::sdl
