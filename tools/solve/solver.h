// The level solver: plans of sub-goals, and a beam search over the player's actions on the
// real rules that reaches one sub-goal after another until the level is won.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/solve/playout.h"

namespace delvaro::solve {

// One line of a plan: collect the diamond, kill the enemy (both named by the cell they
// hold when the level starts), bring the player to a cell, or let ticks pass with the
// player standing still (on a cell named, or where the last goal left them).
struct Goal {
    enum class Kind : uint8_t { Diamond, Kill, Reach, Wait };
    Kind kind = Kind::Reach;
    int column = 0, row = 0;
    int ticks = 0;      // Wait: the ticks the player stands still
    bool here = false;  // Wait: on the cell where the player stands, no column and row
    int line = 0;       // in the plan file
};

// The longest wait a plan may ask for, in ticks: five minutes of the game's clock.
constexpr int MaxWaitTicks = 2000;

// Reads a plan: one goal a line ("diamond C R", "kill C R", "reach C R", "wait N" or
// "wait C R N"), blank lines and '#' comments allowed. On a bad line returns false with
// *error "line N: ...".
bool ParsePlan(std::string_view text, std::vector<Goal>* goals, std::string* error);

// What the solver is doing, for the progress line.
struct Progress {
    double seconds = 0;
    uint64_t states = 0;
    int diamondsLeft = 0;
    int enemiesLeft = 0;
    int depth = 0;
    std::string goal;
    int setting = 0;  // the search that is furthest on
    int jobs = 1;
};

// The order in which the automatic choice ranks the diamonds and enemies left.
enum class TargetOrder : uint8_t { Nearest, EnemiesFirst, DiamondsFirst, TopFirst, Shuffled };

// One way of setting the search; a portfolio runs several side by side.
struct Setting {
    int beamWidth = 600;  // states kept at each tick of one sub-goal's search
    TargetOrder order = TargetOrder::Nearest;
    int bombCost = 6;         // what one bomb spent weighs against one cell of distance
    int stallDepth = 120;     // ticks without a better state before a sub-goal gives up
    uint32_t seed = 0;        // the shuffle of TargetOrder::Shuffled
    bool wallsFirst = false;  // a soft wall in the way ranks by its own distance
    // A throw that takes a group of enemies goes before the search for one of them
    // (without a plan); the others try it when the search spends a bomb on fewer.
    bool throwsFirst = false;
    std::string Name() const;  // as the run's header gives it
};

// The portfolio's settings in the order they are handed to the jobs: with N jobs the
// first N run. Settings past the list's end vary the seed of the shuffled order.
Setting PortfolioSetting(int index, int baseWidth);

struct SolveOptions {
    double seconds = 600;        // the whole search gives up after this long
    int beamWidth = 600;         // states kept at each depth of one sub-goal's search
    int maxDepth = 400;          // ticks one sub-goal may take
    int thriftDepth = 40;        // ticks more a sub-goal searches for a way that spends fewer bombs
    int cellShare = 20;          // no player cell holds more than 1/cellShare of the beam
    int candidates = 6;          // automatic sub-goals tried from one state before giving up
    int safeTicks = 8;           // idle ticks a reached sub-goal must survive
    int jobs = 1;                // threads in all
    int searches = 0;            // searches side by side, settings 0 to searches-1 (0: jobs)
    int onlySetting = -1;        // run this one setting alone (its index), or -1 for the portfolio
    bool widthGiven = false;     // beamWidth was chosen: every setting keeps that width
    bool wallsInTheWay = true;   // soft walls in the way are sub-goals (not with a plan)
    std::vector<Action> prefix;  // played from the level's start before the search begins
    const std::atomic<bool>* stop = nullptr;        // set by Ctrl+C
    std::function<void(const Progress&)> progress;  // called a few times a second
};

struct SolveResult {
    enum class Status : uint8_t { Won, NotFound, Refused };
    Status status = Status::NotFound;
    std::string message;  // Refused: the game's message or what is missing; NotFound: why
    // The run: the actions from the start, and comment lines to go before the action of
    // the given index.
    std::vector<Action> actions;
    std::vector<std::pair<size_t, std::string>> comments;
    bool wonOnKey = false;                  // the last action's key won the level before its tick
    int diamondsLeft = 0, enemiesLeft = 0;  // at the end of the run
    uint64_t states = 0;                    // over every search of the portfolio
    double seconds = 0;
    int setting = -1;  // the index of the setting whose run this is
    std::string settingName;
};

// Looks for a winning run of the level. With a plan its goals are reached in order, then
// the automatic choice goes on; without one every sub-goal is chosen automatically.
SolveResult Solve(const MapSource& source, const std::vector<Goal>& plan,
                  const SolveOptions& options);

// The delvaro-sim script of a run. `header` lines come first, then the start command.
std::string ScriptOf(const SolveResult& result, const std::vector<std::string>& header,
                     std::string_view startLine);

}  // namespace delvaro::solve
