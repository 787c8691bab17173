// delvaro-solve: plans, small unseen maps won without a plan and replayed in the game,
// refusals, determinism, and the program's command line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cli/cli.h"
#include "tests/unit/level_fixture.h"
#include "tools/sim/runner.h"
#include "tools/solve/beam.h"
#include "tools/solve/measure.h"
#include "tools/solve/seen_set.h"
#include "tools/solve/solver.h"
#include "tools/solve/targets.h"
#include "world/map_text.h"

#include "tests/unit/tool_fixture.h"

namespace delvaro {
namespace {

namespace fs = std::filesystem;
using testing::WalledMap;
using namespace solve;

MapSource External(const std::string& text) {
    MapPicture map;
    std::string error;
    EXPECT_TRUE(ParseMapText(text, map, &error)) << error;
    MapSource s;
    s.bitmap = EncodeMap24Bit(map);
    return s;
}

// A scratch directory that is the working directory while the test runs.
class InScratch : public ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        EnterFolder();
    }
    // The messages a script shows when delvaro-sim plays it here.
    std::vector<std::string> Replay(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        SimRunner runner(out, err);
        EXPECT_EQ(runner.Run(in), 0) << err.str();
        std::vector<std::string> messages;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("message: ", 0) == 0) messages.push_back(line);
        return messages;
    }
    // The program run here.
    ToolRun RunSolve(const std::string& args) const { return Run(DELVARO_SOLVE_TOOL, args); }
};

constexpr const char* GameComplete =
    "message: Поздравляю!!!\\nВы прошли все уровни!!!\\nИгра окончена";

SolveOptions Quick() {
    SolveOptions o;
    o.seconds = 120;
    return o;
}

struct SmallMap {
    const char* name;
    std::vector<std::string_view> rows;
};

class SolvesWithoutAPlan : public InScratch, public ::testing::WithParamInterface<SmallMap> {};

// Each map is won from scratch, and the run, played by delvaro-sim on the map as
// "level1.bmp", ends with the completed game and nothing else: no life was lost.
TEST_P(SolvesWithoutAPlan, AndTheRunWinsInTheGame) {
    const SmallMap& m = GetParam();
    std::string text = WalledMap({});
    {
        // WalledMap takes an initializer list; build the rows by hand.
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        for (size_t r = 0; r < m.rows.size(); ++r)
            for (size_t c = 0; c < m.rows[r].size(); ++c) lines[r + 1][c + 1] = m.rows[r][c];
        text.clear();
        for (const std::string& l : lines) text += l + "\n";
    }
    const MapSource source = External(text);
    const SolveResult result = Solve(source, {}, Quick());
    ASSERT_EQ(result.status, SolveResult::Status::Won) << result.message;
    Write("level1.bmp", std::string(source.bitmap.begin(), source.bitmap.end()));
    const std::string script = ScriptOf(result, {"# " + std::string(m.name)}, "start 1 external");
    EXPECT_EQ(Replay(script), std::vector<std::string>{GameComplete}) << script;
}

INSTANTIATE_TEST_SUITE_P(
    Maps, SolvesWithoutAPlan,
    ::testing::Values(
        SmallMap{"diamonds", {"P:::*", "::::::::::::*", "*::::::::::::", "::::::*"}},
        // Eat the earth beside the stone's column: it drops onto the sealed enemy.
        SmallMap{"stone", {"P:::::o::*", "::::::::", "::::::Y"}},
        // The diamond is boxed in soft wall: a thrown bomb must fall and blast it open
        // without reaching the diamond.
        SmallMap{"softwall", {"P:::::::", "::::::::", "::=====", "::=::*=", "::====="}},
        // The floor is hard wall but for one soft cell, the only way down to the diamond.
        SmallMap{"floor",
                 {":::::::::::::::::::::::::::::P", "", "",
                  "############=#############################################", "::::*"}},
        // A stone in a walled corridor is pushed into a pit.
        SmallMap{"push", {"P.o.*#", "###.##"}},
        // Two sealed enemies under stones and one patrolling a corridor.
        SmallMap{"enemies",
                 {"P::::::::::::::::::", "::::o:::::o::::o::", "::::::::::::::::::",
                  "::::Y:::::V::::::::", "::::::::::::::::::", "##########.....Y..###"}},
        // Four enemies in an open hall: bombs or stones from above.
        SmallMap{"hall", {"P::o:::o:::o::::", ":::::::::::::::*", "#....Y..V..Y..V.#"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InScratch, TheSameMapGivesTheSameRun) {
    const MapSource source = External(WalledMap({"P:::::o::*", "::::::::", "::::::Y", ":::*"}));
    const SolveResult a = Solve(source, {}, Quick());
    const SolveResult b = Solve(source, {}, Quick());
    ASSERT_EQ(a.status, SolveResult::Status::Won);
    EXPECT_EQ(ScriptOf(a, {}, "start 1 external"), ScriptOf(b, {}, "start 1 external"));
}

TEST(Solve, RefusesAMapWithoutAStartOrWithNothingToWin) {
    SolveResult r = Solve(External(WalledMap({":::*"})), {}, Quick());
    EXPECT_EQ(r.status, SolveResult::Status::Refused);
    EXPECT_EQ(r.message, "the map has no start: no lime cell for the player");
    r = Solve(External(WalledMap({"P::o"})), {}, Quick());
    EXPECT_EQ(r.status, SolveResult::Status::Refused);
    EXPECT_EQ(r.message, "the map has nothing to win: no diamond and no enemy");
}

TEST(Solve, RefusesAMapTheGameRefusesWithTheGamesMessage) {
    MapSource s;
    s.bitmap = {'B', 'M', 0, 0};
    SolveResult r = Solve(s, {}, Quick());
    EXPECT_EQ(r.status, SolveResult::Status::Refused);
    EXPECT_EQ(r.message, "Не удается загрузить файл");
}

TEST(Solve, APlanNamesOnlyWhatTheLevelHolds) {
    const MapSource source = External(WalledMap({"P:::*", "::Y"}));
    std::vector<Goal> plan;
    std::string error;
    ASSERT_TRUE(ParsePlan("diamond 5 1\nkill 4 1\n", &plan, &error));
    const SolveResult r = Solve(source, plan, Quick());
    EXPECT_EQ(r.status, SolveResult::Status::Refused);
    EXPECT_EQ(r.message, "plan line 2: no enemy at (4,1) when the level starts");
}

// A plan's order is kept: the far diamond comes first although the near one is closer.
TEST_F(InScratch, APlanSetsTheOrderOfSubGoals) {
    const MapSource source = External(WalledMap({"P:*::::::::::::*"}));
    std::vector<Goal> plan;
    std::string error;
    ASSERT_TRUE(ParsePlan("# far one first\ndiamond 16 1\n", &plan, &error)) << error;
    const SolveResult r = Solve(source, plan, Quick());
    ASSERT_EQ(r.status, SolveResult::Status::Won) << r.message;
    const std::string script = ScriptOf(r, {}, "start 1 external");
    EXPECT_LT(script.find("# diamond at (16,1)"), script.find("# diamond at (3,1)")) << script;
}

// A wait lets its ticks pass with the player standing still: first where the player
// starts, then on a cell further on; the solver goes on from there and wins.
TEST_F(InScratch, APlanWaitStandsStillForItsTicks) {
    const MapSource source = External(WalledMap({"P:*::::::::::::*"}));
    std::vector<Goal> plan;
    std::string error;
    ASSERT_TRUE(ParsePlan("wait 40\nwait 9 1 30\n", &plan, &error)) << error;
    const SolveResult r = Solve(source, plan, Quick());
    ASSERT_EQ(r.status, SolveResult::Status::Won) << r.message;
    const std::string script = ScriptOf(r, {}, "start 1 external");
    // Where each stretch of standing still begins in the run, by its comment.
    auto stillAt = [&](const std::string& goal, int ticks) -> size_t {
        size_t goalAt = SIZE_MAX;
        for (const auto& [at, line] : r.comments) {
            if (line == "# " + goal) goalAt = at;
            if (line == "# standing still for " + std::to_string(ticks) + " ticks" &&
                goalAt != SIZE_MAX)
                return at;
        }
        ADD_FAILURE() << "no " << goal << " in\n" << script;
        return 0;
    };
    const size_t first = stillAt("wait at (1,1) for 40 ticks", 40);
    const size_t second = stillAt("wait at (9,1) for 30 ticks", 30);
    EXPECT_EQ(first, 0u);
    ASSERT_GE(r.actions.size(), second + 30);
    for (size_t i = 0; i < 40; ++i) EXPECT_EQ(r.actions[first + i], Action::Wait) << i;
    for (size_t i = 0; i < 30; ++i) EXPECT_EQ(r.actions[second + i], Action::Wait) << i;
    // The walk to (9,1) comes between, and the run still wins in the game.
    EXPECT_GT(second, first + 40);
    Write("level1.bmp", std::string(source.bitmap.begin(), source.bitmap.end()));
    EXPECT_EQ(Replay(script), std::vector<std::string>{GameComplete}) << script;
}

TEST(Plan, ReadsGoalsAndComments) {
    std::vector<Goal> plan;
    std::string error;
    ASSERT_TRUE(ParsePlan("# level\n\ndiamond 18 6  # the first\r\nkill 21 9\n  reach 0 39", &plan,
                          &error));
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].kind, Goal::Kind::Diamond);
    EXPECT_EQ(plan[0].column, 18);
    EXPECT_EQ(plan[0].row, 6);
    EXPECT_EQ(plan[0].line, 3);
    EXPECT_EQ(plan[1].kind, Goal::Kind::Kill);
    EXPECT_EQ(plan[2].kind, Goal::Kind::Reach);
    EXPECT_EQ(plan[2].row, 39);
    EXPECT_EQ(plan[2].line, 5);
}

TEST(Plan, AWaitIsTicksWhereThePlayerStandsOrOnACell) {
    std::vector<Goal> plan;
    std::string error;
    ASSERT_TRUE(ParsePlan("wait 12\nwait 7 3 2000 # for the guard\n", &plan, &error)) << error;
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].kind, Goal::Kind::Wait);
    EXPECT_TRUE(plan[0].here);
    EXPECT_EQ(plan[0].ticks, 12);
    EXPECT_EQ(plan[1].kind, Goal::Kind::Wait);
    EXPECT_FALSE(plan[1].here);
    EXPECT_EQ(plan[1].column, 7);
    EXPECT_EQ(plan[1].row, 3);
    EXPECT_EQ(plan[1].ticks, 2000);
    EXPECT_EQ(plan[1].line, 2);
}

TEST(Plan, BadLinesAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"take 1 2", "line 1: unknown goal \"take\" (diamond, kill, reach or wait)"},
        {"# x\ndiamond 1", "line 2: diamond needs a column and a row"},
        {"kill 1 2 3", "line 1: kill needs a column and a row"},
        {"reach 60 1", "line 1: the column must be 0 to 59, found \"60\""},
        {"reach 1 40", "line 1: the row must be 0 to 39, found \"40\""},
        {"reach -1 4", "line 1: the column must be 0 to 59, found \"-1\""},
        {"reach 1 x", "line 1: the row must be 0 to 39, found \"x\""},
        {"wait", "line 1: wait needs a number of ticks, or a column, a row and the ticks"},
        {"wait 3 4", "line 1: wait needs a number of ticks, or a column, a row and the ticks"},
        {"wait 3 4 5 6", "line 1: wait needs a number of ticks, or a column, a row and the ticks"},
        {"wait 0", "line 1: the ticks must be 1 to 2000, found \"0\""},
        {"wait 2001", "line 1: the ticks must be 1 to 2000, found \"2001\""},
        {"wait 3 4 x", "line 1: the ticks must be 1 to 2000, found \"x\""},
        {"wait 60 4 9", "line 1: the column must be 0 to 59, found \"60\""},
    };
    for (const auto& [text, message] : cases) {
        std::vector<Goal> plan;
        std::string error;
        EXPECT_FALSE(ParsePlan(text, &plan, &error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

TEST(Script, FoldsIdleTicksAndPlacesComments) {
    SolveResult r;
    r.actions = {Action::Wait, Action::Wait,    Action::Right,     Action::Wait,
                 Action::Wait, Action::EatDown, Action::ThrowLeft, Action::Left};
    r.comments = {{0, "# first"}, {4, "# second"}};
    r.wonOnKey = true;
    EXPECT_EQ(ScriptOf(r, {"# head"}, "start 3"),
              "# head\nstart 3\n# first\ntick 2\nkey Right\ntick 2\n# second\ntick\n"
              "key Down shift\ntick\nkey Left ctrl\ntick\nkey Left\n");
}

// Going back to a snapshot and playing the same actions gives the same states.
TEST(Playout, ASnapshotPlaysOnAsTheOriginal) {
    Playout game;
    MapSource s;
    s.builtIn = 1;
    std::string message;
    ASSERT_TRUE(game.Start(s, &message));
    const Action route[] = {Action::Right, Action::Down,    Action::Wait, Action::ThrowLeft,
                            Action::Left,  Action::EatDown, Action::Wait, Action::Up};
    Snapshot start;
    game.Save(start);
    std::vector<uint64_t> first;
    for (Action a : route) {
        (void)game.Step(a);
        first.push_back(game.Hash());
    }
    // Wander elsewhere, then come back.
    for (int i = 0; i < 20; ++i) (void)game.Step(i % 2 ? Action::Left : Action::ThrowRight);
    game.Restore(start);
    for (size_t i = 0; i < std::size(route); ++i) {
        (void)game.Step(route[i]);
        EXPECT_EQ(game.Hash(), first[i]) << i;
    }
}

// The fast way of playing (no exception on a lost life, the grid's hash kept up as cells
// change, settled objects left out of the falling passes) plays the very game the old way
// plays, tick by tick, on levels full of falling stones, bombs and patrols: the same
// outcome of every step, the same grid and tables, and a kept-up hash that is the hash
// of the grid as it stands. Random walks that throw bombs and lose lives cover the paths.
TEST(Playout, TheFastWayPlaysTheSameGameAsTheOldWay) {
    for (int level : {1, 3, 6, 10, 14}) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            Playout fast(Playout::Path::Fast), old(Playout::Path::Classic);
            MapSource s;
            s.builtIn = level;
            std::string message;
            ASSERT_TRUE(fast.Start(s, &message));
            ASSERT_TRUE(old.Start(s, &message));
            Snapshot fastStart, oldStart;
            fast.Save(fastStart);
            old.Save(oldStart);
            uint32_t random = seed * 2654435761u;
            for (int step = 0; step < 600; ++step) {
                random = random * 1103515245u + 12345u;
                const Action a = static_cast<Action>((random >> 16) % ActionCount);
                const StepResult f = fast.Step(a), o = old.Step(a);
                ASSERT_EQ(f, o) << "level " << level << " step " << step;
                if (f != StepResult::Goes) {
                    fast.Restore(fastStart);
                    old.Restore(oldStart);
                    continue;
                }
                const WorldState &fw = fast.World(), &ow = old.World();
                ASSERT_EQ(std::memcmp(fw.Grid, ow.Grid, sizeof fw.Grid), 0)
                    << "level " << level << " step " << step;
                uint64_t grid = 0;
                for (int i = 0; i < GridCells; ++i) grid ^= CellKey(i, fw.Grid[i]);
                ASSERT_EQ(fw.GridHash, grid) << "level " << level << " step " << step;
                for (const auto table :
                     {&WorldState::BombTable, &WorldState::DiamondTable, &WorldState::StoneTable,
                      &WorldState::YellowEnemyTable, &WorldState::OliveEnemyTable}) {
                    ASSERT_EQ((fw.*table).High, (ow.*table).High);
                    ASSERT_EQ(std::memcmp((fw.*table).Slots, (ow.*table).Slots,
                                          sizeof(Slot) * (fw.*table).High),
                              0)
                        << "level " << level << " step " << step;
                }
                ASSERT_EQ(std::memcmp(fw.StoneFalling, ow.StoneFalling, SlotCapacity), 0);
                ASSERT_EQ(std::memcmp(fw.BombFalling, ow.BombFalling, SlotCapacity), 0);
                ASSERT_EQ(fast.Bombs(), old.Bombs());
                ASSERT_EQ(fast.Remaining(), old.Remaining());
                // Now and then a jump back to the start, as the search does all the time.
                if (step % 97 == 96) {
                    fast.Restore(fastStart);
                    old.Restore(oldStart);
                }
            }
        }
    }
}

// A floor of hard wall across the whole map, with the cells given.
std::string Floor(std::initializer_list<std::pair<int, char>> cells) {
    std::string row(58, '#');
    for (auto [column, kind] : cells) row[column - 1] = kind;
    return row;
}

// A diamond shut in behind soft wall has the wall to open just before it; a setting
// with soft walls first ranks the wall by its own distance, so it comes before a
// diamond in the open that lies farther than the wall.
TEST(Targets, ASoftWallInTheWayComesBeforeWhatItHides) {
    Playout game;
    std::string message;
    ASSERT_TRUE(
        game.Start(External(WalledMap({"P:###", "::=*#", "::###", "::::::::::*"})), &message))
        << message;
    struct Case {
        bool wallsFirst;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {false, {"diamond at (11,4)", "open the soft wall at (3,2)", "diamond at (4,2)"}},
        {true, {"open the soft wall at (3,2)", "diamond at (11,4)", "diamond at (4,2)"}},
    };
    for (const Case& c : cases) {
        Setting setting;
        setting.wallsFirst = c.wallsFirst;
        std::vector<std::string> names;
        for (const Target& t : AutomaticTargets(game.World(), 5, setting, 0))
            names.push_back(t.name);
        EXPECT_EQ(names, c.names) << "walls first: " << c.wallsFirst;
    }
}

// Where a bomb must stop to open a soft cell in a floor: the cells above it, the nearest
// first, not one with a stone where the player would stand to throw; none below the
// floor, out of the player's reach.
TEST(Targets, ABlastCentreIsBesideTheWallOnThePlayersSideOverSomething) {
    Playout game;
    std::string message;
    ASSERT_TRUE(game.Start(External(WalledMap(std::vector<std::string>{
                               "P:::::::::::o", "", "", Floor({{4, '='}, {12, '='}}), "", "", "",
                               Floor({{11, '='}})})),
                           &message))
        << message;
    auto cell = [](int column, int row) { return column * GridRows + row; };
    EXPECT_EQ(BlastCentres(game.World(), 4 * CellSize, 4 * CellSize),
              (std::vector<int>{cell(3, 3), cell(4, 3), cell(5, 3)}));
    EXPECT_EQ(BlastCentres(game.World(), 12 * CellSize, 4 * CellSize),
              (std::vector<int>{cell(11, 3), cell(12, 3)}));
    EXPECT_TRUE(BlastCentres(game.World(), 11 * CellSize, 8 * CellSize).empty());
}

// The bomb thrown down beside a soft cell of a floor: the wall opens, the player lives,
// and the way found plays the same in a fresh game. Without a bomb there is no way.
TEST(Blast, ABombThrownDownOpensTheFloorAndSparesThePlayer) {
    const std::string map = WalledMap(std::vector<std::string>{
        "::::::::::::::::::::P", ":::::::::::::::o", "", Floor({{10, '='}}), "::*"});
    Target wall;
    wall.kind = Target::Kind::Open;
    wall.x = 10 * CellSize;
    wall.y = 4 * CellSize;
    wall.name = NameOf(wall.kind, wall.x, wall.y);
    for (int bombs : {3, 0}) {
        MapSource source = External(map);
        source.bombs = bombs;
        Playout game;
        std::string message;
        ASSERT_TRUE(game.Start(source, &message)) << message;
        Snapshot root;
        game.Save(root);
        const SolveOptions options = Quick();
        BeamSearch search(game, options, Setting{}, nullptr, 0);
        const Found f = search.Blast(root, wall, 300);
        if (bombs == 0) {
            EXPECT_FALSE(f.ok);
            continue;
        }
        ASSERT_TRUE(f.ok);
        EXPECT_EQ(game.World().CellAt(wall.x, wall.y), Empty);
        EXPECT_EQ(game.Bombs(), bombs - 1);
        EXPECT_NE(std::find(f.path.begin(), f.path.end(), Action::ThrowDown), f.path.end());
        Playout again;
        ASSERT_TRUE(again.Start(source, &message));
        for (Action a : f.path) ASSERT_EQ(again.Step(a), StepResult::Goes);
        EXPECT_EQ(again.Hash(), game.Hash());
        for (int i = 0; i < 20; ++i) ASSERT_EQ(again.Step(Action::Wait), StepResult::Goes);
    }
}

TEST(SeenSet, KeepsEveryHashOnceThroughGrowthAndClear) {
    SeenSet seen;
    for (uint64_t i = 0; i < 20000; ++i) EXPECT_TRUE(seen.insert(i * 0x9E3779B97F4A7C15ull));
    EXPECT_EQ(seen.size(), 20000u);
    for (uint64_t i = 0; i < 20000; ++i) EXPECT_FALSE(seen.insert(i * 0x9E3779B97F4A7C15ull));
    EXPECT_FALSE(seen.insert(1));  // 0 marks a free slot, so 0 went in above as 1
    seen.clear();
    EXPECT_EQ(seen.size(), 0u);
    EXPECT_TRUE(seen.insert(12345));
}

// A run written as a script reads back into the same actions, the winning key included.
TEST(Run, AScriptReadsBackIntoItsActions) {
    SolveResult r;
    r.actions = {Action::Wait,      Action::Right, Action::Wait, Action::Wait,
                 Action::ThrowDown, Action::EatUp, Action::Wait, Action::Left};
    r.wonOnKey = true;
    r.comments = {{1, "# diamond at (3,4)"}};
    std::vector<Action> back;
    int bombs = 0;
    std::string error;
    ASSERT_TRUE(ParseRun(ScriptOf(r, {"# a run"}, "start 2\nbombs 0"), &back, &bombs, &error))
        << error;
    EXPECT_EQ(back, r.actions);
    EXPECT_EQ(bombs, 0);
    EXPECT_FALSE(ParseRun("start 1\nkey Sideways\n", &back, &bombs, &error));
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
}

// Maps that cannot be won are never reported won: a diamond walled in by hard wall, an
// enemy sealed where nothing reaches it, an enemy with neither bomb nor stone anywhere.
TEST(Solve, AMapThatCannotBeWonIsNotWon) {
    const std::string maps[] = {
        WalledMap({"P::::*", "########", "#*#", "###"}),
        WalledMap({"P:::::*", "::::::::", "#####", "#V.#", "####"}),
        WalledMap({"P::::::*", ":::::....Y..", "::::::::::::"}),
    };
    for (const std::string& map : maps) {
        SolveOptions o = Quick();
        o.seconds = 20;
        o.jobs = 2;
        MapSource source = External(map);
        source.bombs = 0;
        const SolveResult r = Solve(source, {}, o);
        EXPECT_EQ(r.status, SolveResult::Status::NotFound) << map;
        EXPECT_GT(r.diamondsLeft + r.enemiesLeft, 0);
        EXPECT_LT(r.seconds, 20) << "gave up only at the time limit: " << map;
    }
}

// Several searches side by side give the same run every time.
TEST_F(InScratch, APortfolioGivesTheSameRunEveryTime) {
    const MapSource source = External(WalledMap({"P:::::o::*", "::::::::", "::::::Y", ":::*"}));
    SolveOptions o = Quick();
    o.jobs = 4;
    const SolveResult a = Solve(source, {}, o);
    const SolveResult b = Solve(source, {}, o);
    ASSERT_EQ(a.status, SolveResult::Status::Won);
    EXPECT_EQ(ScriptOf(a, {}, "start 1 external"), ScriptOf(b, {}, "start 1 external"));
    EXPECT_EQ(a.setting, b.setting);
}

// A search whose ticks are shared among threads takes the same way, step for step and
// state for state, as one thread: on maps that crush, blast and wait, and on one of the
// full-size test maps.
TEST_F(InScratch, ThreadsSharingASearchChangeNothingInIt) {
    struct Case {
        std::string map;
        const char* plan;
        int bombs;
    };
    const Case cases[] = {
        {WalledMap({"P::::::::::::::::::", "::::o:::::o::::o::", "::::::::::::::::::",
                    "::::Y:::::V::::::::", "::::::::::::::::::", "##########.....Y..###"}),
         "", -1},
        {WalledMap({"P:::::::", "::::::::", "::=====", "::=::*=", "::====="}), "", -1},
        {WalledMap({"P:*:::o::::::::*", "::::::::", "::::::Y"}), "wait 20\nwait 9 2 30\n", 0},
        {Slurp(fs::path(DELVARO_SOURCE_DIR) / "tests" / "data" / "maps" / "fuses.txt"), "", -1},
    };
    for (const Case& c : cases) {
        std::vector<Goal> plan;
        std::string error;
        ASSERT_TRUE(ParsePlan(c.plan, &plan, &error)) << error;
        MapSource source = External(c.map);
        source.bombs = c.bombs;
        SolveOptions one = Quick();
        one.onlySetting = 0;
        one.jobs = 1;
        SolveOptions three = one;
        three.jobs = 3;
        const SolveResult a = Solve(source, plan, one);
        const SolveResult b = Solve(source, plan, three);
        ASSERT_EQ(a.status, SolveResult::Status::Won) << a.message << "\n" << c.map;
        EXPECT_EQ(b.status, a.status);
        EXPECT_EQ(ScriptOf(b, {}, "start 1 external"), ScriptOf(a, {}, "start 1 external"));
        EXPECT_EQ(b.states, a.states);
    }
}

// The full-size maps kept as test data, each in its own style (open caves, a maze,
// vaults, patrol halls, fuses, a stone garden), are levels the game takes, and the
// winning run the solver found for each, kept beside it, still wins in the game.
TEST_F(InScratch, TheTestMapsAreWonByTheirRuns) {
    const fs::path maps = fs::path(DELVARO_SOURCE_DIR) / "tests" / "data" / "maps";
    int count = 0;
    for (const char* name :
         {"open_caves", "maze", "vaults", "patrol_halls", "fuses", "stone_garden"}) {
        const MapSource source = External(Slurp(maps / (std::string(name) + ".txt")));
        Playout game;
        std::string message;
        ASSERT_TRUE(game.Start(source, &message)) << name << ": " << message;
        EXPECT_GT(game.DiamondsLeft(), 10) << name;
        EXPECT_GT(game.YellowLeft() + game.OliveLeft(), 1) << name;
        Write("level1.bmp", std::string(source.bitmap.begin(), source.bitmap.end()));
        EXPECT_EQ(Replay(Slurp(maps / (std::string(name) + ".sim"))),
                  std::vector<std::string>{GameComplete})
            << name;
        ++count;
    }
    EXPECT_EQ(count, 6);
}

TEST_F(InScratch, TheProgramRefusesBadInputWithTheStatusOfItsKind) {
    Write("short.bmp", "BM not a bitmap");
    Write("plan.txt", "diamond 1\n");
    Write("nostart.txt", WalledMap({":::*"}));
    Write("nothing.txt", WalledMap({"P::o"}));
    Write("short.txt", "hello\n");
    Write("damaged.bmp", "X");
    // A byte order mark is read past; a byte that is no character is shown escaped.
    Write("bom.plan", "\xEF\xBB\xBFreach 1 1\nreach 1 \xFF\n");
    fs::create_directory("dir");
    constexpr int Usage = cli::ExitUsage, Input = cli::ExitBadInput, Output = cli::ExitBadOutput;
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"", Usage, "delvaro-solve: which level? (try 'delvaro-solve --help')\n"},
        {"16", Usage, "delvaro-solve: a built-in level number must be 1 to 15, found \"16\"\n"},
        {"1 --fast", Usage,
         "delvaro-solve: unknown option '--fast' (try 'delvaro-solve --help')\n"},
        {"1 --seconds 0", Usage,
         "delvaro-solve: --seconds wants a whole number from 1 to 1000000, not '0' (try "
         "'delvaro-solve --help')\n"},
        {"1 --width 9", Usage,
         "delvaro-solve: --width wants a whole number from 10 to 100000, not '9' (try "
         "'delvaro-solve --help')\n"},
        {"1 --width", Usage, "delvaro-solve: --width needs a value (try 'delvaro-solve --help')\n"},
        {"missing.bmp", Input, "delvaro-solve: missing.bmp: no such file\n"},
        {"dir", Input, "delvaro-solve: dir: not a regular file\n"},
        {"short.bmp", Input,
         "delvaro-solve: short.bmp: unreadable header: not a bitmap the game reads (the game says "
         "\"Не удается "
         "загрузить файл\")\n"},
        // A damaged bitmap is refused as a bitmap, not read as a text map.
        {"damaged.bmp", Input,
         "delvaro-solve: damaged.bmp: unreadable header: not a bitmap the game reads (the game "
         "says \"Не удается "
         "загрузить файл\")\n"},
        {"1 --plan=nowhere", Input, "delvaro-solve: nowhere: no such file\n"},
        {"1 --plan dir", Input, "delvaro-solve: dir: not a regular file\n"},
        {"1 --output dir", Output, "delvaro-solve: dir: cannot be written: a directory\n"},
        {"1 --output nowhere/run.sim", Output,
         "delvaro-solve: nowhere/run.sim: cannot be written: No such file or directory\n"},
        {"nostart.txt --output nostart.txt", Output,
         "delvaro-solve: nostart.txt: cannot be written: the same file as the input "
         "nostart.txt\n"},
        {"1 --plan plan.txt --output plan.txt", Output,
         "delvaro-solve: plan.txt: cannot be written: the same file as the input plan.txt\n"},
        {"1 --quiet=yes", Usage,
         "delvaro-solve: --quiet takes no value (try 'delvaro-solve --help')\n"},
        {"-- --quiet", Input, "delvaro-solve: --quiet: no such file\n"},
        {"1 --plan plan.txt", Input,
         "delvaro-solve: plan.txt: line 1: diamond needs a column and a row\n"},
        {"1 --plan nowhere", Input, "delvaro-solve: nowhere: no such file\n"},
        {"1 --plan bom.plan --bombs=100", Usage,
         "delvaro-solve: --bombs wants a whole number from 0 to 99, not '100' (try "
         "'delvaro-solve --help')\n"},
        {"1 --plan bom.plan", Input,
         "delvaro-solve: bom.plan: line 2: the row must be 0 to 39, found \"\\xFF\"\n"},
        {"nostart.txt --quiet", Input,
         "delvaro-solve: nostart.txt: the map has no start: no lime cell for the player\n"},
        {"nothing.txt --quiet", Input,
         "delvaro-solve: nothing.txt: the map has nothing to win: no diamond and no enemy\n"},
        {"short.txt", Input, "delvaro-solve: short.txt: line 1: expected 60 characters, found 5\n"},
        {"1 2", Usage, "delvaro-solve: unexpected argument '2' (try 'delvaro-solve --help')\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = RunSolve(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_EQ(r.err, c.message) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST_F(InScratch, TheProgramAnswersHelpAndVersion) {
    ToolRun r = RunSolve("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "delvaro-solve 0.2.0\n");
    r = RunSolve("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("diamond C R"), std::string::npos);
    EXPECT_NE(r.out.find("--plan FILE"), std::string::npos);
}

// Out of time, the program says how far it got and keeps the partial run.
TEST_F(InScratch, OutOfTimeItKeepsTheBestPartialRun) {
    const ToolRun r = RunSolve("1 --seconds 1 --quiet --output part.sim");
    EXPECT_EQ(r.code, cli::ExitNo);
    EXPECT_EQ(r.err.rfind("delvaro-solve: no winning run found in 1 s; best reached: ", 0), 0u)
        << r.err;
    const std::string part = Slurp("part.sim");
    EXPECT_NE(part.find("\nstart 1\n"), std::string::npos) << part;
    EXPECT_NE(part.find("a partial run"), std::string::npos) << part;
}

}  // namespace
}  // namespace delvaro
