// The cell kinds' table: each kind's legend character, map colour and name, and what the
// rules ask of a cell of that kind.
#pragma once

#include <cstdint>

#include "world/world_state.h"

namespace delvaro {

// A colour as 0x00RRGGBB: a map pixel, a label's ink, an XRGB8888 screen pixel.
using Rgb = uint32_t;

// The twelve colours a level map is painted in.
constexpr Rgb MapBlack = 0x000000;
constexpr Rgb MapLime = 0x00FF00;
constexpr Rgb MapMaroon = 0x800000;
constexpr Rgb MapYellow = 0xFFFF00;
constexpr Rgb MapOlive = 0x808000;
constexpr Rgb MapGray = 0x808080;
constexpr Rgb MapTeal = 0x008080;
constexpr Rgb MapBlue = 0x0000FF;
constexpr Rgb MapRed = 0xFF0000;
constexpr Rgb MapFuchsia = 0xFF00FF;
constexpr Rgb MapSilver = 0xC0C0C0;
constexpr Rgb MapWhite = 0xFFFFFF;

struct CellKindInfo {
    CellKind kind;
    char legend;       // its character in the text form of a map
    Rgb colour;        // its pixel in a map picture
    const char* name;  // as the code names it
    bool blocksPlayer;  // an arrow towards it turns the player (or pushes) instead of stepping
    bool edible;        // Shift with an arrow eats it; walking onto it collects what it holds
    bool rolledOff;     // a stone, diamond or bomb resting on it rolls off to an open side
    bool struck;        // a falling stone or diamond strikes it rather than just landing
};

// In the order of the kinds' byte values, so that a kind is its own index.
// clang-format off
constexpr CellKindInfo CellKinds[] = {
    // kind       legend colour      name           blocks edible rolled struck
    {Empty,       '.', MapBlack,   "Empty",       false, false, false, false},
    {Player,      'P', MapLime,    "Player",      false, false, false, true},
    {Earth,       ':', MapMaroon,  "Earth",       false, true,  false, false},
    {YellowEnemy, 'Y', MapYellow,  "YellowEnemy", false, false, false, true},
    {OliveEnemy,  'V', MapOlive,   "OliveEnemy",  false, false, false, true},
    {Stone,       'o', MapGray,    "Stone",       true,  false, true,  false},
    {Bomb,        'b', MapTeal,    "Bomb",        true,  false, true,  true},
    {Diamond,     '*', MapBlue,    "Diamond",     false, true,  true,  false},
    {HardWall,    '#', MapRed,     "HardWall",    true,  false, true,  false},
    {SoftWall,    '=', MapFuchsia, "SoftWall",    true,  false, false, false},
    {BombCrate,   'B', MapSilver,  "BombCrate",   false, true,  false, true},
    {ExtraLife,   '+', MapWhite,   "ExtraLife",   false, true,  false, true},
};
// clang-format on
constexpr int CellKindCount = sizeof CellKinds / sizeof CellKinds[0];

constexpr bool KindsAreTheirIndex() {
    for (int i = 0; i < CellKindCount; ++i)
        if (CellKinds[i].kind != i) return false;
    return true;
}
static_assert(KindsAreTheirIndex());

// A grid byte outside the kinds reads as Empty.
constexpr const CellKindInfo& InfoOf(CellKind kind) {
    return kind < CellKindCount ? CellKinds[kind] : CellKinds[Empty];
}

}  // namespace delvaro
