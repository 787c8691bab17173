// The solver: sub-goals chosen from a plan or by distance, each reached by a beam search
// over the thirteen actions from snapshots of the real game, pruning every lost life.
#include "tools/solve/solver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <queue>
#include <random>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "tools/solve/seen_set.h"

#include "world/bmp_reader.h"
#include "world/map_facts.h"

namespace delvaro::solve {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Unreachable = 1 << 24;

std::string Cell(int column, int row) {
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

// A sub-goal being searched for.
struct Target {
    enum class Kind : uint8_t { Diamond, Yellow, Olive, Reach, Crate, Wait } kind;
    int slot = -1;             // in its table, for the first three
    int x = 0, y = 0;          // where it is when the search starts
    int ticks = 0;             // Wait: the ticks to stand still once there
    bool here = false;         // Wait: where the player stands when its turn comes
    bool anyProgress = false;  // any diamond or enemy taken counts
    int line = 0;              // in the plan
    std::string name;
};

const ObjectTable* TableOf(const WorldState& w, Target::Kind kind) {
    switch (kind) {
        case Target::Kind::Diamond: return &w.DiamondTable;
        case Target::Kind::Yellow: return &w.YellowEnemyTable;
        case Target::Kind::Olive: return &w.OliveEnemyTable;
        default: return nullptr;
    }
}

std::string NameOf(Target::Kind kind, int x, int y) {
    const std::string at = " at " + Cell(x / CellSize, y / CellSize);
    switch (kind) {
        case Target::Kind::Diamond: return "diamond" + at;
        case Target::Kind::Yellow: return "yellow" + at;
        case Target::Kind::Olive: return "olive" + at;
        case Target::Kind::Crate: return "bomb crate" + at;
        case Target::Kind::Wait: return "wait" + at;
        default: return "reach " + Cell(x / CellSize, y / CellSize);
    }
}

struct Found {
    bool ok = false;
    bool won = false;
    bool wonOnKey = false;
    std::vector<Action> path;
    int idled = 0;  // the ticks at the path's end the player stood still for a wait
    int32_t diedX = -1, diedY = -1;  // a killed target's last cell
};

// What the searches of a portfolio share: the win with the fewest states so far (a
// search that has spent more without winning cannot beat it and stops), the stop of
// Ctrl+C, and each search's progress for the live line.
struct Race {
    std::mutex lock;
    std::atomic<uint64_t> bound{UINT64_MAX};  // states of the best win so far
    // Half as long again as the first win took (and a second more): a search slower per
    // state than the winner gets that long to reach the winner's states before it stops.
    std::atomic<double> graceUntil{1e300};
    int winner = -1;
    std::vector<Progress> progress;  // one a search
};

class Search {
public:
    Search(Playout& game, const SolveOptions& options, const Setting& setting, Race* race,
           int index)
        : game_(game), options_(options), setting_(setting), race_(race), index_(index) {
        started_ = Clock::now();
    }

    double Elapsed() const {
        return std::chrono::duration<double>(Clock::now() - started_).count();
    }
    bool TimeUp() const {
        return Elapsed() >= options_.seconds || (options_.stop && options_.stop->load());
    }
    // Out of time, stopped, or beaten: another search has won with fewer states.
    bool OutOfTime() const { return TimeUp() || Beaten(); }
    bool Beaten() const {
        return race_ && (states_ > race_->bound.load(std::memory_order_relaxed) ||
                         Elapsed() > race_->graceUntil.load(std::memory_order_relaxed));
    }
    uint64_t States() const { return states_; }

    // `patience` scales the setting's ticks without a better state before giving up.
    Found Reach(const Snapshot& root, const Target& target, int width, int patience = 1);
    void Report(const Target& t, int depth, bool force = false);

private:
    bool Done(const Target& t, int rootRemaining) const;
    int Score(const Target& t, const std::vector<int>& dist, int rootBombs) const;
    bool Survives(Snapshot& scratch);
    StepResult Idle(int ticks, int* played);

    Playout& game_;
    const SolveOptions& options_;
    Setting setting_;
    Race* race_;
    int index_;
    Clock::time_point started_;
    Clock::time_point lastReport_{};
    uint64_t states_ = 0;
    SeenSet visited_;
    std::vector<uint16_t> perCell_;

    uint16_t PlayerCell() const {
        return static_cast<uint16_t>(CellIndex(game_.World().PlayerX, game_.World().PlayerY));
    }
};

bool Search::Done(const Target& t, int rootRemaining) const {
    if (t.anyProgress) return game_.Remaining() < rootRemaining;
    const WorldState& w = game_.World();
    if (t.kind == Target::Kind::Reach || t.kind == Target::Kind::Wait)
        return w.PlayerX == t.x && w.PlayerY == t.y;
    if (t.kind == Target::Kind::Crate) return w.CellAt(t.x, t.y) != BombCrate;
    return !TableOf(w, t.kind)->Used(t.slot);
}

int Search::Score(const Target& t, const std::vector<int>& dist, int rootBombs) const {
    const WorldState& w = game_.World();
    int d = dist[CellIndex(w.PlayerX, w.PlayerY)];
    if (d >= Unreachable) d = 10000;
    int score = d * 4;
    const ObjectTable* table = TableOf(w, t.kind);
    if (table && table->Used(t.slot) && t.kind != Target::Kind::Diamond) {
        // An enemy walks: stay near where it is now, too.
        const Slot& s = table->Slots[t.slot];
        score += (std::abs(s.X - w.PlayerX) + std::abs(s.Y - w.PlayerY)) / CellSize;
    }
    score += (rootBombs - game_.Bombs()) * setting_.bombCost;
    return score;
}

bool Search::Survives(Snapshot& scratch) {
    game_.Save(scratch);
    bool ok = true;
    for (int i = 0; i < options_.safeTicks && ok; ++i) {
        const StepResult r = game_.Step(Action::Wait);
        ++states_;
        if (r == StepResult::LifeLost) ok = false;
        if (r == StepResult::Won) break;
    }
    game_.Restore(scratch);
    return ok;
}

// Stands still for up to `ticks` ticks, stopping at a lost life or a won level: the
// outcome of the last tick played, and in *played how many were.
StepResult Search::Idle(int ticks, int* played) {
    StepResult r = StepResult::Goes;
    for (*played = 0; *played < ticks;) {
        r = game_.Step(Action::Wait);
        ++states_;
        ++*played;
        if (r != StepResult::Goes) break;
    }
    return r;
}

void Search::Report(const Target& t, int depth, bool force) {
    if (!race_) return;
    const Clock::time_point now = Clock::now();
    if (!force && now - lastReport_ < std::chrono::milliseconds(200)) return;
    lastReport_ = now;
    Progress p;
    p.seconds = Elapsed();
    p.states = states_;
    p.diamondsLeft = std::max(0, game_.DiamondsLeft());
    p.enemiesLeft = std::max(0, game_.YellowLeft()) + std::max(0, game_.OliveLeft());
    p.depth = depth;
    p.goal = t.name;
    p.setting = index_;
    std::lock_guard<std::mutex> hold(race_->lock);
    race_->progress[index_] = p;
}

Found Search::Reach(const Snapshot& root, const Target& target, int width, int patience) {
    struct Kept {
        uint32_t parent;
        Action action;
    };
    struct Candidate {
        int score;
        uint32_t order;
        uint32_t parent;
        Action action;
        uint16_t cell;  // the player's
    };
    Found found;
    game_.Restore(root);
    const int rootRemaining = game_.Remaining();
    const int rootBombs = game_.Bombs();
    std::vector<int> dist;
    DistanceMap(game_.World(), CellIndex(target.x, target.y), dist);

    visited_.clear();
    visited_.insert(game_.Hash());
    std::vector<Snapshot> frontier(1), next;
    frontier[0] = root;
    std::vector<std::vector<Kept>> layers;
    std::vector<Candidate> candidates;
    Snapshot scratch, held;

    // A wait on the cell the player already stands on needs no step: stand still there,
    // unless that costs a life, and then look for a later time to be there.
    if (target.kind == Target::Kind::Wait && Done(target, rootRemaining)) {
        int idled = 0;
        const StepResult r = Idle(target.ticks, &idled);
        if (r == StepResult::Won || (r == StepResult::Goes && Survives(scratch))) {
            found.ok = true;
            found.won = r == StepResult::Won;
            found.wonOnKey = found.won && game_.WonOnKey();
            found.path.assign(idled, Action::Wait);
            found.idled = idled;
            return found;
        }
        game_.Restore(root);
    }

    auto pathTo = [&](size_t depth, uint32_t index, Action last) {
        std::vector<Action> path(depth + 1);
        path[depth] = last;
        for (size_t d = depth; d-- > 0;) {
            const Kept& k = layers[d][index];
            path[d] = k.action;
            index = k.parent;
        }
        return path;
    };
    auto finish = [&](size_t depth, uint32_t parent, Action a) {
        found.ok = true;
        found.path = pathTo(depth, parent, a);
        const ObjectTable* table = TableOf(game_.World(), target.kind);
        // Only an enemy that died gets its comment: on the way to it another diamond or
        // enemy may have been taken first.
        if (table && target.kind != Target::Kind::Diamond && !table->Used(target.slot)) {
            // Where the enemy was just before it died, for the run's comment.
            game_.Save(scratch);
            Snapshot before = frontier[parent];
            game_.Restore(before);
            const ObjectTable* t = TableOf(game_.World(), target.kind);
            if (t->Used(target.slot)) {
                found.diedX = t->Slots[target.slot].X;
                found.diedY = t->Slots[target.slot].Y;
            }
            game_.Restore(scratch);
        }
        return found;
    };

    // A way that spends bombs is kept while the search looks a little further for one
    // that spends fewer: bombs are what the later goals run short of.
    Found thrifty;
    Snapshot thriftyState;
    int thriftyBombs = 0;
    int lastDepth = options_.maxDepth - 1;
    auto best = [&] {
        if (!thrifty.ok) return found;
        game_.Restore(thriftyState);
        return thrifty;
    };

    // A search that has found no better state for a while is going nowhere.
    int bestScore = INT32_MAX, bestDepth = 0;
    for (int depth = 0; depth <= lastDepth; ++depth) {
        if (OutOfTime()) return best();
        if (setting_.stallDepth > 0 && depth - bestDepth > setting_.stallDepth * patience)
            return best();
        candidates.clear();
        uint32_t order = 0;
        for (uint32_t i = 0; i < frontier.size(); ++i) {
            for (int a = 0; a < ActionCount; ++a) {
                const Action action = static_cast<Action>(a);
                game_.Restore(frontier[i]);
                const StepResult r = game_.Step(action);
                ++states_;
                if (r == StepResult::LifeLost) continue;
                if (r == StepResult::Won) {
                    found.won = true;
                    found.wonOnKey = game_.WonOnKey();
                    return finish(depth, i, action);
                }
                if (!visited_.insert(game_.Hash())) continue;
                if (Done(target, rootRemaining)) {
                    // A wait's ticks come first; a life lost in them is not the way.
                    int idled = 0;
                    StepResult idle = StepResult::Goes;
                    if (target.ticks > 0) {
                        game_.Save(held);
                        idle = Idle(target.ticks, &idled);
                    }
                    if (idle == StepResult::Won) {
                        found.won = true;
                        found.wonOnKey = game_.WonOnKey();
                        Found f = finish(depth, i, action);
                        f.path.insert(f.path.end(), idled, Action::Wait);
                        f.idled = idled;
                        return f;
                    }
                    if (idle == StepResult::Goes && Survives(scratch)) {
                        const int spent = rootBombs - game_.Bombs();
                        Found f = finish(depth, i, action);
                        f.path.insert(f.path.end(), idled, Action::Wait);
                        f.idled = idled;
                        if (spent <= 0) return f;
                        found = Found{};
                        if (!thrifty.ok || spent < thriftyBombs) {
                            thrifty = std::move(f);
                            thriftyBombs = spent;
                            game_.Save(thriftyState);
                            lastDepth = std::min(lastDepth, depth + options_.thriftDepth);
                        }
                        continue;
                    }
                    if (target.ticks > 0) game_.Restore(held);
                    candidates.push_back({-1000000, order++, i, action, PlayerCell()});
                    continue;
                }
                candidates.push_back(
                    {Score(target, dist, rootBombs), order++, i, action, PlayerCell()});
            }
            if ((i & 15) == 0) {
                Report(target, depth);
                if (OutOfTime()) return best();
            }
        }
        if (candidates.empty()) return best();
        auto better = [](const Candidate& a, const Candidate& b) {
            return a.score != b.score ? a.score < b.score : a.order < b.order;
        };
        std::sort(candidates.begin(), candidates.end(), better);
        if (candidates[0].score < bestScore) {
            bestScore = candidates[0].score;
            bestDepth = depth;
        }
        // The best states, but only so many with the player on one cell: states that
        // differ only in where the enemies are would otherwise crowd out every other way.
        size_t keep = 0;
        perCell_.assign(GridCells, 0);
        const int cap = std::max(1, width / options_.cellShare);
        for (size_t k = 0; k < candidates.size() && keep < size_t(width); ++k) {
            if (perCell_[candidates[k].cell]++ >= cap) continue;
            candidates[keep++] = candidates[k];
        }
        // Kept in the order they were found, so that ties stay in action order.
        std::sort(candidates.begin(), candidates.begin() + keep,
                  [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
        next.resize(keep);
        std::vector<Kept> layer(keep);
        for (size_t k = 0; k < keep; ++k) {
            const Candidate& c = candidates[k];
            game_.Restore(frontier[c.parent]);
            (void)game_.Step(c.action);
            game_.Save(next[k]);
            layer[k] = {c.parent, c.action};
        }
        layers.push_back(std::move(layer));
        std::swap(frontier, next);
    }
    return best();
}

bool HasStart(const MapSource& source) {
    if (source.builtIn > 0) return true;
    MapPicture map;
    if (ReadMapBitmap(source.bitmap.data(), source.bitmap.size(), source.bitmap.size(), map) !=
        BmpStatus::Ok)
        return true;  // the game's own refusal follows
    return StartOfMap(map).x >= 0;
}

// Every diamond and enemy left, in the setting's order (nearest first by the distance
// map from the player, unless the order puts a kind or the top rows first, or shuffles
// the distances a little). With one bomb or none left, the bomb crates come first: the
// last bomb may be the one that opens the way to them.
std::vector<Target> AutomaticTargets(const WorldState& w, int bombs, const Setting& setting,
                                     uint64_t stateHash) {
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
            ranked.push_back({d, order++, t});
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.d != b.d ? a.d < b.d : a.order < b.order;
    });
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
        std::stable_sort(crates.begin(), crates.end(),
                         [](const Ranked& a, const Ranked& b) { return a.d < b.d; });
        ranked.insert(ranked.begin(), crates.begin(), crates.end());
    }
    std::vector<Target> targets;
    for (Ranked& r : ranked) targets.push_back(std::move(r.t));
    return targets;
}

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

// "wait at (5,1) for 30 ticks", once the cell is known.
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
             Cell(g.column, g.row) + " when the level starts";
    return false;
}

std::string Left(int diamonds, int enemies) {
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

// One search of the portfolio, from the level's start to a win or to the end of its
// time: the plan's goals in order, then the automatic choice, its orders explored by
// limited discrepancy: first the setting's own order all the way, then every way that
// departs from it once, then twice, and so on.
SolveResult SolveOne(const MapSource& source, const std::vector<Target>& planned,
                     const SolveOptions& options, const Setting& setting, Race* race, int index) {
    SolveResult result;
    result.setting = index;
    result.settingName = setting.Name();
    Playout game;
    std::string message;
    if (!game.Start(source, &message)) {
        result.status = SolveResult::Status::Refused;
        result.message = message;
        return result;
    }
    result.status = SolveResult::Status::NotFound;

    Search search(game, options, setting, race, index);
    // A run to go on from: it is played first and becomes the start of this one.
    for (size_t i = 0; i < options.prefix.size(); ++i) {
        const StepResult r = game.Step(options.prefix[i]);
        result.actions.push_back(options.prefix[i]);
        if (r == StepResult::Won) {
            result.status = SolveResult::Status::Won;
            result.wonOnKey = game.WonOnKey();
            return result;
        }
        if (r == StepResult::LifeLost) {
            result.message = "the run given to go on from loses a life";
            result.diamondsLeft = result.enemiesLeft = 1;
            return result;
        }
    }
    Snapshot state;
    game.Save(state);
    // The comments a reached goal adds to the run, from the states before and after it.
    auto notes = [&](const Target& t, const Found& f, const Snapshot& before,
                     const Snapshot& after) {
        std::vector<std::string> lines{"# " + t.name};
        game.Restore(before);
        const int diamonds = game.DiamondsLeft(), yellow = game.YellowLeft(),
                  olive = game.OliveLeft();
        game.Restore(after);
        const ObjectTable* table = TableOf(game.World(), t.kind);
        const bool enemy = t.kind == Target::Kind::Yellow || t.kind == Target::Kind::Olive;
        std::string note;
        if (table && table->Used(t.slot)) {
            // Something else was taken on the way: say what.
            note = game.DiamondsLeft() < diamonds ? "a diamond went first"
                   : game.YellowLeft() < yellow   ? "a yellow went first"
                   : game.OliveLeft() < olive     ? "an olive went first"
                                                  : "";
        } else if (enemy && f.diedX >= 0) {
            const CellKind k = game.World().CellAt(f.diedX, f.diedY);
            note = NameOf(t.kind, f.diedX, f.diedY) +
                   (k == Stone || k == Diamond ? " crushed" : " blasted");
        } else if (enemy) {
            note = t.name + " killed";
        }
        if (!f.won && !note.empty()) lines.push_back("# " + note);
        return lines;
    };
    auto append = [&](const std::vector<std::string>& lines, const Found& f) {
        for (const std::string& l : lines) result.comments.push_back({result.actions.size(), l});
        if (f.idled > 0)
            result.comments.push_back({result.actions.size() + f.path.size() - f.idled,
                                       "# standing still for " + std::to_string(f.idled) +
                                           (f.idled == 1 ? " tick" : " ticks")});
        result.actions.insert(result.actions.end(), f.path.begin(), f.path.end());
    };
    auto fill = [&](bool won, const std::string& why) {
        result.status = won ? SolveResult::Status::Won : SolveResult::Status::NotFound;
        result.states = search.States();
        result.seconds = search.Elapsed();
        game.Restore(state);
        result.diamondsLeft = std::max(0, game.DiamondsLeft());
        result.enemiesLeft = std::max(0, game.YellowLeft()) + std::max(0, game.OliveLeft());
        if (won) result.diamondsLeft = result.enemiesLeft = 0;
        result.message = why;
        return result;
    };
    auto notFound = [&](const std::string& what) {
        game.Restore(state);
        const int enemies = std::max(0, game.YellowLeft()) + std::max(0, game.OliveLeft());
        const std::string best =
            "; best reached: " + Left(std::max(0, game.DiamondsLeft()), enemies);
        if (options.stop && options.stop->load())
            return fill(false, "stopped after " + std::to_string(int(search.Elapsed() + 0.5)) +
                                   " s" + best);
        if (search.TimeUp())
            return fill(false, "no winning run found in " + std::to_string(int(options.seconds)) +
                                   " s" + best);
        return fill(false, what + best);
    };

    for (Target t : planned) {
        game.Restore(state);
        const ObjectTable* table = TableOf(game.World(), t.kind);
        if (table && !table->Used(t.slot)) continue;  // taken on the way to an earlier goal
        if (t.here) {
            // The cell the last goal left the player on.
            t.x = game.World().PlayerX;
            t.y = game.World().PlayerY;
            t.here = false;
            t.name = WaitName(t);
        }
        Found f = search.Reach(state, t, setting.beamWidth);
        // A goal the author asked for is worth a wider look before giving up.
        if (!f.ok && !search.OutOfTime()) f = search.Reach(state, t, setting.beamWidth * 4, 3);
        if (!f.ok)
            return notFound("no way found to the " + t.name + " (plan line " +
                            std::to_string(t.line) + ")");
        Snapshot reached;
        game.Save(reached);
        append(notes(t, f, state, reached), f);
        state = reached;
        if (f.won) {
            result.wonOnKey = f.wonOnKey;
            return fill(true, "");
        }
    }

    // Reached goals are kept, so that a later pass over the same states costs nothing;
    // failed ones are remembered by what they would have faced.
    struct Reached {
        Found found;
        Snapshot after;
        std::vector<std::string> notes;
    };
    std::unordered_map<uint64_t, std::shared_ptr<Reached>> reachedBefore;
    std::unordered_set<uint64_t> failed;
    std::unordered_set<uint64_t> lost;  // states plainly lost

    Snapshot bestState = state;
    std::vector<Action> bestActions = result.actions;
    auto bestComments = result.comments;
    game.Restore(state);
    int bestLeft = game.Remaining();
    bool won = false;
    bool exhausted = true;  // every way within the discrepancies was tried

    // Tries the goals from `at` with `budget` departures from the setting's order left.
    std::function<bool(const Snapshot&, int)> dive = [&](const Snapshot& at, int budget) {
        if (search.OutOfTime()) return false;
        game.Restore(at);
        const uint64_t here = game.Hash();
        if (lost.count(here)) return false;
        if (PlainlyLost(game.World(), game.Bombs())) {
            lost.insert(here);
            return false;
        }
        std::vector<Target> targets =
            AutomaticTargets(game.World(), game.Bombs(), setting, setting.seed ? here : 0);
        if (targets.size() > size_t(options.candidates)) {
            targets.resize(options.candidates);
            exhausted = false;
        }
        const uint64_t situation = Situation(game.World(), game.Bombs());
        const size_t actions = result.actions.size(), comments = result.comments.size();
        int departures = 0;  // goals that could be reached but were passed over
        for (const Target& t : targets) {
            if (departures > budget) {
                exhausted = false;
                break;
            }
            const uint64_t key = TargetKey(t);
            if (failed.count(key ^ situation)) continue;
            std::shared_ptr<Reached> r;
            const uint64_t memo = (here * 0x9E3779B97F4A7C15ull) ^ key;
            auto known = reachedBefore.find(memo);
            if (known != reachedBefore.end()) {
                r = known->second;
            } else {
                Found f = search.Reach(at, t, setting.beamWidth);
                // The last few are worth a wider and more patient look: there is no
                // other order left to try them in.
                if (!f.ok && !search.OutOfTime() && game.Remaining() <= 3) {
                    game.Restore(at);
                    if (game.Remaining() <= 3) f = search.Reach(at, t, setting.beamWidth * 4, 3);
                }
                if (search.OutOfTime()) return false;
                if (!f.ok) {
                    failed.insert(key ^ situation);
                    continue;
                }
                r = std::make_shared<Reached>();
                game.Save(r->after);
                r->notes = notes(t, f, at, r->after);
                r->found = std::move(f);
                reachedBefore.emplace(memo, r);
            }
            append(r->notes, r->found);
            if (r->found.won) {
                result.wonOnKey = r->found.wonOnKey;
                state = r->after;
                won = true;
                return true;
            }
            game.Restore(r->after);
            if (game.Remaining() < bestLeft) {
                bestLeft = game.Remaining();
                bestState = r->after;
                bestActions = result.actions;
                bestComments = result.comments;
            }
            if (dive(r->after, budget - departures)) return true;
            if (search.OutOfTime()) return false;
            result.actions.resize(actions);
            result.comments.resize(comments);
            ++departures;
        }
        return false;
    };
    const Snapshot root = state;
    const size_t rootActions = result.actions.size(), rootComments = result.comments.size();
    for (int budget = 0; !search.OutOfTime(); ++budget) {
        exhausted = true;
        result.actions.resize(rootActions);
        result.comments.resize(rootComments);
        if (dive(root, budget)) break;
        if (exhausted) break;
    }
    if (won) return fill(true, "");
    result.actions = bestActions;
    result.comments = bestComments;
    state = bestState;
    return notFound("no sub-goal could be reached");
}

}  // namespace

std::string Setting::Name() const {
    std::string n = "width " + std::to_string(beamWidth) + ", " + OrderName(order);
    if (order == TargetOrder::Shuffled) n += " (seed " + std::to_string(seed) + ")";
    if (bombCost != 6) n += ", bomb cost " + std::to_string(bombCost);
    if (stallDepth != 120) n += ", patience " + std::to_string(stallDepth);
    return n;
}

Setting PortfolioSetting(int index, int baseWidth) {
    // Widths as multiples of the base: a narrow search is quick where the way is plain, a
    // wide one keeps the ways that wait for a guard.
    struct Row {
        int widthPercent;
        TargetOrder order;
        int bombCost;
        int stall;
    };
    static const Row rows[] = {
        {100, TargetOrder::Nearest, 6, 120},       {25, TargetOrder::Nearest, 6, 80},
        {400, TargetOrder::Nearest, 6, 200},       {100, TargetOrder::EnemiesFirst, 6, 120},
        {50, TargetOrder::TopFirst, 6, 120},       {200, TargetOrder::Nearest, 20, 160},
        {100, TargetOrder::DiamondsFirst, 6, 120}, {50, TargetOrder::Shuffled, 6, 100},
        {200, TargetOrder::EnemiesFirst, 12, 200}, {25, TargetOrder::TopFirst, 6, 80},
        {100, TargetOrder::Shuffled, 3, 120},      {800, TargetOrder::Nearest, 6, 300},
        {50, TargetOrder::EnemiesFirst, 6, 100},   {200, TargetOrder::TopFirst, 12, 160},
        {25, TargetOrder::Shuffled, 6, 60},        {400, TargetOrder::DiamondsFirst, 6, 200},
    };
    constexpr int count = sizeof rows / sizeof rows[0];
    const Row& r = rows[index % count];
    Setting s;
    s.beamWidth = std::max(10, baseWidth * r.widthPercent / 100);
    s.order = r.order;
    s.bombCost = r.bombCost;
    s.stallDepth = r.stall;
    if (index >= count) {
        s.order = TargetOrder::Shuffled;
        s.seed = static_cast<uint32_t>(index);
    } else if (r.order == TargetOrder::Shuffled) {
        s.seed = static_cast<uint32_t>(index + 1);
    }
    return s;
}

SolveResult Solve(const MapSource& source, const std::vector<Goal>& plan,
                  const SolveOptions& options) {
    SolveResult result;
    result.status = SolveResult::Status::Refused;
    Playout game;
    std::string message;
    if (!game.Start(source, &message)) {
        result.message = message;
        return result;
    }
    if (!HasStart(source)) {
        result.message = "the map has no start: no lime cell for the player";
        return result;
    }
    if (game.Remaining() == 0) {
        result.message = "the map has nothing to win: no diamond and no enemy";
        return result;
    }
    std::vector<Target> planned;
    for (const Goal& g : plan) {
        Target t;
        if (!Resolve(game.World(), g, &t, &result.message)) return result;
        planned.push_back(t);
    }

    std::vector<int> indices;
    if (options.onlySetting >= 0) {
        indices.push_back(options.onlySetting);
    } else {
        for (int i = 0; i < std::max(1, options.jobs); ++i) indices.push_back(i);
    }
    std::vector<Setting> settings;
    for (int i : indices) {
        Setting s = PortfolioSetting(i, options.beamWidth);
        if (options.widthGiven) s.beamWidth = options.beamWidth;
        settings.push_back(s);
    }

    Race race;
    race.progress.resize(*std::max_element(indices.begin(), indices.end()) + 1);
    std::vector<SolveResult> results(indices.size());
    auto run = [&](size_t k) {
        results[k] = SolveOne(source, planned, options, settings[k], &race, indices[k]);
        if (results[k].status != SolveResult::Status::Won) return;
        // The win with the fewest states counts, the lower index on a tie: the same
        // for every timing.
        std::lock_guard<std::mutex> hold(race.lock);
        const uint64_t s = results[k].states;
        if (s < race.bound.load() || (s == race.bound.load() && indices[k] < race.winner)) {
            race.bound.store(s);
            race.winner = indices[k];
        }
        if (race.graceUntil.load() > 1e299) race.graceUntil.store(results[k].seconds * 1.5 + 1);
    };
    const auto started = Clock::now();
    std::vector<std::thread> threads;
    std::atomic<size_t> running{indices.size()};
    for (size_t k = 0; k < indices.size(); ++k)
        threads.emplace_back([&, k] {
            run(k);
            running.fetch_sub(1);
        });
    // The live line shows the search that is furthest on, and the states of them all.
    while (running.load() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!options.progress) continue;
        Progress best;
        bool any = false;
        uint64_t states = 0;
        {
            std::lock_guard<std::mutex> hold(race.lock);
            for (int i : indices) {
                const Progress& p = race.progress[i];
                states += p.states;
                if (p.seconds == 0) continue;
                const int left = p.diamondsLeft + p.enemiesLeft;
                if (!any || left < best.diamondsLeft + best.enemiesLeft) best = p;
                any = true;
            }
        }
        if (!any) continue;
        best.states = states;
        best.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        best.jobs = static_cast<int>(indices.size());
        options.progress(best);
    }
    for (std::thread& t : threads) t.join();

    uint64_t total = 0;
    for (const SolveResult& r : results) total += r.states;
    // The win race.winner names; without one, the partial run that got furthest.
    size_t pick = 0;
    bool found = false;
    for (size_t k = 0; k < results.size(); ++k) {
        if (results[k].status == SolveResult::Status::Won && indices[k] == race.winner) {
            pick = k;
            found = true;
        }
    }
    if (!found) {
        for (size_t k = 1; k < results.size(); ++k) {
            const int a = results[k].diamondsLeft + results[k].enemiesLeft;
            const int b = results[pick].diamondsLeft + results[pick].enemiesLeft;
            if (a < b) pick = k;
        }
    }
    result = std::move(results[pick]);
    result.states = total;
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return result;
}

}  // namespace delvaro::solve
