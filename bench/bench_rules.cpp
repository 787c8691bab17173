// Benchmarks: one tick of a built-in level, one level start, and the allocations they make.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/scripted/scripted_platform.h"
#include "tests/unit/alloc_counter.h"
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

}  // namespace

BENCHMARK_MAIN();
