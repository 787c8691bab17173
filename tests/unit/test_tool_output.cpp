// What the programs write when writing fails: a file replaced only when the new one is
// whole (write, sync and rename errors injected with strace), standard output on a full
// disk and into a closed pipe, and running out of memory under an address-space limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cli/cli.h"
#include "tests/unit/level_fixture.h"
#include "tests/unit/tool_fixture.h"

namespace delvaro {
namespace {

namespace fs = std::filesystem;

class ToolOutput : public ScratchFolder {
protected:
    // Runs `args` in the scratch folder with standard output as `mode` says and, when
    // `memoryKiB` is not 0, that much address space.
    ToolRun Run(const std::vector<std::string>& args, Stdout mode = Stdout::File,
                long memoryKiB = 0) const {
        RunSettings settings;
        settings.out = mode;
        settings.memoryKiB = memoryKiB;
        return ScratchFolder::Run(args, settings);
    }

    // The files in the scratch folder other than the runs' own stdout and stderr.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name != "stdout" && name != "stderr") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

bool HaveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

// The arguments that run `args` with the first call of `syscall` failing with `error`.
std::vector<std::string> Injected(const std::string& syscall, const std::string& error,
                                  std::vector<std::string> args) {
    std::vector<std::string> all = {"strace", "-f",
                                    "-o",     "/dev/null",
                                    "-e",     "trace=" + syscall,
                                    "-e",     "inject=" + syscall + ":error=" + error + ":when=1"};
    // The leak checker of a sanitizer build cannot work under strace.
    all.insert(all.end(), {"env", "ASAN_OPTIONS=detect_leaks=0"});
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// A map the solver wins in a moment: the player beside the only diamond.
std::string QuickMap() { return testing::WalledMap({"P*"}); }

// Every command that writes a file, each failure that can strike it, and afterwards the
// old file byte for byte as it was, a non-zero status, the reason named and no
// temporary file left behind.
TEST_F(ToolOutput, AFailedWriteLeavesTheOldFileAsItWas) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
    Write(In("map.txt"), QuickMap());
    const std::string old = "the old file's bytes\n";
    struct Command {
        const char* name;
        std::vector<std::string> args;
        const char* target;
        int status;
    };
    const Command commands[] = {
        {"bmp", {DELVARO_MAP_TOOL, "bmp", "map.txt", "out.bmp"}, "out.bmp", cli::ExitBadOutput},
        {"bmp --24",
         {DELVARO_MAP_TOOL, "bmp", "map.txt", "out.bmp", "--24"},
         "out.bmp",
         cli::ExitBadOutput},
        {"png", {DELVARO_MAP_TOOL, "png", "map.txt", "out.png"}, "out.png", cli::ExitBadOutput},
        {"solve",
         {DELVARO_SOLVE_TOOL, "map.txt", "--quiet", "--output=run.sim"},
         "run.sim",
         cli::ExitBadOutput},
    };
    struct Failure {
        const char* syscall;
        const char* error;
        const char* reason;
    };
    const Failure failures[] = {
        {"write", "ENOSPC", "No space left on device"},
        {"write", "EDQUOT", "Disk quota exceeded"},
        {"fsync", "EIO", "Input/output error"},
        {"rename", "EACCES", "Permission denied"},
    };
    for (const Command& c : commands) {
        for (const Failure& f : failures) {
#if defined(__SANITIZE_ADDRESS__)
            // The sanitizer's own threads probe memory with writes of their own, which
            // the first injected failure would strike instead.
            if (std::string(c.name) == "solve" && std::string(f.syscall) == "write") continue;
#endif
            Write(In(c.target), old);
            const ToolRun r = Run(Injected(f.syscall, f.error, c.args));
            const std::string what = std::string(c.name) + " with " + f.syscall + " " + f.error;
            EXPECT_EQ(r.code, c.status) << what << ": " << r.err;
            EXPECT_EQ(Slurp(In(c.target)), old) << what;
            EXPECT_NE(r.err.find(std::string(c.target) + ": cannot be written: " + f.reason),
                      std::string::npos)
                << what << ": " << r.err;
            EXPECT_EQ(r.err.find("won"), std::string::npos) << what << ": " << r.err;
            EXPECT_EQ(Files(), (std::vector<std::string>{"map.txt", c.target})) << what;
            fs::remove(In(c.target));
        }
        // And with nothing injected the file is replaced, keeping its permissions.
        Write(In(c.target), old);
        fs::permissions(In(c.target), fs::perms(0640));
        const ToolRun r = Run(c.args);
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
        EXPECT_NE(Slurp(In(c.target)), old) << c.name;
        EXPECT_EQ(fs::status(In(c.target)).permissions(), fs::perms(0640)) << c.name;
        EXPECT_EQ(Files(), (std::vector<std::string>{"map.txt", c.target})) << c.name;
        fs::remove(In(c.target));
    }
}

// A real full disk: a 256 KiB tmpfs, mounted in a mount namespace of the test's own so
// that it goes when the run ends, filled to the last block. Needs root (or the right to
// mount); elsewhere the injected failures above stand in for it.
TEST_F(ToolOutput, AFullDiskLeavesTheOldFileAsItWas) {
    if (std::system("unshare -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "cannot mount";
    Write(In("map.txt"), QuickMap());
    struct Command {
        const char* name;
        std::string args;
        const char* target;
        int status;
    };
    const std::string map = std::string("'") + DELVARO_MAP_TOOL + "'";
    const std::string solve = std::string("'") + DELVARO_SOLVE_TOOL + "'";
    const Command commands[] = {
        {"bmp", map + " bmp map.txt full/out.bmp", "out.bmp", cli::ExitBadOutput},
        {"png", map + " png map.txt full/out.png", "out.png", cli::ExitBadOutput},
        {"solve", solve + " map.txt --quiet --output full/run.sim", "run.sim", cli::ExitBadOutput},
    };
    for (const Command& c : commands) {
        const std::string target = std::string("full/") + c.target;
        const std::string script =
            "mkdir -p full && mount -t tmpfs -o size=256k tmpfs full && printf old >" + target +
            " && { head -c 1M /dev/zero >full/filler 2>/dev/null; true; } && " + c.args +
            " 2>stderr; echo \\$? >status; cat " + target + " >after; ls -a full >listing";
        const std::string command =
            "cd '" + dir_.string() + "' && unshare -m sh -c \"" + script + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.name;
        EXPECT_EQ(Slurp(In("status")), std::to_string(c.status) + "\n") << c.name;
        EXPECT_EQ(Slurp(In("after")), "old") << c.name;
        EXPECT_NE(Slurp(In("stderr")).find(target + ": cannot be written: No space left on device"),
                  std::string::npos)
            << c.name << ": " << Slurp(In("stderr"));
        EXPECT_EQ(Slurp(In("listing")), ".\n..\nfiller\n" + std::string(c.target) + "\n") << c.name;
        // The folder the tmpfs was mounted on is an empty folder again.
        EXPECT_TRUE(fs::is_empty(In("full"))) << c.name;
    }
}

// Outputs that cannot be written are refused before any work, and the input survives.
TEST_F(ToolOutput, AnOutputThatCannotBeWrittenIsRefusedFirst) {
    Write(In("map.txt"), QuickMap());
    fs::create_directory(In("folder"));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{DELVARO_MAP_TOOL, "bmp", "map.txt", "map.txt"},
         cli::ExitBadOutput,
         "delvaro-map: map.txt: cannot be written: the same file as the input map.txt\n"},
        {{DELVARO_MAP_TOOL, "png", "map.txt", "./map.txt"},
         cli::ExitBadOutput,
         "delvaro-map: ./map.txt: cannot be written: the same file as the input map.txt\n"},
        {{DELVARO_MAP_TOOL, "bmp", "map.txt", "folder"},
         cli::ExitBadOutput,
         "delvaro-map: folder: cannot be written: a directory\n"},
        {{DELVARO_MAP_TOOL, "bmp", "map.txt", "none/out.bmp"},
         cli::ExitBadOutput,
         "delvaro-map: none/out.bmp: cannot be written: No such file or directory\n"},
        {{DELVARO_MAP_TOOL, "png", "map.txt", "/dev/null"},
         cli::ExitBadOutput,
         "delvaro-map: /dev/null: cannot be written: not a regular file\n"},
        {{DELVARO_SOLVE_TOOL, "map.txt", "--output", "map.txt"},
         cli::ExitBadOutput,
         "delvaro-solve: map.txt: cannot be written: the same file as the input map.txt\n"},
        {{DELVARO_SOLVE_TOOL, "1", "--output=none/run.sim"},
         cli::ExitBadOutput,
         "delvaro-solve: none/run.sim: cannot be written: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = Run(c.args);
        EXPECT_EQ(r.code, c.status) << c.args[1] << " " << c.args[2];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(Slurp(In("map.txt")), QuickMap());
        EXPECT_EQ(Files(), (std::vector<std::string>{"folder", "map.txt"}));
    }
}

// Standard output that takes nothing: a full disk, or a pipe nobody reads with SIGPIPE
// ignored. Every program and every answer says so in one line with status 1, a run the
// machine cut short.
TEST_F(ToolOutput, LostStandardOutputIsAnError) {
    Write(In("map.txt"), QuickMap());
    Write(In("run.sim"), "start 1\ndump\ndump objects\n");
    ASSERT_EQ(Run({DELVARO_MAP_TOOL, "bmp", "map.txt", "map.bmp"}).code, 0);
    const std::vector<std::vector<std::string>> commands = {
        {DELVARO_MAP_TOOL, "--help"},          {DELVARO_MAP_TOOL, "--version"},
        {DELVARO_MAP_TOOL, "text", "map.bmp"}, {DELVARO_MAP_TOOL, "check", "map.bmp"},
        {DELVARO_SIM_TOOL, "--help"},          {DELVARO_SIM_TOOL, "--version"},
        {DELVARO_SIM_TOOL, "run.sim"},         {DELVARO_SOLVE_TOOL, "--help"},
        {DELVARO_SOLVE_TOOL, "--version"},     {DELVARO_SOLVE_TOOL, "map.txt", "--quiet"},
#ifdef DELVARO_GAME_TOOL
        {DELVARO_GAME_TOOL, "--help"},         {DELVARO_GAME_TOOL, "--version"},
#endif
    };
    const std::pair<Stdout, const char*> outputs[] = {
        {Stdout::DevFull, "No space left on device"},
        {Stdout::ClosedPipe, "Broken pipe"},
    };
    for (const auto& args : commands) {
        const std::string program = fs::path(args[0]).filename().string();
        ASSERT_EQ(Run(args).code, 0) << program << " " << args[1];
        for (const auto& [mode, reason] : outputs) {
            const ToolRun r = Run(args, mode);
            EXPECT_EQ(r.code, cli::ExitNoResources) << program << " " << args[1] << ": " << r.err;
            // The one line ends what the program says (the solver's progress line may come
            // before it), and a run that went nowhere is never reported as won.
            const std::string line = program + ": cannot write standard output: " + reason + "\n";
            EXPECT_TRUE(r.err.size() >= line.size() &&
                        r.err.compare(r.err.size() - line.size(), line.size(), line) == 0)
                << program << " " << args[1] << ": " << r.err;
            EXPECT_EQ(r.err.find(line), r.err.size() - line.size()) << "told twice: " << r.err;
            EXPECT_EQ(r.err.find("won"), std::string::npos) << r.err;
        }
    }
}

// Too little memory for the work: one line and status 1, never an abort.
TEST_F(ToolOutput, OutOfMemoryIsOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#else
    Write(In("map.txt"), QuickMap());
    const std::string run = std::string(DELVARO_SOURCE_DIR) + "/assets/levels/runs/level1.sim";
    struct Case {
        std::vector<std::string> args;
        long memoryKiB;
    };
    const Case cases[] = {
        {{DELVARO_MAP_TOOL, "png", "map.txt", "map.png"}, 20000},
        {{DELVARO_SIM_TOOL, run}, 10000},
        {{DELVARO_SOLVE_TOOL, "1", "--width", "100000", "--quiet"}, 200000},
    };
    for (const Case& c : cases) {
        const std::string program = fs::path(c.args[0]).filename().string();
        const ToolRun r = Run(c.args, Stdout::File, c.memoryKiB);
        EXPECT_EQ(r.signal, 0) << program;
        EXPECT_EQ(r.code, cli::ExitNoResources) << program << ": " << r.err;
        EXPECT_EQ(r.err, program + ": out of memory\n");
    }
    EXPECT_FALSE(fs::exists(In("map.png")));
#endif
}

}  // namespace
}  // namespace delvaro
