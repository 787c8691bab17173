// Benchmarks: one tick of a built-in level, one level start, and the allocations they make;
// the solver's step: back to a snapshot, one action and its tick, the hash and a new snapshot.
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_set>

#include "platform/scripted/scripted_platform.h"
#include "tests/unit/alloc_counter.h"
#include "tools/solve/playout.h"
#include "tools/solve/seen_set.h"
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
// play one of the thirteen actions and its tick with nothing drawn, hash the state, look
// it up among the states seen, and save it. The snapshots walk a few ticks into the level
// so that objects move. The second argument picks the way: 0 as the search ran before
// (a lost life thrown out of the rules, the whole state hashed, every object visited,
// a node-based set), 1 as it runs now; both play the same game.
void BM_SearchStep(benchmark::State& state) {
    const bool fast = state.range(1) == 1;
    solve::Playout game(fast ? solve::Playout::Path::Fast : solve::Playout::Path::Classic);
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
    std::unordered_set<uint64_t> oldSeen;
    solve::SeenSet seen;
    uint64_t sink = 0;
    int n = 0;
    for (auto _ : state) {
        game.Restore(ring[n % ring.size()]);
        (void)game.Step(static_cast<solve::Action>(n % solve::ActionCount));
        const uint64_t h = game.Hash() + static_cast<uint64_t>(n >> 16);
        sink += fast ? seen.insert(h) : oldSeen.insert(h).second;
        game.Save(out);
        ++n;
        // The search forgets its seen states at every sub-goal.
        if ((n & 0xFFFF) == 0) {
            oldSeen.clear();
            seen.clear();
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchStep)->ArgNames({"level", "fast"})->ArgsProduct({{1, 8, 10, 15}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
