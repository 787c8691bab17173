// delvaro-sim: plays a script of keys and ticks against the real game, headless.
#include <sys/stat.h>

#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/cli/cli.h"
#include "platform/files.h"
#include "platform/tape/script.h"
#include "tools/sim/runner.h"

namespace {

constexpr std::string_view Program = "delvaro-sim";

// The commands' lines come from the script reader's own table.
std::string Usage() {
    return "usage: delvaro-sim [SCRIPT]   (the script is read from standard input without one)\n"
           "       delvaro-sim --help | --version\n"
           "\n"
           "Plays a script of keys and clock ticks against the game, with no window, and\n"
           "prints what happens. One command a line; '#' starts a comment line:\n" +
           delvaro::SimCommandsHelp() +
           "\n"
           "Exit status: 0 the run ended; 1 standard output that cannot be written, or\n"
           "out of memory; 2 bad arguments, a bad line or a script that cannot be read;\n"
           "3 a question with no queued answer.\n";
}

// A script is a few kilobytes; the recorded winning runs are under 20.
constexpr size_t ScriptLimit = 4 << 20;

int Run(int argc, char** argv) {
    using delvaro::SimRunner;
    namespace cli = delvaro::cli;
    cli::Arguments args;
    const cli::Outcome scanned =
        cli::ScanArguments(argc, argv, Program, {}, Usage(), std::cout, std::cerr, &args);
    if (scanned != cli::Outcome::Run) return cli::StatusOf(scanned);
    if (args.operands.size() > 1) return cli::RefuseArgument(std::cerr, Program, args.operands[1]);
    SimRunner runner(std::cout, std::cerr);
    if (args.operands.empty() || args.operands[0] == "-") {
        // A directory given as standard input reads as nothing at all: say so instead.
        struct stat st;
        if (::fstat(0, &st) == 0 && S_ISDIR(st.st_mode))
            return cli::Refuse(std::cerr, Program, cli::ExitBadInput,
                               "standard input: a directory, not a script");
        const int status = runner.Run(std::cin);
        if (std::cin.bad())
            return cli::Refuse(std::cerr, Program, cli::ExitBadInput,
                               "standard input: cannot be read");
        return status;
    }

    const std::string path(args.operands[0]);
    std::string text, reason;
    if (!delvaro::ReadInputFile(path.c_str(), ScriptLimit, &text, &reason))
        return cli::Refuse(std::cerr, Program, cli::ExitBadInput, path + ": " + reason);
    std::istringstream script(std::move(text));
    return runner.Run(script);
}

}  // namespace

int main(int argc, char** argv) {
    delvaro::cli::ExitOnOutOfMemory("delvaro-sim");
    return delvaro::cli::FinishStandardOutput(Program, Run(argc, argv));
}
