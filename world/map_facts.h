// What a level map holds and what keeps it from playing as a sound level: the count of
// every kind, the starts, the cells of unknown colours, the gaps in the ring of hard wall
// and the tables it would overfill. delvaro-map check and the editor both report these.
#pragma once

#include <vector>

#include "world/map_picture.h"

namespace delvaro {

struct MapCell {
    int x, y;
    bool operator==(const MapCell&) const = default;
};

struct MapFacts {
    int counts[CellKindCount] = {};  // by kind; unknown colours are not counted
    // In the order the game scans a map, column by column and top to bottom, so the
    // first start is the one the game uses.
    std::vector<MapCell> starts;
    std::vector<MapCell> unknown;   // colours outside the table, read as Empty
    std::vector<MapCell> ringGaps;  // edge cells that are not hard wall
    // The kinds with their own table that have more cells than it holds, in the order
    // bombs, stones, diamonds, yellow enemies, olive enemies.
    std::vector<CellKind> overfull;
    // Enemies with an empty cell beside them (left, right, above or below): the ones
    // that move as soon as the level starts.
    int awakeEnemies = 0;

    // True when nothing keeps the map from playing as a sound level.
    bool Sound() const {
        return starts.size() == 1 && unknown.empty() && ringGaps.empty() && overfull.empty();
    }
};

MapFacts FactsOfMap(const MapPicture& map);

// The player's start: the first lime cell found column by column, top to bottom, as the
// level start reads the map; every other lime cell is an empty tunnel. (-1, -1) when the
// map has none (the game then puts the player at (1, 1)).
MapCell StartOfMap(const MapPicture& map);

// True when (x, y) is on the edge of the grid.
constexpr bool OnRing(int x, int y) {
    return x == 0 || y == 0 || x == GridColumns - 1 || y == GridRows - 1;
}

}  // namespace delvaro
