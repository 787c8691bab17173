// The solver's thread: the one place the editor calls the level solver.
#include "editor/solver_job.h"

#include <vector>

#include "tools/solve/solver.h"
#include "world/map_text.h"

namespace delvaro::editor {

void SolverJob::Join() {
    if (thread_.joinable()) thread_.join();
}

void SolverJob::Stop() {
    stop_.store(true);
    Join();
}

void SolverJob::Start(const MapPicture& map, double seconds) {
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
                break;
            case solve::SolveResult::Status::Refused:
                done.state = SolverReport::State::Refused;
                done.reason = r.message;
                break;
            case solve::SolveResult::Status::NotFound:
                done.state =
                    stop_.load() ? SolverReport::State::Stopped : SolverReport::State::NotWon;
                break;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        report_ = std::move(done);
        ++version_;
        running_.store(false);
    });
}

SolverReport SolverJob::Report(bool* changed) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (changed) *changed = version_ != seen_;
    seen_ = version_;
    return report_;
}

}  // namespace delvaro::editor
