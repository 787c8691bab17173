// delvaro-sim run as a program: its command line and the script files it refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/unit/file_helpers.h"

namespace delvaro {
namespace {

namespace fs = std::filesystem;

struct Result {
    int code;
    std::string out;
    std::string err;
};

class SimTool : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/delvaro-sim-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool in the scratch directory; a run that would wait for ever is cut at 20 s.
    Result Run(const std::string& args) const {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        std::string command = "cd '" + dir_.string() + "' && timeout 20 '" DELVARO_SIM_TOOL "' " +
                              args + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
        int status = std::system(command.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return {code, Slurp(out), Slurp(err)};
    }

    fs::path dir_;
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
        Result r = Run("'" + c.file + "'");
        EXPECT_EQ(r.code, 2) << c.file;
        EXPECT_EQ(r.err, "delvaro-sim: " + c.file + ": " + c.reason + "\n") << c.file;
        EXPECT_EQ(r.out, "") << c.file;
    }
    // A directory as standard input reads as nothing; it is refused, not run as empty.
    for (const std::string& args : {std::string(""), std::string("-")}) {
        const fs::path err = dir_ / "stderr";
        const std::string command = "cd '" + dir_.string() + "' && '" DELVARO_SIM_TOOL "' " + args +
                                    " <folder >stdout 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << "'" << args << "'";
        EXPECT_EQ(Slurp(err), "delvaro-sim: standard input: a directory, not a script\n");
    }
    // Words that are not commands are shown with their odd bytes escaped, on one line.
    {
        std::ofstream script(dir_ / "odd.sim", std::ios::binary);
        script << std::string("start 1\nkey Le\0ft\xFF\n", 20);
    }
    Result odd = Run("odd.sim");
    EXPECT_EQ(odd.code, 2);
    EXPECT_EQ(odd.err,
              "delvaro-sim: line 2: unknown key \"Le\\x00ft\\xFF\" (Enter, Esc, F2, Pause, "
              "Left, Right, Up or Down)\n");
}

TEST_F(SimTool, HelpVersionUnknownOptionsAndOneScript) {
    Result version = Run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "delvaro-sim 0.2.0\n");
    Result help = Run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: delvaro-sim [SCRIPT]", 0), 0u) << help.out;
    Result unknown = Run("--frob");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "delvaro-sim: unknown option '--frob' (try 'delvaro-sim --help')\n");
    Result two = Run("a.sim b.sim");
    EXPECT_EQ(two.code, 2);
    EXPECT_EQ(two.err, "delvaro-sim: unexpected argument 'b.sim' (try 'delvaro-sim --help')\n");
    {
        std::ofstream script(dir_ / "try.sim");
        script << "start 1\ndump\n";
    }
    Result ok = Run("try.sim");
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.out.rfind("level=1 ", 0), 0u) << ok.out;
}

}  // namespace
}  // namespace delvaro
