// The colour table of the level maps.
#include "world/map_picture.h"

namespace delvaro {

namespace {
struct ColourEntry {
    Rgb colour;
    CellKind kind;
};
constexpr ColourEntry ColourTable[] = {
    {MapBlack, Empty},       {MapLime, Player},     {MapMaroon, Earth},
    {MapYellow, YellowEnemy}, {MapOlive, OliveEnemy}, {MapGray, Stone},
    {MapTeal, Bomb},         {MapBlue, Diamond},    {MapRed, HardWall},
    {MapFuchsia, SoftWall},  {MapSilver, BombCrate}, {MapWhite, ExtraLife},
};
}  // namespace

CellKind KindOfColour(Rgb colour, bool* known) {
    for (const ColourEntry& e : ColourTable) {
        if (e.colour == colour) {
            if (known) *known = true;
            return e.kind;
        }
    }
    if (known) *known = false;
    return Empty;
}

Rgb ColourOfKind(CellKind kind) {
    for (const ColourEntry& e : ColourTable)
        if (e.kind == kind) return e.colour;
    return MapBlack;
}

}  // namespace delvaro
