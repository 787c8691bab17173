// Colours as 0x00RRGGBB, and the sixteen standard colours by name.
#pragma once

#include <cstdint>

namespace delvaro {

// A map pixel, a label's ink, an XRGB8888 screen pixel.
using Colour = uint32_t;

constexpr Colour ClBlack = 0x000000;
constexpr Colour ClMaroon = 0x800000;
constexpr Colour ClGreen = 0x008000;
constexpr Colour ClOlive = 0x808000;
constexpr Colour ClNavy = 0x000080;
constexpr Colour ClPurple = 0x800080;
constexpr Colour ClTeal = 0x008080;
constexpr Colour ClSilver = 0xC0C0C0;
constexpr Colour ClGray = 0x808080;
constexpr Colour ClRed = 0xFF0000;
constexpr Colour ClLime = 0x00FF00;
constexpr Colour ClYellow = 0xFFFF00;
constexpr Colour ClBlue = 0x0000FF;
constexpr Colour ClFuchsia = 0xFF00FF;
constexpr Colour ClAqua = 0x00FFFF;
constexpr Colour ClWhite = 0xFFFFFF;

// The sixteen in the standard palette's order, as the 16-colour bitmaps store them.
constexpr Colour StandardPalette[16] = {
    ClBlack, ClMaroon, ClGreen, ClOlive,  ClNavy, ClPurple,  ClTeal, ClSilver,
    ClGray,  ClRed,    ClLime,  ClYellow, ClBlue, ClFuchsia, ClAqua, ClWhite,
};

}  // namespace delvaro
