// The figures a level author reads off a level and its winning run: who is awake, what
// is spare, how hard the solver works, and how forgiving the level is of a mistake.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/solve/solver.h"

namespace delvaro::solve {

// A delvaro-sim run read back into one action a tick. False (with *error) for a line
// that is not a start, bombs, key, tick or comment.
bool ParseRun(std::string_view text, std::vector<Action>* actions, int* bombs, std::string* error);

struct Measures {
    int enemies = 0, awake = 0;       // enemies at the start; those beside an open cell
    int stones = 0, stonesSpare = 0;  // stones on the map; those the run never moves
    int bombs = 0, bombsSpare = 0;    // bombs held, lying and in crates; not used by the run
    bool runWins = false;             // the committed run wins
    bool solved = false;              // the planless solve won
    double solveSeconds = 0;
    uint64_t solveStates = 0;
    int solveLeft = 0;             // diamonds and enemies left when it did not win
    int points = 0, forgiven = 0;  // mistakes made; after how many it could still be won
};

struct MeasureOptions {
    double solveSeconds = 60;  // the planless solve
    double shortSeconds = 8;   // each search after a mistake
    int jobs = 1;
    int points = 20;
};

Measures Measure(const MapSource& source, const std::vector<Action>& run,
                 const MeasureOptions& options);

// The one line delvaro-solve --measure prints.
std::string MeasureLine(const std::string& level, const Measures& m);

}  // namespace delvaro::solve
