// Playout: one level of the real game played headless, one action a tick, with
// snapshots of the whole game state to go back to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "ui/form.h"

namespace delvaro::solve {

// What a player can do between two ticks: wait, walk (or push) one of four ways, eat
// the neighbour (Shift) or throw a bomb (Ctrl).
enum class Action : uint8_t {
    Wait,
    Left,
    Right,
    Up,
    Down,
    EatLeft,
    EatRight,
    EatUp,
    EatDown,
    ThrowLeft,
    ThrowRight,
    ThrowUp,
    ThrowDown,
};
constexpr int ActionCount = 13;

// The script line of an action's key ("key Left shift"); empty for Wait.
std::string KeyLine(Action action);
// The direction of an action, 0 to 3 (left, right, up, down), or -1 for Wait.
int ActionDirection(Action action);

// How a step ended.
enum class StepResult : uint8_t { Goes, LifeLost, Won };

// The whole game state that the rules read: the used parts of the object tables, the
// grid, the player, the flags and the head-up counters. Nothing that only draws.
struct Snapshot {
    std::vector<uint8_t> bytes;
};

// The map a playout starts from: a built-in level, or a picture from outside.
struct MapSource {
    int builtIn = 0;              // 1 to 15, or 0 for an external map
    std::vector<uint8_t> bitmap;  // an external map as a bitmap file's bytes
    int bombs = -1;               // the bombs held at the start; -1 a new game's
};

class Playout {
public:
    // How a playout runs. Fast: a lost life ends a step by a flag, the hash is kept up as
    // cells change, a falling pass leaves out what cannot move. Classic: the way it ran
    // before, a box thrown out of the rules and the whole state hashed, kept for the
    // benchmark that compares the two. Both play exactly the same game.
    enum class Path : uint8_t { Fast, Classic };
    explicit Playout(Path path = Path::Fast);
    ~Playout();
    Playout(const Playout&) = delete;
    Playout& operator=(const Playout&) = delete;

    // Starts a new game at the level, exactly as delvaro-sim's "start" does, drawing
    // nothing. False (with *message the game's own) when the game refused the map.
    bool Start(const MapSource& source, std::string* message);

    // One optional key press, then one tick of the clock.
    StepResult Step(Action action);

    void Save(Snapshot& snapshot) const;
    void Restore(const Snapshot& snapshot);
    // A hash of the state, equal for equal states.
    uint64_t Hash() const;
    // The same from every byte of the state, as it was computed before the grid's hash
    // was kept up as it changes; for the tests and the benchmark.
    uint64_t WholeHash() const;

    const WorldState& World() const { return form_->World; }
    int Lives() const { return TForm1::ReadCounter(form_->Label4); }
    int Bombs() const { return TForm1::ReadCounter(form_->Label14); }
    int DiamondsLeft() const { return TForm1::ReadCounter(form_->Label2); }
    int YellowLeft() const { return TForm1::ReadCounter(form_->Label10); }
    int OliveLeft() const { return TForm1::ReadCounter(form_->Label11); }
    // Diamonds and enemies still to be taken.
    int Remaining() const;
    // Ticks run by Step since the playout was made.
    uint64_t Ticks() const { return ticks_; }
    // True when the last step's win came from its key, before its tick.
    bool WonOnKey() const { return wonOnKey_; }

private:
    class StepPlatform;
    std::unique_ptr<StepPlatform> platform_;
    std::unique_ptr<TForm1> form_;
    uint64_t ticks_ = 0;
    bool wonOnKey_ = false;
    Path path_;
};

}  // namespace delvaro::solve
