// The solver's sub-goals read from the map: distances, the targets in a setting's order,
// states plainly lost, plan goals resolved, and the keys of failed sub-goals.
#include "tools/solve/targets.h"

#include <algorithm>
#include <queue>
#include <random>

#include "world/bmp_reader.h"
#include "world/map_facts.h"

namespace delvaro::solve {

namespace {

// The cells beside a cell on the grid, left, right, up, down; their count.
int Neighbours(int cell, int next[4]) {
    const int column = cell / GridRows, row = cell % GridRows;
    int count = 0;
    if (column > 0) next[count++] = cell - GridRows;
    if (column < GridColumns - 1) next[count++] = cell + GridRows;
    if (row > 0) next[count++] = cell - 1;
    if (row < GridRows - 1) next[count++] = cell + 1;
    return count;
}

// Sorts by less and keeps equal elements in the order they came, as std::stable_sort
// does, but without its temporary buffer (which the sanitizer build of the standard
// library frees with the wrong call).
template <class T, class Less>
void SortKeepingTies(std::vector<T>& items, Less less) {
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (less(items[a], items[b])) return true;
        if (less(items[b], items[a])) return false;
        return a < b;
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (size_t i : order) sorted.push_back(items[i]);
    items.swap(sorted);
}

}  // namespace

namespace {

std::string CellName(int column, int row) {
    return "(" + std::to_string(column) + "," + std::to_string(row) + ")";
}

// What entering a cell costs the player, in ticks, roughly: stones and bombs must be
// pushed or dropped, soft walls blasted; a hard wall is never passed.
int EntryCost(uint8_t kind) {
    switch (kind) {
        case HardWall: return Unreachable;
        case Stone:
        case Bomb: return 6;
        case SoftWall: return 12;
        case YellowEnemy:
        case OliveEnemy: return 3;
        default: return 1;
    }
}

}  // namespace

// Distances from one cell to every other over the grid as it is.
void DistanceMap(const WorldState& w, int from, std::vector<int>& dist) {
    dist.assign(GridCells, Unreachable);
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[from] = 0;
    open.push({0, from});
    while (!open.empty()) {
        auto [d, cell] = open.top();
        open.pop();
        if (d > dist[cell]) continue;
        const int column = cell / GridRows, row = cell % GridRows;
        const int next[4][2] = {
            {column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
        for (auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= GridColumns || n[1] >= GridRows) continue;
            const int index = CellIndex(n[0] * CellSize, n[1] * CellSize);
            // Moving from `index` into `cell` costs what `cell` holds.
            const int cost = EntryCost(w.Grid[cell]);
            if (cost >= Unreachable && cell != from) continue;
            const int nd = d + (cell == from ? 1 : cost);
            if (nd < dist[index]) {
                dist[index] = nd;
                open.push({nd, index});
            }
        }
    }
}

const ObjectTable* TableOf(const WorldState& w, Target::Kind kind) {
    switch (kind) {
        case Target::Kind::Diamond: return &w.DiamondTable;
        case Target::Kind::Yellow: return &w.YellowEnemyTable;
        case Target::Kind::Olive: return &w.OliveEnemyTable;
        default: return nullptr;
    }
}

std::string NameOf(Target::Kind kind, int x, int y) {
    const std::string at = " at " + CellName(x / CellSize, y / CellSize);
    switch (kind) {
        case Target::Kind::Diamond: return "diamond" + at;
        case Target::Kind::Yellow: return "yellow" + at;
        case Target::Kind::Olive: return "olive" + at;
        case Target::Kind::Crate: return "bomb crate" + at;
        case Target::Kind::Wait: return "wait" + at;
        case Target::Kind::Open: return "open the soft wall" + at;
        default: return "reach " + CellName(x / CellSize, y / CellSize);
    }
}

bool HasStart(const MapSource& source) {
    if (source.builtIn > 0) return true;
    MapPicture map;
    if (ReadMapBitmap(source.bitmap.data(), source.bitmap.size(), source.bitmap.size(), map) !=
        BmpStatus::Ok)
        return true;  // the game's own refusal follows
    return StartOfMap(map).x >= 0;
}

namespace {

// The cheapest ways from the player to every cell, by what entering each cell costs:
// their lengths, the first soft wall on each (a grid index, or -1 when there is none),
// and the region the player can get to without a blast at all.
struct Ways {
    std::vector<int> dist;
    std::vector<int> firstWall;
    std::vector<uint8_t> region;
};

bool SoftOrHard(uint8_t kind) { return kind == HardWall || kind == SoftWall; }

Ways WaysFromPlayer(const WorldState& w) {
    Ways ways;
    ways.dist.assign(GridCells, Unreachable);
    ways.firstWall.assign(GridCells, -1);
    ways.region.assign(GridCells, 0);
    const int from = CellIndex(w.PlayerX, w.PlayerY);
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    ways.dist[from] = 0;
    open.push({0, from});
    while (!open.empty()) {
        auto [d, cell] = open.top();
        open.pop();
        if (d > ways.dist[cell]) continue;
        int next[4];
        const int count = Neighbours(cell, next);
        for (int k = 0; k < count; ++k) {
            const int index = next[k];
            const int cost = EntryCost(w.Grid[index]);
            if (cost >= Unreachable || d + cost >= ways.dist[index]) continue;
            ways.dist[index] = d + cost;
            ways.firstWall[index] = ways.firstWall[cell] >= 0   ? ways.firstWall[cell]
                                    : w.Grid[index] == SoftWall ? index
                                                                : -1;
            open.push({d + cost, index});
        }
    }
    std::vector<int> stack{from};
    ways.region[from] = 1;
    while (!stack.empty()) {
        const int cell = stack.back();
        stack.pop_back();
        int next[4];
        const int count = Neighbours(cell, next);
        for (int k = 0; k < count; ++k) {
            const int index = next[k];
            if (ways.region[index] || SoftOrHard(w.Grid[index])) continue;
            ways.region[index] = 1;
            stack.push_back(index);
        }
    }
    return ways;
}

}  // namespace

// Every diamond and enemy left, in the setting's order (nearest first by the distance
// map from the player, unless the order puts a kind or the top rows first, or shuffles
// the distances a little). With one bomb or none left, the bomb crates come first: the
// last bomb may be the one that opens the way to them.
std::vector<Target> AutomaticTargets(const WorldState& w, int bombs, const Setting& setting,
                                     uint64_t stateHash, bool walls) {
    std::vector<int> dist;
    DistanceMap(w, CellIndex(w.PlayerX, w.PlayerY), dist);
    struct Ranked {
        int d;
        int order;
        Target t;
    };
    std::vector<Ranked> ranked;
    const Target::Kind kinds[] = {Target::Kind::Diamond, Target::Kind::Yellow, Target::Kind::Olive};
    std::mt19937_64 shuffle(setting.seed ^ stateHash);
    int order = 0;
    for (Target::Kind kind : kinds) {
        const ObjectTable& table = *TableOf(w, kind);
        for (int i = 0; i < table.High; ++i) {
            if (!table.Used(i)) continue;
            Target t;
            t.kind = kind;
            t.slot = i;
            t.x = table.Slots[i].X;
            t.y = table.Slots[i].Y;
            t.anyProgress = true;
            t.name = NameOf(kind, t.x, t.y);
            int d = dist[CellIndex(t.x, t.y)];
            const bool enemy = kind != Target::Kind::Diamond;
            switch (setting.order) {
                case TargetOrder::Nearest: break;
                case TargetOrder::EnemiesFirst:
                    if (!enemy) d += Unreachable / 2;
                    break;
                case TargetOrder::DiamondsFirst:
                    if (enemy) d += Unreachable / 2;
                    break;
                case TargetOrder::TopFirst: d = std::min(d, 4000) + t.y / CellSize * 4000; break;
                case TargetOrder::Shuffled:
                    d = std::min(d, 100000) * 4 + static_cast<int>(shuffle() % 40);
                    break;
            }
            // Every second place is left for a soft wall to open before it.
            ranked.push_back({d, 2 * order++ + 1, t});
        }
    }
    auto nearer = [](const Ranked& a, const Ranked& b) {
        return a.d != b.d ? a.d < b.d : a.order < b.order;
    };
    std::sort(ranked.begin(), ranked.end(), nearer);
    // What lies behind soft wall comes after the wall to open, the first one on its way:
    // just before the first of them, or, with the setting's walls first, where the wall
    // itself ranks, as near as the cell before it.
    const Ways ways = WaysFromPlayer(w);
    std::vector<int> wallsTaken;
    const size_t objects = ranked.size();
    ranked.reserve(objects * 2);  // the walls join the list without moving it
    for (size_t k = 0; k < objects && walls; ++k) {
        const Ranked& r = ranked[k];
        const int cell = CellIndex(r.t.x, r.t.y);
        const int wall = ways.firstWall[cell];
        if (ways.region[cell] || wall < 0 ||
            std::find(wallsTaken.begin(), wallsTaken.end(), wall) != wallsTaken.end())
            continue;
        wallsTaken.push_back(wall);
        Target t;
        t.kind = Target::Kind::Open;
        t.x = wall / GridRows * CellSize;
        t.y = wall % GridRows * CellSize;
        t.name = NameOf(t.kind, t.x, t.y);
        const int d = setting.wallsFirst ? r.d - std::max(0, dist[cell] - dist[wall]) : r.d;
        ranked.push_back({d, r.order - 1, t});
    }
    std::sort(ranked.begin(), ranked.end(), nearer);
    if (bombs <= 1) {
        std::vector<Ranked> crates;
        for (int cell = 0; cell < GridCells; ++cell) {
            if (w.Grid[cell] != BombCrate || dist[cell] >= Unreachable) continue;
            Target t;
            t.kind = Target::Kind::Crate;
            t.x = cell / GridRows * CellSize;
            t.y = cell % GridRows * CellSize;
            t.name = NameOf(t.kind, t.x, t.y);
            crates.push_back({dist[cell], cell, t});
        }
        SortKeepingTies(crates, [](const Ranked& a, const Ranked& b) { return a.d < b.d; });
        ranked.insert(ranked.begin(), crates.begin(), crates.end());
    }
    std::vector<Target> targets;
    for (Ranked& r : ranked) targets.push_back(std::move(r.t));
    return targets;
}

namespace {

// The cells the player could ever get to from where they stand: through everything but
// hard walls, and soft walls only while there is a bomb anywhere to blast them. With
// `diagonal` the blasts' reach across a corner counts as well.
void Reachable(const WorldState& w, bool bombSource, bool diagonal, std::vector<uint8_t>& seen) {
    seen.assign(GridCells, 0);
    std::vector<int> open{CellIndex(w.PlayerX, w.PlayerY)};
    seen[open[0]] = 1;
    while (!open.empty()) {
        const int cell = open.back();
        open.pop_back();
        const int column = cell / GridRows, row = cell % GridRows;
        for (int dc = -1; dc <= 1; ++dc) {
            for (int dr = -1; dr <= 1; ++dr) {
                if (dc == 0 && dr == 0) continue;
                if (dc != 0 && dr != 0 && !diagonal) continue;
                const int c = column + dc, r = row + dr;
                if (c < 0 || r < 0 || c >= GridColumns || r >= GridRows) continue;
                const int next = c * GridRows + r;
                if (seen[next]) continue;
                const uint8_t k = w.Grid[next];
                if (k == HardWall || (k == SoftWall && !bombSource)) continue;
                seen[next] = 1;
                open.push_back(next);
            }
        }
    }
}

}  // namespace

// The eight cells around the wall, those on the player's side that a falling bomb stops
// in (something lies below), with room above for the player to stand two cells up and
// throw it down: the bomb falls one cell, lands and blows up out of the player's reach.
std::vector<int> BlastCentres(const WorldState& w, int x, int y) {
    const Ways ways = WaysFromPlayer(w);
    const int column = x / CellSize, row = y / CellSize;
    std::vector<std::pair<int, int>> found;
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            const int c = column + dc, r = row + dr;
            if ((dc == 0 && dr == 0) || c < 1 || r < 3 || c >= GridColumns - 1 || r >= GridRows - 1)
                continue;
            const int centre = c * GridRows + r;
            if (!ways.region[centre] || ways.dist[centre] >= Unreachable) continue;
            const uint8_t k = w.Grid[centre], below = w.Grid[centre + 1];
            if (SoftOrHard(k) || k == Stone || k == Bomb || below == Empty) continue;
            const uint8_t above = w.Grid[centre - 1], stand = w.Grid[centre - 2];
            auto open = [](uint8_t kind) {
                return kind == Empty || kind == Earth || kind == Player;
            };
            if (!open(above) || !open(stand)) continue;
            found.push_back({ways.dist[centre], centre});
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<int> centres;
    for (auto& f : found) centres.push_back(f.second);
    return centres;
}

namespace {

bool IsEnemy(uint8_t kind) { return kind == YellowEnemy || kind == OliveEnemy; }

// The cells a blast at `centre` clears and the blasts it chains to over the bombs and
// crates on its diagonals, as the map stands now: false when one of them holds a diamond.
bool BlastReach(const WorldState& w, int centre, std::vector<uint8_t>& hit) {
    hit.assign(GridCells, 0);
    std::vector<int> centres{centre};
    std::vector<uint8_t> queued(GridCells, 0);
    queued[centre] = 1;
    while (!centres.empty()) {
        const int c = centres.back();
        centres.pop_back();
        const int column = c / GridRows, row = c % GridRows;
        for (int dc = -1; dc <= 1; ++dc) {
            for (int dr = -1; dr <= 1; ++dr) {
                const int x = column + dc, y = row + dr;
                if (x < 0 || y < 0 || x >= GridColumns || y >= GridRows) continue;
                const int cell = x * GridRows + y;
                const uint8_t k = w.Grid[cell];
                if (k == HardWall) continue;
                if (k == Diamond) return false;
                hit[cell] = 1;
                if ((k == Bomb || k == BombCrate) && dc != 0 && dr != 0 && !queued[cell]) {
                    queued[cell] = 1;
                    centres.push_back(cell);
                }
            }
        }
    }
    return true;
}

}  // namespace

std::vector<Throw> BombThrows(const WorldState& w, int x, int y) {
    std::vector<int> dist;
    DistanceMap(w, CellIndex(w.PlayerX, w.PlayerY), dist);
    const int target = CellIndex(x, y);
    std::vector<Throw> found;
    std::vector<uint8_t> hit;
    auto passable = [&](int cell) { return w.Grid[cell] == Empty || IsEnemy(w.Grid[cell]); };
    auto standable = [&](int cell) {
        const uint8_t k = w.Grid[cell];
        return k == Empty || k == Earth || k == Player || k == Diamond || k == BombCrate ||
               k == ExtraLife;
    };
    for (int into = 0; into < GridCells; ++into) {
        const int row = into % GridRows;
        if (row < 1 || row >= GridRows - 2) continue;
        if (w.Grid[into] != Empty && w.Grid[into] != Earth) continue;
        if (!passable(into + 1)) continue;
        int landing = into + 1;
        while (landing % GridRows < GridRows - 1 && passable(landing + 1)) ++landing;
        if (!BlastReach(w, landing, hit) || !hit[target]) continue;
        int kills = 0;
        for (int cell = 0; cell < GridCells; ++cell) kills += hit[cell] && IsEnemy(w.Grid[cell]);
        const struct {
            int stance;
            Action action;
        } ways[] = {{into - GridRows, Action::ThrowRight},
                    {into + GridRows, Action::ThrowLeft},
                    {into - 1, Action::ThrowDown}};
        for (const auto& way : ways) {
            if (way.stance < 0 || way.stance >= GridCells || !standable(way.stance)) continue;
            if (dist[way.stance] >= Unreachable) continue;
            found.push_back({way.stance, way.action, landing, kills, dist[way.stance],
                             landing - into + (way.action == Action::ThrowDown)});
        }
    }
    SortKeepingTies(found, [](const Throw& a, const Throw& b) {
        return a.kills != b.kills ? a.kills > b.kills
               : a.fall != b.fall ? a.fall > b.fall
                                  : a.distance < b.distance;
    });
    return found;
}

std::vector<Drop> PlugDrops(const WorldState& w, int x, int y) {
    // The empty cells the enemy walks, as the map stands, by their steps from it.
    std::vector<int> steps(GridCells, -1);
    std::vector<int> open{CellIndex(x, y)};
    steps[open[0]] = 0;
    for (size_t k = 0; k < open.size(); ++k) {
        const int cell = open[k];
        const int next[4] = {cell - GridRows, cell + GridRows, cell - 1, cell + 1};
        for (int n : next) {
            if (n < 0 || n >= GridCells || steps[n] >= 0) continue;
            if (w.Grid[n] != Empty && !IsEnemy(w.Grid[n])) continue;
            steps[n] = steps[cell] + 1;
            open.push_back(n);
        }
    }
    std::vector<int> dist;
    DistanceMap(w, CellIndex(w.PlayerX, w.PlayerY), dist);
    std::vector<std::pair<int, Drop>> found;
    for (int held = 0; held < GridCells; ++held) {
        const int row = held % GridRows, column = held / GridRows;
        if (w.Grid[held] != Stone && w.Grid[held] != Bomb) continue;
        if (row >= GridRows - 3 || column < 1 || column >= GridColumns - 1) continue;
        const int plug = held + 1;
        if (w.Grid[plug] != Earth) continue;
        int near = -1;  // the enemy's steps to the nearest cell the drop falls through
        for (int c = plug + 1; c % GridRows != 0 && w.Grid[c] == Empty; ++c)
            if (steps[c] >= 0 && (near < 0 || steps[c] < near)) near = steps[c];
        if (near < 0) continue;
        const struct {
            int stance;
            Action action;
        } ways[] = {{plug - GridRows, Action::EatRight}, {plug + GridRows, Action::EatLeft}};
        for (const auto& way : ways) {
            const uint8_t k = w.Grid[way.stance];
            if (k != Empty && k != Earth && k != Player) continue;
            if (dist[way.stance] >= Unreachable) continue;
            found.push_back({near, {way.stance, way.action, plug, dist[way.stance]}});
        }
    }
    SortKeepingTies(found, [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.distance < b.second.distance;
    });
    std::vector<Drop> drops;
    for (auto& f : found) drops.push_back(f.second);
    return drops;
}

bool BlastsWaiting(const WorldState& w) {
    for (const ObjectTable* q : {&w.BlastQueueA, &w.BlastQueueB})
        for (int i = 0; i < q->High; ++i)
            if (q->Used(i)) return true;
    return false;
}

// True when the level can no longer be won from this state, for a reason that is plain
// from the map: a diamond walled off for good, or an enemy that nothing can reach any
// more (walled off from every blast, or no bomb left anywhere and no stone or diamond
// on the player's side to drop on it).
bool PlainlyLost(const WorldState& w, int bombs) {
    bool bombSource = bombs > 0;
    for (int cell = 0; cell < GridCells && !bombSource; ++cell)
        bombSource = w.Grid[cell] == Bomb || w.Grid[cell] == BombCrate;
    std::vector<uint8_t> near, blastable;
    Reachable(w, bombSource, false, near);
    bool dropper = false;
    for (int cell = 0; cell < GridCells && !dropper; ++cell)
        dropper = near[cell] && (w.Grid[cell] == Stone || w.Grid[cell] == Diamond);
    const ObjectTable& diamonds = w.DiamondTable;
    for (int i = 0; i < diamonds.High; ++i)
        if (diamonds.Used(i) && !near[CellIndex(diamonds.Slots[i].X, diamonds.Slots[i].Y)])
            return true;
    if (bombSource) Reachable(w, bombSource, true, blastable);
    for (const ObjectTable* t : {&w.YellowEnemyTable, &w.OliveEnemyTable}) {
        for (int i = 0; i < t->High; ++i) {
            if (!t->Used(i)) continue;
            const int cell = CellIndex(t->Slots[i].X, t->Slots[i].Y);
            if (bombSource ? !blastable[cell] : !(near[cell] && dropper)) return true;
        }
    }
    return false;
}

std::string WaitName(const Target& t) {
    const std::string ticks = std::to_string(t.ticks) + (t.ticks == 1 ? " tick" : " ticks");
    if (t.here) return "wait where the player stands for " + ticks;
    return NameOf(t.kind, t.x, t.y) + " for " + ticks;
}

// The goal's object as the level starts: the slot of the diamond or enemy in its cell.
bool Resolve(const WorldState& w, const Goal& g, Target* t, std::string* error) {
    const int32_t x = g.column * CellSize, y = g.row * CellSize;
    t->line = g.line;
    t->x = x;
    t->y = y;
    if (g.kind == Goal::Kind::Reach) {
        t->kind = Target::Kind::Reach;
        t->name = NameOf(t->kind, x, y);
        return true;
    }
    if (g.kind == Goal::Kind::Wait) {
        t->kind = Target::Kind::Wait;
        t->ticks = g.ticks;
        t->here = g.here;
        t->name = WaitName(*t);
        return true;
    }
    const Target::Kind kinds[] = {Target::Kind::Diamond, Target::Kind::Yellow, Target::Kind::Olive};
    for (Target::Kind kind : kinds) {
        if ((kind == Target::Kind::Diamond) != (g.kind == Goal::Kind::Diamond)) continue;
        const int slot = TableOf(w, kind)->Find(x, y);
        if (slot >= 0) {
            t->kind = kind;
            t->slot = slot;
            t->name = NameOf(kind, x, y);
            return true;
        }
    }
    *error = "plan line " + std::to_string(g.line) + ": no " +
             (g.kind == Goal::Kind::Diamond ? "diamond" : "enemy") + " at " +
             CellName(g.column, g.row) + " when the level starts";
    return false;
}

std::string LeftText(int diamonds, int enemies) {
    auto plural = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return plural(diamonds, "diamond", "diamonds") + " and " + plural(enemies, "enemy", "enemies") +
           " left";
}

std::string OrderName(TargetOrder order) {
    switch (order) {
        case TargetOrder::Nearest: return "nearest first";
        case TargetOrder::EnemiesFirst: return "enemies first";
        case TargetOrder::DiamondsFirst: return "diamonds first";
        case TargetOrder::TopFirst: return "top rows first";
        default: return "shuffled";
    }
}

// Which diamonds and enemies are left, bombs held and the player's region: what a failed
// sub-goal is remembered by.
uint64_t Situation(const WorldState& w, int bombs) {
    uint64_t h = 0x51A7u + static_cast<uint64_t>(bombs);
    for (const ObjectTable* t : {&w.DiamondTable, &w.YellowEnemyTable, &w.OliveEnemyTable})
        for (int i = 0; i < t->High; ++i)
            if (t->Used(i))
                h = (h ^ (static_cast<uint64_t>(i) * 3 + (t == &w.DiamondTable))) *
                    0x100000001B3ull;
    // The region: the lowest cell the player can walk or dig to without pushing.
    std::vector<uint8_t> seen(GridCells, 0);
    std::vector<int> open{CellIndex(w.PlayerX, w.PlayerY)};
    seen[open[0]] = 1;
    int lowest = open[0];
    while (!open.empty()) {
        const int cell = open.back();
        open.pop_back();
        lowest = std::min(lowest, cell);
        const int next[4] = {cell - GridRows, cell + GridRows, cell - 1, cell + 1};
        for (int n : next) {
            if (n < 0 || n >= GridCells || seen[n]) continue;
            const uint8_t k = w.Grid[n];
            if (k != Empty && k != Earth && k != Diamond && k != BombCrate && k != ExtraLife)
                continue;
            seen[n] = 1;
            open.push_back(n);
        }
    }
    return (h ^ static_cast<uint64_t>(lowest)) * 0x9E3779B97F4A7C15ull;
}

uint64_t TargetKey(const Target& t) {
    return (static_cast<uint64_t>(t.kind) << 40) ^ (static_cast<uint64_t>(t.slot + 1) << 24) ^
           (static_cast<uint64_t>(t.x) << 12) ^ static_cast<uint64_t>(t.y);
}

}  // namespace delvaro::solve
