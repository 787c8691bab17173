// The cell kinds' table: each kind's legend character, map colour and name, and what the
// rules ask of a cell of that kind.
#pragma once

#include "world/colours.h"
#include "world/world_state.h"

namespace delvaro {

struct CellKindInfo {
    CellKind kind;
    char legend;        // its character in the text form of a map
    Colour colour;      // its pixel in a map picture
    const char* name;   // as the code names it
    bool blocksPlayer;  // an arrow towards it turns the player (or pushes) instead of stepping
    bool edible;        // Shift with an arrow eats it; walking onto it collects what it holds
    bool rolledOff;     // a stone, diamond or bomb resting on it rolls off to an open side
    bool struck;        // a falling stone or diamond strikes it rather than just landing
};

// In the order of the kinds' byte values, so that a kind is its own index.
// clang-format off
constexpr CellKindInfo CellKinds[] = {
    // kind       legend colour     name           blocks edible rolled struck
    {Empty,       '.', ClBlack,   "Empty",       false, false, false, false},
    {Player,      'P', ClLime,    "Player",      false, false, false, true},
    {Earth,       ':', ClMaroon,  "Earth",       false, true,  false, false},
    {YellowEnemy, 'Y', ClYellow,  "YellowEnemy", false, false, false, true},
    {OliveEnemy,  'V', ClOlive,   "OliveEnemy",  false, false, false, true},
    {Stone,       'o', ClGray,    "Stone",       true,  false, true,  false},
    {Bomb,        'b', ClTeal,    "Bomb",        true,  false, true,  true},
    {Diamond,     '*', ClBlue,    "Diamond",     false, true,  true,  false},
    {HardWall,    '#', ClRed,     "HardWall",    true,  false, true,  false},
    {SoftWall,    '=', ClFuchsia, "SoftWall",    true,  false, false, false},
    {BombCrate,   'B', ClSilver,  "BombCrate",   false, true,  false, true},
    {ExtraLife,   '+', ClWhite,   "ExtraLife",   false, true,  false, true},
};
// clang-format on
constexpr int CellKindCount = sizeof CellKinds / sizeof CellKinds[0];

// True when entry i of a per-kind table is kind i, so the table can be indexed by kind.
template <typename Entry, int N>
constexpr bool InKindOrder(const Entry (&table)[N]) {
    for (int i = 0; i < N; ++i)
        if (table[i].kind != i) return false;
    return true;
}
static_assert(InKindOrder(CellKinds));

// A grid byte outside the kinds reads as Empty.
constexpr const CellKindInfo& InfoOf(CellKind kind) {
    return kind < CellKindCount ? CellKinds[kind] : CellKinds[Empty];
}

}  // namespace delvaro
