// The 24 tiles of the atlas, each named by its top-left corner in atlas pixels, and the
// tile of each cell kind.
#pragma once

#include "world/cell_kinds.h"

namespace delvaro {

struct TilePos {
    int x, y;
};

constexpr int AtlasWidth = 120;
constexpr int AtlasHeight = 180;

// Character rows share one column order: down, right, up, left.
constexpr TilePos TileYellowDown{0, 0};
constexpr TilePos TileYellowRight{30, 0};
constexpr TilePos TileYellowUp{60, 0};
constexpr TilePos TileYellowLeft{90, 0};
constexpr TilePos TileOliveDown{0, 30};
constexpr TilePos TileOliveRight{30, 30};
constexpr TilePos TileOliveUp{60, 30};
constexpr TilePos TileOliveLeft{90, 30};
constexpr TilePos TilePlayerDown{0, 60};
constexpr TilePos TilePlayerRight{30, 60};
constexpr TilePos TilePlayerUp{60, 60};
constexpr TilePos TilePlayerLeft{90, 60};
constexpr TilePos TileHardWall{0, 90};
constexpr TilePos TileStone{30, 90};
constexpr TilePos TileExtraLife{60, 90};
constexpr TilePos TileBlack{90, 90};
constexpr TilePos TileDiamond{0, 120};
constexpr TilePos TileStoneCrush{30, 120};
constexpr TilePos TileBomb{60, 120};
constexpr TilePos TileDiamondCrush{90, 120};
constexpr TilePos TileDebris{0, 150};
constexpr TilePos TileSoftWall{30, 150};
constexpr TilePos TileBombCrate{60, 150};
constexpr TilePos TileEarth{90, 150};

// The tile a cell of each kind is drawn with as a level is read: characters face down.
struct KindTile {
    CellKind kind;
    TilePos tile;
};
constexpr KindTile KindTiles[] = {
    {Empty, TileBlack},
    {Player, TilePlayerDown},
    {Earth, TileEarth},
    {YellowEnemy, TileYellowDown},
    {OliveEnemy, TileOliveDown},
    {Stone, TileStone},
    {Bomb, TileBomb},
    {Diamond, TileDiamond},
    {HardWall, TileHardWall},
    {SoftWall, TileSoftWall},
    {BombCrate, TileBombCrate},
    {ExtraLife, TileExtraLife},
};
constexpr int KindTileCount = sizeof KindTiles / sizeof KindTiles[0];

static_assert(InKindOrder(KindTiles));

// A grid byte outside the kinds is drawn as an empty tunnel.
constexpr TilePos TileOfKind(CellKind kind) {
    return kind < KindTileCount ? KindTiles[kind].tile : TileBlack;
}

// Atlas column of a facing, in the rows' order: down, right, up, left.
constexpr int FacingColumn(int heading) {
    return heading == HeadingDown    ? 0
           : heading == HeadingRight ? CellSize
           : heading == HeadingUp    ? 2 * CellSize
                                     : 3 * CellSize;
}

}  // namespace delvaro
