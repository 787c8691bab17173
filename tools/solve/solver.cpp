// The solver: sub-goals chosen from a plan or by distance, each reached by a beam search
// over the thirteen actions from snapshots of the real game, pruning every lost life.
#include "tools/solve/solver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <queue>
#include <unordered_set>

#include "tools/solve/seen_set.h"

#include "world/bmp_reader.h"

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
    enum class Kind : uint8_t { Diamond, Yellow, Olive, Reach, Crate } kind;
    int slot = -1;             // in its table, for the first three
    int x = 0, y = 0;          // where it is when the search starts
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
        default: return "reach " + Cell(x / CellSize, y / CellSize);
    }
}

struct Found {
    bool ok = false;
    bool won = false;
    bool wonOnKey = false;
    std::vector<Action> path;
    int32_t diedX = -1, diedY = -1;  // a killed target's last cell
};

class Search {
public:
    Search(Playout& game, const SolveOptions& options) : game_(game), options_(options) {
        started_ = Clock::now();
    }

    double Elapsed() const {
        return std::chrono::duration<double>(Clock::now() - started_).count();
    }
    bool OutOfTime() const {
        return Elapsed() >= options_.seconds || (options_.stop && options_.stop->load());
    }
    uint64_t States() const { return states_; }

    Found Reach(const Snapshot& root, const Target& target, int width);

private:
    bool Done(const Target& t, int rootRemaining) const;
    int Score(const Target& t, const std::vector<int>& dist, int rootBombs) const;
    bool Survives(Snapshot& scratch);
    void Report(const Target& t, int depth, bool force = false);

    Playout& game_;
    const SolveOptions& options_;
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
    if (t.kind == Target::Kind::Reach) return w.PlayerX == t.x && w.PlayerY == t.y;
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
    score += (rootBombs - game_.Bombs()) * 6;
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

void Search::Report(const Target& t, int depth, bool force) {
    if (!options_.progress) return;
    const Clock::time_point now = Clock::now();
    if (!force && now - lastReport_ < std::chrono::milliseconds(250)) return;
    lastReport_ = now;
    Progress p;
    p.seconds = Elapsed();
    p.states = states_;
    p.diamondsLeft = std::max(0, game_.DiamondsLeft());
    p.enemiesLeft = std::max(0, game_.YellowLeft()) + std::max(0, game_.OliveLeft());
    p.depth = depth;
    p.goal = t.name;
    options_.progress(p);
}

Found Search::Reach(const Snapshot& root, const Target& target, int width) {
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
    Snapshot scratch;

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

    for (int depth = 0; depth <= lastDepth; ++depth) {
        if (OutOfTime()) return best();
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
                    if (Survives(scratch)) {
                        const int spent = rootBombs - game_.Bombs();
                        Found f = finish(depth, i, action);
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
    for (int y = 0; y < GridRows; ++y)
        for (int x = 0; x < GridColumns; ++x)
            if (map.At(x, y) == ClLime) return true;
    return false;
}

// Every diamond and enemy left, nearest first (by the distance map from the player).
// With one bomb or none left, the bomb crates come first: the last bomb may be the one
// that opens the way to them.
std::vector<Target> AutomaticTargets(const WorldState& w, int bombs) {
    std::vector<int> dist;
    DistanceMap(w, CellIndex(w.PlayerX, w.PlayerY), dist);
    struct Ranked {
        int d;
        int order;
        Target t;
    };
    std::vector<Ranked> ranked;
    const Target::Kind kinds[] = {Target::Kind::Diamond, Target::Kind::Yellow, Target::Kind::Olive};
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
            ranked.push_back({dist[CellIndex(t.x, t.y)], order++, t});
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

}  // namespace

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
    result.status = SolveResult::Status::NotFound;

    Search search(game, options);
    Snapshot state;
    game.Save(state);
    auto commit = [&](const Target& t, const Found& f) {
        result.comments.push_back({result.actions.size(), "# " + t.name});
        result.actions.insert(result.actions.end(), f.path.begin(), f.path.end());
        Snapshot reached;
        game.Save(reached);
        game.Restore(state);
        const int diamonds = game.DiamondsLeft(), yellow = game.YellowLeft(),
                  olive = game.OliveLeft();
        game.Restore(reached);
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
        if (!f.won && !note.empty())
            result.comments.push_back({result.actions.size(), "# " + note});
        state = reached;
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
            return fill(false,
                        "stopped after " + std::to_string(int(search.Elapsed())) + " s" + best);
        if (search.OutOfTime())
            return fill(false, "no winning run found in " + std::to_string(int(options.seconds)) +
                                   " s" + best);
        return fill(false, what + best);
    };

    for (const Target& t : planned) {
        game.Restore(state);
        if (t.kind != Target::Kind::Reach && !TableOf(game.World(), t.kind)->Used(t.slot))
            continue;  // taken on the way to an earlier goal
        Found f = search.Reach(state, t, options.beamWidth);
        // A goal the author asked for is worth a wider look before giving up.
        if (!f.ok && !search.OutOfTime()) f = search.Reach(state, t, options.beamWidth * 4);
        if (!f.ok)
            return notFound("no way found to the " + t.name + " (plan line " +
                            std::to_string(t.line) + ")");
        commit(t, f);
        if (f.won) {
            result.wonOnKey = f.wonOnKey;
            return fill(true, "");
        }
    }

    // From here every sub-goal is chosen: the nearest that can be reached. When none of
    // the candidates from a state can be, the search goes back to the state before and
    // tries that one's next candidate.
    struct Choice {
        Snapshot state;
        std::vector<Target> targets;
        size_t next = 0;
        size_t actions = 0, comments = 0;  // the run's length on arriving here
    };
    std::vector<Choice> stack;
    auto arrive = [&] {
        Choice c;
        c.state = state;
        game.Restore(state);
        c.targets = AutomaticTargets(game.World(), game.Bombs());
        if (c.targets.size() > size_t(options.candidates)) c.targets.resize(options.candidates);
        c.actions = result.actions.size();
        c.comments = result.comments.size();
        stack.push_back(std::move(c));
    };
    // The run that got furthest, kept for the report and the partial script.
    Snapshot bestState = state;
    std::vector<Action> bestActions = result.actions;
    auto bestComments = result.comments;
    game.Restore(state);
    int bestLeft = game.Remaining();
    auto giveUp = [&](const std::string& why) {
        result.actions = bestActions;
        result.comments = bestComments;
        state = bestState;
        return notFound(why);
    };

    arrive();
    while (!stack.empty()) {
        Choice& c = stack.back();
        if (c.next >= c.targets.size()) {
            stack.pop_back();
            continue;
        }
        const Target t = c.targets[c.next++];
        result.actions.resize(c.actions);
        result.comments.resize(c.comments);
        state = c.state;
        Found f = search.Reach(state, t, options.beamWidth);
        if (search.OutOfTime()) return giveUp("");
        if (!f.ok) continue;
        commit(t, f);
        if (f.won) {
            result.wonOnKey = f.wonOnKey;
            return fill(true, "");
        }
        game.Restore(state);
        if (game.Remaining() < bestLeft) {
            bestLeft = game.Remaining();
            bestState = state;
            bestActions = result.actions;
            bestComments = result.comments;
        }
        arrive();
    }
    return giveUp("no sub-goal could be reached");
}

}  // namespace delvaro::solve
