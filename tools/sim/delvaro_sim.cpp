// delvaro-sim: plays a script of keys and ticks against the real game, headless.
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "tools/cli/cli.h"
#include "tools/sim/runner.h"

namespace {

constexpr std::string_view Program = "delvaro-sim";

constexpr const char* Usage =
    "usage: delvaro-sim [SCRIPT]   (the script is read from standard input without one)\n"
    "       delvaro-sim --help | --version\n"
    "\n"
    "Plays a script of keys and clock ticks against the game, with no window, and\n"
    "prints what happens. One command a line; '#' starts a comment line:\n"
    "  screen W H            the screen size (1024 768 unless given), first only\n"
    "  start N [external]    a new game at built-in level N, or from levelN.bmp\n"
    "  bombs N               the player's bombs in the game in progress, 0 to 99\n"
    "  key NAME [ctrl] [shift] [alt]   Enter Esc F2 Pause Left Right Up Down\n"
    "  answer yes|no         the answer to the next question\n"
    "  tick [N]              N intervals of the 150 ms clock\n"
    "  focus lost|gained     the window loses or gains the focus\n"
    "  close                 the window is closed; the run ends\n"
    "  dump [objects]        print the state, or the object tables\n"
    "\n"
    "Exit status: 0 the run ended, 2 a bad line or a script that cannot be read,\n"
    "3 a question with no queued answer.\n";

// A script is a few kilobytes; the recorded winning runs are under 20.
constexpr size_t ScriptLimit = 4 << 20;

}  // namespace

int main(int argc, char** argv) {
    using delvaro::SimRunner;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (delvaro::cli::AnswerInfoOption(arg, Program, Usage, std::cout)) return 0;
        if (arg.size() > 1 && arg[0] == '-') {
            delvaro::cli::RefuseOption(std::cerr, Program, arg);
            return SimRunner::ExitBadScript;
        }
        if (path != nullptr) {
            std::cerr << "delvaro-sim: one script at most, found '" << arg << "' after '" << path
                      << "' (try 'delvaro-sim --help')\n";
            return SimRunner::ExitBadScript;
        }
        path = argv[i];
    }
    SimRunner runner(std::cout, std::cerr);
    if (path == nullptr) return runner.Run(std::cin);

    std::string text, reason;
    if (!delvaro::ReadInputFile(path, ScriptLimit, &text, &reason)) {
        std::cerr << "delvaro-sim: " << path << ": " << reason << '\n';
        return SimRunner::ExitBadScript;
    }
    std::istringstream script(std::move(text));
    return runner.Run(script);
}
