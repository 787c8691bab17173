// The solver's sub-goals and what it reads from the map to choose them: distances,
// the diamonds and enemies left in a setting's order, states plainly lost, and the
// keys a failed sub-goal is remembered by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/solve/playout.h"
#include "tools/solve/solver.h"

namespace delvaro::solve {

// Farther than any cell the player can get to.
constexpr int Unreachable = 1 << 24;

// A sub-goal being searched for.
struct Target {
    enum class Kind : uint8_t { Diamond, Yellow, Olive, Reach, Crate, Wait, Open } kind;
    int slot = -1;             // in its table, for the first three
    int x = 0, y = 0;          // where it is when the search starts; Open: the soft wall
    int ticks = 0;             // Wait: the ticks to stand still once there
    bool here = false;         // Wait: where the player stands when its turn comes
    bool anyProgress = false;  // any diamond or enemy taken counts
    int line = 0;              // in the plan
    std::string name;
};

// The table of a diamond or an enemy target; none for the others.
const ObjectTable* TableOf(const WorldState& w, Target::Kind kind);
// "diamond at (18,6)", "reach (3,4)", as the run's comments name a target.
std::string NameOf(Target::Kind kind, int x, int y);
// "wait at (5,1) for 30 ticks", once the cell is known.
std::string WaitName(const Target& t);
// "3 diamonds and 1 enemy left".
std::string LeftText(int diamonds, int enemies);
std::string OrderName(TargetOrder order);

// Distances from one cell to every other over the grid as it is, by a rough cost of
// digging, pushing and blasting through each cell.
void DistanceMap(const WorldState& w, int from, std::vector<int>& dist);

// False for an external map without a start; the game itself refuses the others.
bool HasStart(const MapSource& source);

// Every diamond and enemy left, in the setting's order; with one bomb or none left the
// bomb crates the player can get to come first. A diamond or enemy that lies behind soft
// wall has the wall to open (Target::Kind::Open) before it: the first soft wall on the
// cheapest way there, just before it or, with the setting's walls first, where the wall
// itself ranks. Not when `walls` is false, as after a plan, whose runs stay as they were.
std::vector<Target> AutomaticTargets(const WorldState& w, int bombs, const Setting& setting,
                                     uint64_t stateHash, bool walls = true);

// The cells a bomb may come to rest on and blow up to open the soft wall at (x, y): the
// player's side of the eight around it, over something it lands on, nearest the player
// first, each as a grid index.
std::vector<int> BlastCentres(const WorldState& w, int x, int y);

// True when the level can no longer be won from this state, plainly from the map.
bool PlainlyLost(const WorldState& w, int bombs);

// A plan's goal as a target on the level as it starts; false with *error when the
// level holds no such diamond or enemy.
bool Resolve(const WorldState& w, const Goal& g, Target* t, std::string* error);

// What a failed sub-goal is remembered by: the diamonds and enemies left, the bombs held
// and the player's region; and the target's own key, to combine with it.
uint64_t Situation(const WorldState& w, int bombs);
uint64_t TargetKey(const Target& t);

}  // namespace delvaro::solve
