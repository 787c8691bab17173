// On X11: an error about a window that no longer exists does not end the game.
#pragma once

namespace delvaro::sdl {

// Call before the video subsystem starts. The window system's wake-up messages to the
// game's window travel on a second connection; one still on its way when the window
// is destroyed at the end comes back as an error, which would otherwise end the
// program with status 1 after it has closed cleanly. Other errors end it as before.
void ForgiveErrorsAboutGoneWindows();

}  // namespace delvaro::sdl
