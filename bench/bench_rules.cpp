// Benchmarks: one tick of a built-in level, one level start, and the allocations they make;
// the solver's step: back to a snapshot, one action and its tick, the hash and a new snapshot;
// and ticks of one sub-goal's beam search on one thread or shared among several.
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_set>

#include "platform/scripted/scripted_platform.h"
#include "tests/unit/alloc_counter.h"
#include "tools/solve/beam.h"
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

// Starts built-in level state.range(0), named in `source`, in `game`; false, with the
// benchmark skipped and the reason said, when it cannot.
bool StartBuiltIn(solve::Playout& game, benchmark::State& state, solve::MapSource& source) {
    source.builtIn = static_cast<int>(state.range(0));
    std::string message;
    if (game.Start(source, &message)) return true;
    state.SkipWithError(message.c_str());
    return false;
}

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
    if (!StartBuiltIn(game, state, source)) return;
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

// Twenty ticks of one sub-goal's beam search, 1200 states wide, from the start of level N
// towards the far corner (never reached so soon), its states played on `threads` threads:
// 1 is the way every search ran before, one thread each; the search takes the same way
// on any number. Items are the states played; the time is the wall clock's.
void BM_SearchTicks(benchmark::State& state) {
    solve::Playout game;
    solve::MapSource source;
    if (!StartBuiltIn(game, state, source)) return;
    solve::Snapshot root;
    game.Save(root);
    solve::SolveOptions options;
    options.seconds = 1e9;
    options.maxDepth = 20;
    solve::Setting setting;
    setting.beamWidth = 1200;
    setting.stallDepth = 0;
    solve::BeamSearch search(game, options, setting, nullptr, 0);
    if (!search.ShareTicks(source, static_cast<int>(state.range(1)))) {
        state.SkipWithError("a helper could not start the level");
        return;
    }
    solve::Target far;
    far.kind = solve::Target::Kind::Reach;
    far.x = (GridColumns - 2) * CellSize;
    far.y = (GridRows - 2) * CellSize;
    far.name = "the far corner";
    for (auto _ : state) benchmark::DoNotOptimize(search.Reach(root, far, setting.beamWidth));
    state.SetItemsProcessed(static_cast<int64_t>(search.States()));
}
BENCHMARK(BM_SearchTicks)
    ->ArgNames({"level", "threads"})
    ->ArgsProduct({{1, 8, 15}, {1, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
