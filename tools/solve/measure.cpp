// The measures of a level: its start, its committed run replayed, a planless solve, and
// mistakes made along the run with a short search after each.
#include "tools/solve/measure.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

namespace delvaro::solve {

namespace {

// Splits on spaces, tabs and carriage returns, so a file with Windows line ends reads the same.
// Runs of blanks give no empty words, which lets callers look at a word's first character without
// a check. The views point into `line` and live only as long as its text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) w.push_back(line.substr(start, i - start));
    }
    return w;
}

// Whether the rest of the run, from `from`, still wins after `prefix`.
bool RestWins(const MapSource& source, const std::vector<Action>& prefix,
              const std::vector<Action>& run, size_t from) {
    // Each call plays a game of its own, so several threads can ask at once.
    Playout game;
    std::string message;
    if (!game.Start(source, &message)) return false;
    for (Action a : prefix) {
        const StepResult r = game.Step(a);
        // The prefix holds the mistake and may end the level by itself; then its own outcome is
        // the answer and the rest is not played.
        if (r != StepResult::Goes) return r == StepResult::Won;
    }
    for (size_t i = from; i < run.size(); ++i) {
        const StepResult r = game.Step(run[i]);
        if (r != StepResult::Goes) return r == StepResult::Won;
    }
    // Running out of actions with the level still going counts as not won.
    return false;
}

}  // namespace

// A key is held back until the next tick line, because one action stands for a key and its tick
// together. So "key Left" then "tick 3" gives Left, Wait, Wait. *bombs stays -1 without a bombs
// line, the value MapSource takes for a new game's own count. On failure *actions keeps what was
// read before the bad line.
bool ParseRun(std::string_view text, std::vector<Action>* actions, int* bombs, std::string* error) {
    actions->clear();
    *bombs = -1;
    bool pending = false;
    Action key = Action::Wait;
    int lineNumber = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const auto w = Words(line);
        if (w.empty() || w[0][0] == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // The map comes from the caller's MapSource, so the rest of a start line is not looked at.
        if (w[0] == "start") continue;
        if (w[0] == "bombs" && w.size() == 2) {
            *bombs = std::atoi(std::string(w[1]).c_str());
            continue;
        }
        if (w[0] == "tick") {
            const int n = w.size() > 1 ? std::atoi(std::string(w[1]).c_str()) : 1;
            // Only the first of the n ticks carries the key. A count of 0 adds nothing and leaves
            // the key pending.
            for (int i = 0; i < n; ++i) {
                actions->push_back(pending ? key : Action::Wait);
                pending = false;
            }
            continue;
        }
        if (w[0] == "key" && w.size() >= 2) {
            // Joined again with single spaces, so the spacing in the file does not matter when
            // compared with KeyLine.
            std::string lineText = "key";
            for (size_t i = 1; i < w.size(); ++i) lineText += " " + std::string(w[i]);
            bool known = false;
            // Starts at 1 because Wait, action 0, has an empty key line.
            for (int a = 1; a < ActionCount; ++a) {
                if (KeyLine(static_cast<Action>(a)) == lineText) {
                    if (pending) actions->push_back(key);  // two keys in one tick: not ours
                    key = static_cast<Action>(a);
                    pending = known = true;
                }
            }
            if (known) continue;
        }
        *error = where + "not a line of a solver's run: " + std::string(line);
        return false;
    }
    if (pending) actions->push_back(key);  // the key that won before its tick
    return true;
}

// One playout serves both the start figures and the replay, so everything about the start must be
// read before the first Step. When the game refuses the map, the result keeps its defaults.
Measures Measure(const MapSource& source, const std::vector<Action>& run,
                 const MeasureOptions& options) {
    Measures m;
    Playout game;
    std::string message;
    if (!game.Start(source, &message)) return m;
    // A reference to the live world, not a copy: after each Step it shows the new positions.
    const WorldState& w = game.World();
    // Enemies beside an open cell are moving from the first ticks on.
    for (const ObjectTable* t : {&w.YellowEnemyTable, &w.OliveEnemyTable}) {
        for (int i = 0; i < t->High; ++i) {
            if (!t->Used(i)) continue;
            ++m.enemies;
            const int32_t x = t->Slots[i].X, y = t->Slots[i].Y;
            // One open side is enough, and an enemy with several still counts once.
            if (w.CellAt(x - CellSize, y) == Empty || w.CellAt(x + CellSize, y) == Empty ||
                w.CellAt(x, y - CellSize) == Empty || w.CellAt(x, y + CellSize) == Empty)
                ++m.awake;
        }
    }
    // Stones and bombs by their slots: one that ever leaves its cell is used.
    const std::vector<Slot> stones(w.StoneTable.Slots, w.StoneTable.Slots + w.StoneTable.High);
    const std::vector<Slot> bombs(w.BombTable.Slots, w.BombTable.Slots + w.BombTable.High);
    std::vector<uint8_t> stoneUsed(stones.size(), 0), bombUsed(bombs.size(), 0);
    int crates = 0;
    for (int cell = 0; cell < GridCells; ++cell) crates += w.Grid[cell] == BombCrate;
    for (const Slot& s : stones) m.stones += s.X >= 0;
    int lying = 0;
    for (const Slot& s : bombs) lying += s.X >= 0;
    // For example, 2 held, 3 lying and 1 crate make 2 + 3 + 5 = 10.
    m.bombs = game.Bombs() + lying + 5 * crates;
    int thrown = 0;
    for (Action a : run) {
        // Read before the step, so that a drop in the count shows a throw. A rise is not counted.
        const int held = game.Bombs();
        const StepResult r = game.Step(a);
        // Set before the break below, since a win also ends the replay.
        if (r == StepResult::Won) m.runWins = true;
        if (r != StepResult::Goes) break;
        if (game.Bombs() < held) thrown += held - game.Bombs();
        for (size_t i = 0; i < stones.size(); ++i) {
            const Slot& now = w.StoneTable.Slots[i];
            // The mark is never taken back, so a stone that returns to its first cell still counts
            // as used. Slots free at the start are left out, even if something fills them later.
            if (stones[i].X >= 0 && (now.X != stones[i].X || now.Y != stones[i].Y))
                stoneUsed[i] = 1;
        }
        for (size_t i = 0; i < bombs.size(); ++i) {
            const Slot& now = w.BombTable.Slots[i];
            if (bombs[i].X >= 0 && (now.X != bombs[i].X || now.Y != bombs[i].Y)) bombUsed[i] = 1;
        }
    }
    int stonesUsed = 0, bombsUsed = thrown;
    for (size_t i = 0; i < stones.size(); ++i) stonesUsed += stoneUsed[i];
    for (size_t i = 0; i < bombs.size(); ++i) bombsUsed += bombUsed[i];
    m.stonesSpare = m.stones - stonesUsed;
    // Throws and moved bombs are counted separately, and their sum may pass the total; the figure
    // stops at zero.
    m.bombsSpare = std::max(0, m.bombs - bombsUsed);

    // The effort of a solve that knows nothing of the run.
    {
        SolveOptions o;
        o.seconds = options.solveSeconds;
        o.jobs = options.jobs;
        const SolveResult r = Solve(source, {}, o);
        m.solved = r.status == SolveResult::Status::Won;
        m.solveSeconds = r.seconds;
        m.solveStates = r.states;
        m.solveLeft = r.diamondsLeft + r.enemiesLeft;
    }

    // Mistakes at points spread along the run: a few random steps, or the next planned
    // move left out. Then: does the rest of the run still win, or else a short search?
    if (run.empty()) return m;
    m.points = options.points;
    // Bytes rather than vector<bool>, whose packed bits neighbouring threads could not write
    // independently.
    std::vector<uint8_t> forgiven(options.points, 0);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int k = next.fetch_add(1); k < options.points; k = next.fetch_add(1)) {
            // The middle of the k-th of `points` equal parts. With 100 actions and 20 points, k =
            // 0 gives 2, k = 1 gives 7 and k = 19 gives 97, always inside the run.
            const size_t at = run.size() * (2 * k + 1) / (2 * options.points);
            std::vector<Action> prefix(run.begin(), run.begin() + at);
            size_t from = at;
            if (k % 2 == 0) {
                // Seeded by the point alone, so measuring again makes the same mistakes whichever
                // thread takes it.
                std::mt19937 random(static_cast<uint32_t>(k + 1));
                // Values 1 to 4 are the plain walks, Left to Down. No planned action is dropped
                // for them, so the rest of the run comes three ticks late.
                for (int i = 0; i < 3; ++i) prefix.push_back(static_cast<Action>(1 + random() % 4));
            } else {
                // The next planned move is not made: the player stands for that tick.
                while (from < run.size() && run[from] == Action::Wait)
                    prefix.push_back(run[from++]);
                if (from < run.size()) {
                    // A Wait replaces the move, so later actions keep their ticks. With Wait,
                    // Wait, Left at `from`, the prefix gains three Waits and `from` moves on by 3.
                    prefix.push_back(Action::Wait);
                    ++from;
                }
            }
            // A replay is far cheaper than a search, so it is tried first.
            if (RestWins(source, prefix, run, from)) {
                forgiven[k] = 1;
                continue;
            }
            SolveOptions o;
            o.seconds = options.shortSeconds;
            // The points already share out the jobs, so each search keeps to one thread.
            o.jobs = 1;
            o.prefix = prefix;
            forgiven[k] = Solve(source, {}, o).status == SolveResult::Status::Won;
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < std::max(1, options.jobs); ++j) threads.emplace_back(work);
    // The threads use this function's locals by reference, so all must end before the sum and the
    // return.
    for (std::thread& t : threads) t.join();
    for (uint8_t f : forgiven) m.forgiven += f;
    return m;
}

std::string MeasureLine(const std::string& level, const Measures& m) {
    char line[400];
    char solve[120];
    if (m.solved)
        std::snprintf(solve, sizeof solve, "won in %.1f s, %.1fM states", m.solveSeconds,
                      m.solveStates / 1e6);
    else
        std::snprintf(solve, sizeof solve, "not won in %.0f s (%d left), %.1fM states",
                      m.solveSeconds, m.solveLeft, m.solveStates / 1e6);
    // The percentage is cut to a whole number, 2 of 3 giving 66, and is 0 when no points were
    // tried.
    std::snprintf(line, sizeof line,
                  "%s: awake %d of %d enemies; stones spare %d of %d; bombs spare %d of %d; "
                  "planless solve %s; forgiveness %d of %d (%d%%)%s",
                  level.c_str(), m.awake, m.enemies, m.stonesSpare, m.stones, m.bombsSpare, m.bombs,
                  solve, m.forgiven, m.points, m.points ? 100 * m.forgiven / m.points : 0,
                  m.runWins ? "" : "; the run does not win");
    return line;
}

}  // namespace delvaro::solve
