// delvaro-sim run as a program: its command line and the script files it refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/cli/cli.h"
#include "tests/unit/tool_fixture.h"

namespace delvaro {
namespace {

namespace fs = std::filesystem;

// Runs the tool in the scratch folder; a run that would wait for ever is cut at 20 s.
class SimTool : public ScratchFolder {
protected:
    ToolRun Run(const std::string& args, const std::string& input = "/dev/null") const {
        RunSettings settings;
        settings.in = input;
        settings.seconds = 20;
        return ScratchFolder::Run(DELVARO_SIM_TOOL, args, settings);
    }
};

TEST_F(SimTool, ScriptsThatAreNoFilesOrTooLargeAreRefusedInOneLine) {
    fs::create_directory(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    {
        std::ofstream big(dir_ / "big.sim", std::ios::binary);
        big << std::string((4 << 20) + 1, '#');
    }
    struct Case {
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {"missing.sim", "no such file"},
        {"folder", "not a regular file"},
        {"fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {"big.sim", "too large (4194305 bytes; at most 4194304 are read)"},
    };
    for (const Case& c : cases) {
        ToolRun r = Run("'" + c.file + "'");
        EXPECT_EQ(r.code, cli::ExitBadInput) << c.file;
        EXPECT_EQ(r.err, "delvaro-sim: " + c.file + ": " + c.reason + "\n") << c.file;
        EXPECT_EQ(r.out, "") << c.file;
    }
    // A directory as standard input reads as nothing; it is refused, not run as empty.
    for (const std::string& args : {std::string(""), std::string("-")}) {
        const ToolRun r = Run(args, "folder");
        EXPECT_EQ(r.code, cli::ExitBadInput) << "'" << args << "'";
        EXPECT_EQ(r.err, "delvaro-sim: standard input: a directory, not a script\n");
    }
    // Words that are not commands are shown with their odd bytes escaped, on one line.
    {
        std::ofstream script(dir_ / "odd.sim", std::ios::binary);
        script << std::string("start 1\nkey Le\0ft\xFF\n", 20);
    }
    ToolRun odd = Run("odd.sim");
    EXPECT_EQ(odd.code, cli::ExitBadInput);
    EXPECT_EQ(odd.err,
              "delvaro-sim: line 2: unknown key \"Le\\x00ft\\xFF\" (Enter, Esc, F2, Pause, "
              "Left, Right, Up or Down)\n");
}

TEST_F(SimTool, HelpVersionUnknownOptionsAndOneScript) {
    ToolRun version = Run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "delvaro-sim 0.2.0\n");
    ToolRun help = Run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: delvaro-sim [SCRIPT]", 0), 0u) << help.out;
    ToolRun unknown = Run("--frob");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "delvaro-sim: unknown option '--frob' (try 'delvaro-sim --help')\n");
    ToolRun two = Run("a.sim b.sim");
    EXPECT_EQ(two.code, 2);
    EXPECT_EQ(two.err, "delvaro-sim: unexpected argument 'b.sim' (try 'delvaro-sim --help')\n");
    {
        std::ofstream script(dir_ / "try.sim");
        script << "start 1\ndump\n";
    }
    ToolRun ok = Run("try.sim");
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.out.rfind("level=1 ", 0), 0u) << ok.out;
}

}  // namespace
}  // namespace delvaro
