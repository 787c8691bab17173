// Every program ends with one status for each kind of failure, the same in all of them,
// and says each status it can end with in its --help and its manual page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cli/cli.h"
#include "tests/unit/level_fixture.h"
#include "tests/unit/tool_fixture.h"

namespace delvaro {
namespace {

namespace fs = std::filesystem;

// The numbers are the programs' promise to scripts, older than the names: they never
// change. 1 is the answer no or a run the machine cut short; 2 is anything refused.
static_assert(cli::ExitDone == 0 && cli::ExitNo == 1 && cli::ExitNoResources == 1 &&
              cli::ExitUsage == 2 && cli::ExitBadInput == 2 && cli::ExitBadOutput == 2 &&
              cli::ExitUnanswered == 3);

struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    Stdout out = Stdout::File;
};

// What the runs below read.
class ExitStatus : public ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        Write(In("map.txt"), testing::WalledMap({"P:*"}));
        Write(In("nostart.txt"), testing::WalledMap({"::*"}));
        Write(In("bad.txt"), "hello\n");
        Write(In("ok.sim"), "start 1\ndump\n");
        Write(In("bad.sim"), "start 1\njump\n");
        Write(In("asks.sim"), "start 1\nkey Esc\n");
        fs::create_directory(In("folder"));
        ASSERT_EQ(Run({DELVARO_MAP_TOOL, "bmp", "map.txt", "map.bmp"}).code, 0);
        ASSERT_EQ(Run({DELVARO_MAP_TOOL, "bmp", "nostart.txt", "nostart.bmp"}).code, 0);
    }
};

TEST_F(ExitStatus, EachKindOfFailureHasOneStatusInEveryProgram) {
    const std::string map = DELVARO_MAP_TOOL, sim = DELVARO_SIM_TOOL, solve = DELVARO_SOLVE_TOOL;
    // The same kind has the same number in every program: 1 the answer no or a run cut
    // short, 2 refused (the command line, an input, an output file), 3 no queued answer.
    const Case cases[] = {
        {"map: done", {map, "text", "map.bmp"}, 0},
        {"map: check finds a problem", {map, "check", "nostart.bmp"}, 1},
        {"map: standard output lost", {map, "text", "map.bmp"}, 1, Stdout::DevFull},
        {"map: no command", {map}, 2},
        {"map: unknown option", {map, "text", "map.bmp", "--frob"}, 2},
        {"map: a word too many", {map, "text", "map.bmp", "more"}, 2},
        {"map: a missing input", {map, "text", "none.bmp"}, 2},
        {"map: an input that is no map", {map, "bmp", "bad.txt", "out.bmp"}, 2},
        {"map: a picture of no map", {map, "png", "bad.txt", "out.png"}, 2},
        {"map: an output folder", {map, "bmp", "map.txt", "folder"}, 2},
        {"sim: done", {sim, "ok.sim"}, 0},
        {"sim: standard output lost", {sim, "ok.sim"}, 1, Stdout::DevFull},
        {"sim: unknown option", {sim, "--frob"}, 2},
        {"sim: two scripts", {sim, "ok.sim", "ok.sim"}, 2},
        {"sim: a missing script", {sim, "none.sim"}, 2},
        {"sim: a bad line", {sim, "bad.sim"}, 2},
        {"sim: an unanswered question", {sim, "asks.sim"}, 3},
        {"solve: standard output lost", {solve, "map.txt", "--quiet"}, 1, Stdout::DevFull},
        {"solve: no level", {solve}, 2},
        {"solve: a bad number", {solve, "1", "--bombs", "100"}, 2},
        {"solve: a level out of range", {solve, "16"}, 2},
        {"solve: a missing map", {solve, "none.bmp"}, 2},
        {"solve: a map with no start", {solve, "nostart.txt", "--quiet"}, 2},
        {"solve: a missing plan", {solve, "map.txt", "--plan", "none.txt"}, 2},
        {"solve: an output folder", {solve, "map.txt", "--output", "folder"}, 2},
#ifdef DELVARO_GAME_TOOL
        {"game: standard output lost", {DELVARO_GAME_TOOL, "--help"}, 1, Stdout::DevFull},
        {"game: unknown option", {DELVARO_GAME_TOOL, "--frob"}, 2},
        {"game: a bad value", {DELVARO_GAME_TOOL, "--level", "16"}, 2},
        {"game: a missing tape", {DELVARO_GAME_TOOL, "--replay", "none.sim"}, 2},
        {"game: a tape with a bad line", {DELVARO_GAME_TOOL, "--replay", "bad.sim"}, 2},
        {"game: a tape in a missing folder", {DELVARO_GAME_TOOL, "--record", "none/t.sim"}, 2},
        {"game: a map to edit that is no map", {DELVARO_GAME_TOOL, "--edit", "bad.txt"}, 2},
#endif
    };
    for (const Case& c : cases) {
        RunSettings settings;
        settings.out = c.out;
        const ToolRun r = Run(c.args, settings);
        EXPECT_EQ(r.code, c.status) << c.what << ": " << r.err;
        // A failure is said in one line (a usage line may follow it); success says nothing.
        if (c.status == 0) {
            EXPECT_EQ(r.err, "") << c.what;
        } else {
            EXPECT_NE(r.err.find('\n'), std::string::npos) << c.what;
        }
    }
}

// Each status a program can end with is in the "Exit status" of its --help and in the
// EXIT STATUS of its manual page.
TEST_F(ExitStatus, TheHelpAndTheManualPageSayEveryStatus) {
    struct Program {
        std::string path;
        const char* page;
        std::vector<int> statuses;
    };
    const Program programs[] = {
        {DELVARO_MAP_TOOL, "delvaro-map.1", {0, 1, 2}},
        {DELVARO_SIM_TOOL, "delvaro-sim.1", {0, 1, 2, 3}},
        {DELVARO_SOLVE_TOOL, "delvaro-solve.1", {0, 1, 2}},
#ifdef DELVARO_GAME_TOOL
        {DELVARO_GAME_TOOL, "delvaro.6", {0, 1, 2}},
#endif
    };
    for (const Program& p : programs) {
        const ToolRun help = Run({p.path, "--help"});
        ASSERT_EQ(help.code, 0) << p.path;
        const size_t at = help.out.find("Exit status: ");
        ASSERT_NE(at, std::string::npos) << p.path;
        const std::string said = " " + help.out.substr(at + 13);
        const std::string page = Slurp(fs::path(DELVARO_SOURCE_DIR) / "assets/man" / p.page);
        const size_t section = page.find(".SH EXIT STATUS\n");
        ASSERT_NE(section, std::string::npos) << p.page;
        const size_t end = page.find(".SH", section + 4);
        const std::string manual = "\n" + page.substr(section + 16, end - section - 16);
        for (int status : p.statuses) {
            const std::string n = std::to_string(status);
            EXPECT_TRUE(said.find(" " + n + " ") != std::string::npos ||
                        said.find("\n" + n + " ") != std::string::npos)
                << p.path << " --help does not say " << n;
            EXPECT_NE(manual.find("\n" + n + " "), std::string::npos)
                << p.page << " does not say " << n;
        }
        // And no status the program never ends with, an old number for instance.
        for (int status = 0; status <= 9; ++status) {
            if (std::find(p.statuses.begin(), p.statuses.end(), status) != p.statuses.end())
                continue;
            const std::string n = std::to_string(status);
            EXPECT_EQ(said.find(" " + n + " "), std::string::npos) << p.path << " says " << n;
            EXPECT_EQ(said.find("\n" + n + " "), std::string::npos) << p.path << " says " << n;
            EXPECT_EQ(manual.find("\n" + n + " "), std::string::npos) << p.page << " says " << n;
        }
    }
}

}  // namespace
}  // namespace delvaro
