// Asking whether the map can be won: the level solver run on a copy of the map in a
// thread of its own, its progress and its answer read by the editor as it goes on.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/controls.h"
#include "world/map_picture.h"

namespace delvaro::editor {

// One tick of a run: the key pressed just before it (key 0: none).
struct RunStep {
    uint16_t key = 0;
    ShiftState shift{};
};

// The ticks of a delvaro-sim run, one step each; a key that ends the run without a tick
// after it is a last step of its own.
std::vector<RunStep> StepsOfRun(const std::string& script);

struct SolverReport {
    enum class State : uint8_t { Idle, Running, Won, NotWon, Stopped, Refused };
    State state = State::Idle;
    double seconds = 0;
    uint64_t states = 0;
    int diamondsLeft = 0, enemiesLeft = 0;
    int ticks = 0;               // the winning run's length
    std::string script;          // Won: the delvaro-sim script of the run
    std::vector<RunStep> steps;  // Won: the same run, tick by tick
    std::string reason;          // Refused: the game's message
};

class SolverJob {
public:
    SolverJob() = default;
    SolverJob(const SolverJob&) = delete;
    SolverJob& operator=(const SolverJob&) = delete;
    ~SolverJob() { Stop(); }

    // Starts the search on this map (as external level 1, with a new game's bombs),
    // giving up after `seconds`. A search already running is stopped first.
    void Start(const MapPicture& map, double seconds);
    // Stops the search and waits for its thread; the report then says Stopped.
    void Stop();
    bool Running() const { return running_.load(); }
    // The report as it stands; `*changed` (when given) says whether it changed since the
    // last call.
    SolverReport Report(bool* changed = nullptr);

private:
    void Join();

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    SolverReport report_;
    uint64_t version_ = 0, seen_ = 0;
};

}  // namespace delvaro::editor
