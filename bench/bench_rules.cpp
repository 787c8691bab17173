// Benchmarks: one tick of a built-in level, one level start, and the allocations they make;
// the solver's step: back to a snapshot, one action and its tick, the hash and a new snapshot.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/scripted/scripted_platform.h"
#include "tests/unit/alloc_counter.h"
#include "tools/solve/playout.h"
#include "ui/form.h"

namespace {

using namespace delvaro;

struct Game {
    ScriptedPlatform platform;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(platform);
    explicit Game(int level) {
        form->FormCreate();
        form->NewGame(level, LevelSource::BuiltIn);
    }
};

// Ticks a level until it ends or the benchmark is done; a lost life restarts it.
void BM_Tick(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    const size_t before = testing::AllocationCount();
    size_t boxes = 0;
    for (auto _ : state) {
        game.form->Timer1Timer();
        if (game.form->World.GameHalted) {
            state.PauseTiming();
            game.form->NewGame(static_cast<int>(state.range(0)), LevelSource::BuiltIn);
            state.ResumeTiming();
        }
        boxes = game.platform.boxes.size();
    }
    state.counters["allocations"] = static_cast<double>(testing::AllocationCount() - before);
    state.counters["boxes"] = static_cast<double>(boxes);
}
BENCHMARK(BM_Tick)->DenseRange(1, 15, 7);

void BM_StartLevel(benchmark::State& state) {
    Game game(1);
    const size_t before = testing::AllocationCount();
    for (auto _ : state) {
        game.form->SetClock(false);
        game.form->startlevel();
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(testing::AllocationCount() - before),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartLevel);

// What one state of the solver's search costs on a built-in level: restore a snapshot,
// play one of the thirteen actions and its tick with nothing drawn, hash the state and
// save it. The snapshots walk a few ticks into the level so that objects move.
void BM_SearchStep(benchmark::State& state) {
    solve::Playout game;
    solve::MapSource source;
    source.builtIn = static_cast<int>(state.range(0));
    std::string message;
    if (!game.Start(source, &message)) {
        state.SkipWithError(message.c_str());
        return;
    }
    std::vector<solve::Snapshot> ring(16);
    for (solve::Snapshot& s : ring) {
        game.Save(s);
        (void)game.Step(solve::Action::Wait);
    }
    solve::Snapshot out;
    uint64_t sink = 0;
    int n = 0;
    for (auto _ : state) {
        game.Restore(ring[n % ring.size()]);
        (void)game.Step(static_cast<solve::Action>(n % solve::ActionCount));
        sink += game.Hash();
        game.Save(out);
        ++n;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchStep)->Arg(1)->Arg(8)->Arg(15);

}  // namespace

BENCHMARK_MAIN();
