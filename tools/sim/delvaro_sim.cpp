// delvaro-sim: plays a script of keys and ticks against the real game, headless.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/sim/runner.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: delvaro-sim [SCRIPT]   (the script is read from standard input "
                     "without one)\n";
        return delvaro::SimRunner::ExitBadScript;
    }
    delvaro::SimRunner runner(std::cout, std::cerr);
    if (argc < 2) return runner.Run(std::cin);

    std::error_code ec;
    std::ifstream script;
    if (!std::filesystem::is_directory(argv[1], ec)) script.open(argv[1], std::ios::binary);
    if (!script) {
        std::cerr << "delvaro-sim: cannot read " << argv[1] << '\n';
        return delvaro::SimRunner::ExitBadScript;
    }
    return runner.Run(script);
}
