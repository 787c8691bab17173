// One sub-goal's beam search over the thirteen actions on the real rules, and what the
// searches of a portfolio share while they race.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/solve/playout.h"
#include "tools/solve/seen_set.h"
#include "tools/solve/solver.h"
#include "tools/solve/targets.h"

namespace delvaro::solve {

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

// Threads that run one job side by side, the caller's thread as the first of them, and
// wait for the next.
class Crew {
public:
    explicit Crew(int threads);  // threads - 1 of them started here
    ~Crew();
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;
    int size() const { return static_cast<int>(helpers_.size()) + 1; }
    // Runs job(0) here and job(1) to job(size() - 1) on the others; returns when all ended.
    void Run(const std::function<void(int)>& job);

private:
    void Serve(int worker);
    std::vector<std::thread> helpers_;
    std::mutex lock_;
    std::condition_variable start_, finished_;
    const std::function<void(int)>* job_ = nullptr;
    uint64_t round_ = 0;
    int busy_ = 0;
    bool quit_ = false;
};

// A sub-goal reached: the actions from the search's root, and what the run's comments
// need to know.
struct Found {
    bool ok = false;
    bool won = false;
    bool wonOnKey = false;
    std::vector<Action> path;
    int idled = 0;  // the ticks at the path's end the player stood still for a wait
    int32_t diedX = -1, diedY = -1;  // a killed target's last cell
};

// The search of one portfolio setting, one sub-goal at a time. At each tick every kept
// state is tried with the thirteen actions; a state that loses a life is dropped, one
// already seen in this sub-goal's search is dropped, and of the rest the `width` nearest
// to the goal are kept, no more than a share of them with the player on one cell.
//
// The states of a tick may be played by several threads, each on a playout of its own;
// what each child came to is then read in the order one thread would have played them,
// so the search takes the same way and counts the same states with any number of them.
class BeamSearch {
public:
    using Clock = std::chrono::steady_clock;

    BeamSearch(Playout& game, const SolveOptions& options, const Setting& setting, Race* race,
               int index);
    ~BeamSearch();

    // From now on `threads` threads play each tick's states, the others on playouts of
    // the same map. False (nothing changed) when one of them cannot start the map.
    bool ShareTicks(const MapSource& source, int threads);

    double Elapsed() const;
    bool TimeUp() const;
    // Out of time, stopped, or beaten: another search has won with fewer states.
    bool OutOfTime() const { return TimeUp() || Beaten(); }
    bool Beaten() const;
    uint64_t States() const { return states_; }

    // Searches from `root` for the target; on success the playout is left in the state
    // reached. `patience` scales the setting's ticks without a better state before
    // giving up.
    Found Reach(const Snapshot& root, const Target& target, int width, int patience = 1);
    // Opens the soft wall `wall` (a Target::Kind::Open) with one of the player's bombs:
    // for each cell beside it that a falling bomb stops in, nearest first, the player
    // digs it out, stands two cells above it, throws a bomb down and waits for the blast.
    // On success the playout is left in the state reached, as by Reach.
    Found Blast(const Snapshot& root, const Target& wall, int width);
    // Hands this search's progress to the live line, a few times a second.
    void Report(const Target& t, int depth, bool force = false);

private:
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
    // What one child, a kept state played with one action, came to.
    struct Child {
        StepResult step;
        bool done;          // at the goal
        StepResult idle;    // done, a wait: how its ticks ended
        bool survives;      // done: the safe ticks after cost no life
        uint16_t idled;     // the wait's ticks played
        uint16_t survived;  // the safe ticks played
        uint16_t cell;      // the player's
        int score;
        uint64_t hash;
    };
    // A thread's own playout and scratch state, for its share of a tick.
    struct Hand {
        Playout* game;
        Snapshot scratch;
    };
    // How one tick of the search ended.
    enum class Layer : uint8_t { Goes, Found, Over };

    // The steps of Reach, in the order they run.
    void Begin(const Snapshot& root, const Target& target, int width, int patience);
    bool WaitWhereThePlayerStands();
    bool Stalled(int depth) const;
    Layer Expand(int depth);
    void PlayRow(Hand& hand, uint32_t row);
    bool TryChild(int depth, uint32_t parent, Action action, const Child& child);
    bool Accept(int depth, uint32_t parent, Action action, const Child& child);
    void Replay(uint32_t parent, Action action, int idled);
    void KeepBest(int depth);
    void Advance();
    Found Best();
    // Runs job(hand, item) for items 0 to count-1, shared among the threads.
    void Share(uint32_t count, const std::function<void(Hand&, uint32_t)>& job);

    // What the steps ask of the state a playout is in.
    bool Done(const Playout& game) const;
    int Score(const Playout& game) const;
    bool Survives(Playout& game, Snapshot& scratch, int* played) const;
    StepResult Idle(Playout& game, int ticks, int* played) const;
    static uint16_t PlayerCell(const Playout& game);
    Found Finish(size_t depth, uint32_t parent, Action last);
    std::vector<Action> PathTo(size_t depth, uint32_t index, Action last) const;

    // The search as a whole.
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
    std::vector<Hand> hands_;  // the first plays on game_
    std::vector<std::unique_ptr<Playout>> helperGames_;
    std::unique_ptr<Crew> crew_;
    std::vector<Child> children_;  // of the tick being expanded, 13 a kept state

    // One sub-goal's search.
    const Target* target_ = nullptr;
    int width_ = 0, patience_ = 1;
    int rootRemaining_ = 0, rootBombs_ = 0;
    std::vector<int> dist_;  // to the target, from every cell
    std::vector<Snapshot> frontier_, next_;
    std::vector<std::vector<Kept>> layers_;
    std::vector<Candidate> candidates_;
    uint32_t order_ = 0;
    Snapshot scratch_, held_;
    Found found_, reached_;
    // A way that spends bombs is kept while the search looks a little further for one
    // that spends fewer: bombs are what the later goals run short of.
    Found thrifty_;
    Snapshot thriftyState_;
    int thriftyBombs_ = 0;
    int lastDepth_ = 0;
    // A search that has found no better state for a while is going nowhere.
    int bestScore_ = 0, bestDepth_ = 0;
};

}  // namespace delvaro::solve
