// The platform seam: everything the game asks of the window system, in one small interface.
//
// The rules and the window model never see SDL; they call these operations. Two
// implementations exist: the SDL2 one that runs the real game (platform/sdl/) and a
// scripted one that drives tests and the scenario runner (platform/scripted/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/sound_cue.h"

namespace delvaro {

// The mouse over the window, in the pixels of the screen's size: the pointer moved, a
// button pressed or let go, the wheel turned. Shift and Ctrl as held at the time.
struct MouseEvent {
    enum class Action : uint8_t { Move, Press, Release, Wheel };
    enum class Button : uint8_t { None, Left, Right, Middle };
    Action action = Action::Move;
    Button button = Button::None;  // Press and Release only
    int x = 0, y = 0;
    int wheel = 0;  // Wheel only: steps away from the user positive, towards negative
    bool shift = false, ctrl = false;
};

// Whoever wants the mouse: the game itself does not (it keeps the pointer hidden).
class MouseReceiver {
public:
    virtual ~MouseReceiver() = default;
    virtual void MouseInput(const MouseEvent& event) = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // The screen's size in pixels; the window covers it.
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;

    // Width in pixels of one line of UTF-8 text in the labels' bold face at the given
    // character height (11 for the HUD and help, 21 for the loading caption).
    virtual int TextWidth(std::string_view line, int charHeight) = 0;

    // The game clock was switched on or off. Switching on begins a fresh 150 ms
    // interval; switching off cancels the pending tick. Called only on a change.
    virtual void ClockChanged(bool running) = 0;

    // Plain message box captioned "Delvaro" with one OK button. Returns only once
    // the player has closed it. Text lines are separated by "\r\n".
    virtual void ShowMessage(std::string_view text) = 0;

    // Yes/No question captioned "Delvaro" with a question icon, Yes the default.
    // Returns only once answered: true for Yes, false for No or any other close.
    virtual bool AskYesNo(std::string_view text) = 0;

    // Put everything that changed on screen now, without waiting for the main loop
    // (the loading caption and gauge are shown this way while a level is read).
    virtual void RepaintNow() = 0;

    // Show or hide the mouse pointer over the window: a state, not a counter.
    virtual void SetPointerVisible(bool visible) = 0;

    // Ask the application to end once the current event handler has returned.
    virtual void RequestQuit() = 0;

    // True when `name` (relative to the working directory) is a regular file, or a
    // link to one.
    virtual bool FileExists(const char* name) = 0;

    // Read at most `capacity` bytes of the regular file `name` into `buffer`.
    // Returns false when it is not a regular file or cannot be read. `*length` gets
    // the bytes read, `*fileSize` the file's full size (which may exceed capacity).
    virtual bool ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                          uint64_t* fileSize) = 0;

    // Something audible just happened in the world. Returns at once and never fails: a
    // platform without sound, or with the sound off, ignores it. Allocates nothing.
    virtual void Cue(SoundCue) {}

    // Where the mouse's events go from now on; null, the start, sends them nowhere.
    // A platform without a mouse ignores it.
    virtual void SetMouseReceiver(MouseReceiver*) {}
};

}  // namespace delvaro
