// Translating the page's key events into the virtual-key codes and modifier flags of the game.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/tape/replay_key.h"
#include "ui/controls.h"

namespace delvaro::web {

// A key event as the page reports it: `code` names the key's place on the keyboard
// ("ArrowLeft", "KeyP"), `key` what it types in the current layout ("p", "з", "Enter").
struct KeyPress {
    std::string_view code;
    std::string_view key;
    bool ctrl = false, shift = false, alt = false;
};

// The virtual-key code the game's key handler gets: Enter, Esc, Pause (and P in its
// place), F1 to F12, the arrows, and the letters and digits by their Latin place
// ('A' to 'Z', '0' to '9'); 0 for any other key.
uint16_t VirtualKey(const KeyPress& key);

// M, the key that switches the sound on and off, by its place or its letter.
bool IsSoundKey(const KeyPress& key);

// H, the key that offers to show how the level is won, by its place or its letter.
bool IsShowMeKey(const KeyPress& key);

// What a key does while a level's winning run is shown.
ReplayKey ReplayKeyOf(const KeyPress& key);

// V, the key that switches between the centred view and the one held at the map's edges.
bool IsViewKey(const KeyPress& key);

// True when the browser's own use of the key is to be prevented while the game has it:
// the keys the game reads, with any modifiers, but not the browser's own shortcuts on
// other keys (Ctrl+R, F5, F12 and the like reach the browser).
bool IsGameKey(const KeyPress& key);

// The four arrows, the keys the clock repeats while they are held.
inline bool IsArrow(uint16_t key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

ShiftState Modifiers(const KeyPress& key);

// What a key does in an open box.
enum class BoxKey { None, Choose, Cancel, Yes, No, Previous, Next };
BoxKey BoxKeyOf(const KeyPress& key);

}  // namespace delvaro::web
