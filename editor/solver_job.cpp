// The solver's thread: the one place the editor calls the level solver.
#include "editor/solver_job.h"

#include <vector>

#include "tools/sim/runner.h"
#include "tools/solve/solver.h"
#include "world/map_text.h"

namespace delvaro::editor {

// Runs the level solver in a thread of its own and turns a winning script into steps, one a tick.
// Start ends the previous search, hands the new thread an encoded copy of the map and returns; the
// thread writes its progress and then its answer into report_ under mutex_, where Report picks
// them up. Stopping is a request through stop_ followed by a join.
std::vector<RunStep> StepsOfRun(const std::string& script) {
    std::vector<RunStep> steps;
    RunStep pending;
    bool keyWaiting = false;
    size_t at = 0;
    while (at < script.size()) {
        size_t end = script.find('\n', at);
        if (end == std::string::npos) end = script.size();
        SimCommand c;
        std::string error;
        // Lines that do not parse, and commands other than keys and ticks, add no step.
        if (ParseSimCommand(std::string_view(script).substr(at, end - at), &c, &error)) {
            if (c.kind == SimCommand::Kind::Key) {
                if (keyWaiting) steps.push_back(pending);  // two keys: one tick each
                pending = RunStep{c.key, c.shift};
                keyWaiting = true;
            } else if (c.kind == SimCommand::Kind::Tick) {
                // The waiting key goes to the first tick only: a key followed by 3 ticks gives one
                // step with the key and two without.
                for (int i = 0; i < c.first; ++i) {
                    steps.push_back(keyWaiting ? pending : RunStep{});
                    keyWaiting = false;
                }
            }
        }
        at = end + 1;
    }
    if (keyWaiting) steps.push_back(pending);
    return steps;
}

void SolverJob::Join() {
    // A thread that has finished is still joinable until joined, and assigning a new one over it
    // would end the program.
    if (thread_.joinable()) thread_.join();
}

void SolverJob::Stop() {
    stop_.store(true);
    Join();
}

void SolverJob::Start(const MapPicture& map, double seconds) {
    // The old thread must be gone before stop_ is cleared, or it could miss the request, and
    // before report_ is reset, or it could write over the new report.
    Stop();
    stop_.store(false);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        report_ = SolverReport{};
        report_.state = SolverReport::State::Running;
        ++version_;
    }
    running_.store(true);
    solve::MapSource source;
    source.bitmap = EncodeMap24Bit(map);
    thread_ = std::thread([this, source = std::move(source), seconds] {
        solve::SolveOptions options;
        options.seconds = seconds;
        options.stop = &stop_;
        options.progress = [this](const solve::Progress& p) {
            std::lock_guard<std::mutex> lock(mutex_);
            report_.seconds = p.seconds;
            report_.states = p.states;
            report_.diamondsLeft = p.diamondsLeft;
            report_.enemiesLeft = p.enemiesLeft;
            ++version_;
        };
        // Runs without the lock, so Report need not wait for the search.
        const solve::SolveResult r = solve::Solve(source, {}, options);
        SolverReport done;
        done.seconds = r.seconds;
        done.states = r.states;
        done.diamondsLeft = r.diamondsLeft;
        done.enemiesLeft = r.enemiesLeft;
        done.ticks = static_cast<int>(r.actions.size());
        switch (r.status) {
            case solve::SolveResult::Status::Won:
                done.state = SolverReport::State::Won;
                done.script =
                    solve::ScriptOf(r,
                                    {"# needs the map in the working directory as \"level1.bmp\"",
                                     "# a winning run found by the level editor"},
                                    "start 1 external");
                done.steps = StepsOfRun(done.script);
                break;
            case solve::SolveResult::Status::Refused:
                done.state = SolverReport::State::Refused;
                done.reason = r.message;
                break;
            case solve::SolveResult::Status::NotFound:
                // Only a search that found nothing looks at stop_; a win or a refusal is reported
                // as such even after a stop request.
                done.state =
                    stop_.load() ? SolverReport::State::Stopped : SolverReport::State::NotWon;
                break;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        report_ = std::move(done);
        ++version_;
        // Cleared after the report is stored, so whoever sees Running() false finds the final
        // answer in Report.
        running_.store(false);
    });
}

SolverReport SolverJob::Report(bool* changed) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A call without `changed` still moves seen_ up, so the next call does not tell of that
    // change.
    if (changed) *changed = version_ != seen_;
    seen_ = version_;
    return report_;
}

}  // namespace delvaro::editor
