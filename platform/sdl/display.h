// Opening the display for the game's window, and the window's icon and class.
#pragma once

#include <SDL.h>

#include <string>

namespace delvaro::sdl {

// The window class the desktop entry names (StartupWMClass) and the window's title.
constexpr const char* WindowClass = "Delvaro";

// Starts SDL's video on a display the player can see. The drivers that show nothing
// (offscreen, dummy) are used only when SDL_VIDEODRIVER asks for one by name. False,
// with the reason in `reason`, when no display can be opened.
bool StartVideo(std::string* reason);

// Gives the window the game's icon: the player's tile from the built-in atlas.
void SetWindowIcon(SDL_Window* window);

}  // namespace delvaro::sdl
