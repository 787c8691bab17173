// The scratch folder the tests of the programs work in, and the one way they run a program.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/unit/file_helpers.h"

namespace delvaro {

// Where a program's standard output goes: the file "stdout" in the folder, a full disk,
// or a pipe nobody reads.
enum class Stdout { File, DevFull, ClosedPipe };

// How a program is run: its standard input and output, its address space, its time.
struct RunSettings {
    Stdout out = Stdout::File;
    std::string in = "/dev/null";  // a file, from the folder
    long memoryKiB = 0;            // 0: no limit
    unsigned seconds = 120;        // then SIGALRM ends it
};

// What a run left: its exit status (-1 when a signal ended it), the signal, and what it
// wrote to standard output (when that was the file) and standard error.
struct ToolRun {
    int code = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs `argv` (argv[0] found on PATH or named by its path) in `folder`, with no shell
// between; standard output and error land in the folder's "stdout" and "stderr".
inline ToolRun RunProgram(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                          const RunSettings& settings = {}) {
    const std::filesystem::path outPath = folder / "stdout", errPath = folder / "stderr";
    int pipeEnds[2] = {-1, -1};
    if (settings.out == Stdout::ClosedPipe && ::pipe(pipeEnds) != 0) return {};
    if (pipeEnds[0] >= 0) ::close(pipeEnds[0]);  // nobody will ever read
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(125);
        int out = pipeEnds[1];
        if (settings.out == Stdout::File)
            out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        else if (settings.out == Stdout::DevFull)
            out = ::open("/dev/full", O_WRONLY);
        const int in = ::open(settings.in.c_str(), O_RDONLY);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || in < 0) ::_exit(125);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // With SIGPIPE ignored a write into the closed pipe fails with EPIPE.
        ::signal(SIGPIPE, settings.out == Stdout::ClosedPipe ? SIG_IGN : SIG_DFL);
        if (settings.memoryKiB > 0) {
            const rlimit limit{static_cast<rlim_t>(settings.memoryKiB) * 1024,
                               static_cast<rlim_t>(settings.memoryKiB) * 1024};
            ::setrlimit(RLIMIT_AS, &limit);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
        }
        ::alarm(settings.seconds);
        std::vector<char*> words;
        for (const std::string& a : argv) words.push_back(const_cast<char*>(a.c_str()));
        words.push_back(nullptr);
        ::execvp(words[0], words.data());
        ::_exit(126);
    }
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ToolRun r;
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    if (settings.out == Stdout::File) r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    return r;
}

// A fresh folder under /tmp for each test, removed after it. `Run` runs a program
// there; `EnterFolder` makes it the test's own working directory too, until the end.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/delvaro-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!old_.empty()) std::filesystem::current_path(old_);
        std::error_code ignored;  // what a test left unreadable stays behind
        std::filesystem::remove_all(dir_, ignored);
    }

    void EnterFolder() {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }

    std::filesystem::path In(const std::string& name) const { return dir_ / name; }

    // `args` as a shell would split them (quote a path with Q), after the program.
    ToolRun Run(const std::string& program, const std::string& args,
                const RunSettings& settings = {}) const {
        return RunProgram(dir_, {"/bin/sh", "-c", "exec '" + program + "' " + args}, settings);
    }
    ToolRun Run(const std::vector<std::string>& argv, const RunSettings& settings = {}) const {
        return RunProgram(dir_, argv, settings);
    }

    std::filesystem::path dir_;

private:
    std::filesystem::path old_;
};

// A path as one word of a shell line.
inline std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace delvaro
