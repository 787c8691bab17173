// MapPicture: a level map as 60 by 40 RGB pixels, and the colour of each cell kind.
#pragma once

#include <cstdint>

#include "world/world_state.h"

namespace delvaro {

// An RGB colour as 0x00RRGGBB.
using Rgb = uint32_t;

constexpr Rgb MapBlack = 0x000000;    // Empty
constexpr Rgb MapLime = 0x00FF00;     // Player start
constexpr Rgb MapMaroon = 0x800000;   // Earth
constexpr Rgb MapYellow = 0xFFFF00;   // YellowEnemy
constexpr Rgb MapOlive = 0x808000;    // OliveEnemy
constexpr Rgb MapGray = 0x808080;     // Stone
constexpr Rgb MapTeal = 0x008080;     // Bomb
constexpr Rgb MapBlue = 0x0000FF;     // Diamond
constexpr Rgb MapRed = 0xFF0000;      // HardWall
constexpr Rgb MapFuchsia = 0xFF00FF;  // SoftWall
constexpr Rgb MapSilver = 0xC0C0C0;   // BombCrate
constexpr Rgb MapWhite = 0xFFFFFF;    // ExtraLife

// The map's pixel (x, y), x from the left and y from the top, is the cell in column x,
// row y.
struct MapPicture {
    Rgb Pixels[GridRows][GridColumns];

    Rgb At(int x, int y) const { return Pixels[y][x]; }
    void Set(int x, int y, Rgb c) { Pixels[y][x] = c; }
};

// The cell kind a map colour stands for; exact match only. Any colour outside the table
// gives Empty and *known (when given) false.
CellKind KindOfColour(Rgb colour, bool* known = nullptr);

// The map colour of a cell kind.
Rgb ColourOfKind(CellKind kind);

}  // namespace delvaro
