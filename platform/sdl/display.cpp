// Opening the display: SDL's video drivers tried in turn, those that show nothing left out
// unless asked for; the window's icon made from the atlas.
#include "platform/sdl/display.h"

#include <cstdlib>
#include <cstring>

#include "assets/embedded.h"

namespace delvaro::sdl {

namespace {

// Drivers that draw nowhere a player could see.
bool ShowsNothing(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

bool Unset(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
}

}  // namespace

bool StartVideo(std::string* reason) {
    // The class X11 and Wayland give the window, which the desktop entry names; a value the
    // user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", WindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", WindowClass, 0);

    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        *reason = std::string("SDL_VIDEODRIVER=") + asked + ": " + SDL_GetError();
        return false;
    }

    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver == nullptr || ShowsNothing(driver)) continue;
        // Without WAYLAND_DISPLAY the Wayland library only complains about its runtime
        // folder on standard error before failing.
        if (std::strcmp(driver, "wayland") == 0 && Unset("WAYLAND_DISPLAY")) continue;
        if (std::strcmp(driver, "x11") == 0 && Unset("DISPLAY")) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    if (Unset("DISPLAY") && Unset("WAYLAND_DISPLAY")) {
        *reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    reason->clear();
    if (!Unset("DISPLAY"))
        *reason = std::string("no X server answers at DISPLAY=") + std::getenv("DISPLAY");
    if (!Unset("WAYLAND_DISPLAY"))
        *reason +=
            std::string(reason->empty() ? "" : "; ") +
            "no Wayland compositor answers at WAYLAND_DISPLAY=" + std::getenv("WAYLAND_DISPLAY");
    return false;
}

void SetWindowIcon(SDL_Window* window) {
    // The player facing the viewer: the tile in the first column, third row.
    constexpr int Tile = 30, Left = 0, Top = 60, Scale = 2;
    const EmbeddedFile atlas = AtlasBitmap();
    SDL_Surface* sheet =
        SDL_LoadBMP_RW(SDL_RWFromConstMem(atlas.data, static_cast<int>(atlas.size)), 1);
    if (sheet == nullptr) return;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(sheet, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(sheet);
    if (rgb == nullptr) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, Tile * Scale, Tile * Scale, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr && SDL_LockSurface(rgb) == 0) {
        if (SDL_LockSurface(icon) == 0) {
            for (int y = 0; y < Tile * Scale; ++y) {
                const auto* from = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(rgb->pixels) + (Top + y / Scale) * rgb->pitch);
                auto* to =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + y * icon->pitch);
                for (int x = 0; x < Tile * Scale; ++x) {
                    const Uint32 c = from[Left + x / Scale] & 0xFFFFFF;
                    // The black around the figure is see-through.
                    to[x] = c == 0 ? 0 : (0xFF000000u | c);
                }
            }
            SDL_UnlockSurface(icon);
            SDL_SetWindowIcon(window, icon);
        }
        SDL_UnlockSurface(rgb);
    }
    SDL_FreeSurface(icon);
    SDL_FreeSurface(rgb);
}

}  // namespace delvaro::sdl
