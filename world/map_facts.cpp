// The facts of a level map: counts, starts, unknown colours, the ring and the tables.
#include "world/map_facts.h"

namespace delvaro {

MapFacts FactsOfMap(const MapPicture& map) {
    MapFacts f;
    auto kindAt = [&](int x, int y) { return KindOfColour(map.At(x, y)); };
    for (int x = 0; x < GridColumns; ++x) {
        for (int y = 0; y < GridRows; ++y) {
            bool known = false;
            const CellKind kind = KindOfColour(map.At(x, y), &known);
            // KindOfColour also returns Empty for an unknown colour, so this flag keeps such a
            // cell out of counts[Empty]. The checks below still see it as Empty, so on the edge it
            // is listed in ringGaps too.
            if (!known)
                f.unknown.push_back({x, y});
            else
                ++f.counts[kind];
            if (kind == Player) f.starts.push_back({x, y});
            if (OnRing(x, y) && kind != HardWall) f.ringGaps.push_back({x, y});
            if (kind == YellowEnemy || kind == OliveEnemy) {
                // The range tests come before kindAt because At does not check its indices. A
                // neighbour of unknown colour counts as empty here.
                const bool awake = (x > 0 && kindAt(x - 1, y) == Empty) ||
                                   (x + 1 < GridColumns && kindAt(x + 1, y) == Empty) ||
                                   (y > 0 && kindAt(x, y - 1) == Empty) ||
                                   (y + 1 < GridRows && kindAt(x, y + 1) == Empty);
                if (awake) ++f.awakeEnemies;
            }
        }
    }
    // A count equal to SlotCapacity still fits.
    for (CellKind kind : {Bomb, Stone, Diamond, YellowEnemy, OliveEnemy})
        if (f.counts[kind] > SlotCapacity) f.overfull.push_back(kind);
    return f;
}

MapCell StartOfMap(const MapPicture& map) {
    // Columns must be the outer loop: with lime at (5, 0) and (2, 30), the start is (2, 30).
    for (int x = 0; x < GridColumns; ++x)
        for (int y = 0; y < GridRows; ++y)
            if (KindOfColour(map.At(x, y)) == Player) return {x, y};
    return {-1, -1};
}

}  // namespace delvaro
