// libFuzzer entry for the game's command line: the words of argv, separated by NUL bytes.
// Options read are in their bounds; --help answers on standard output; a refusal is one
// line on standard error.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/options.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace delvaro;
    std::vector<std::string> words = {"delvaro"};
    std::string word;
    for (size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty() || (size > 0 && data[size - 1] != 0)) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    GameOptions options;
    std::ostringstream out, err;
    const cli::Outcome outcome =
        ParseGameOptions(static_cast<int>(words.size()), argv.data(), &options, out, err);
    switch (outcome) {
        case cli::Outcome::Run:
            fuzz::Check(out.str().empty() && err.str().empty());
            fuzz::Check(options.scale >= 0 && options.scale <= 8);
            fuzz::Check(options.firstLevel >= 0 && options.firstLevel <= 15);
            break;
        case cli::Outcome::ExitOk: fuzz::Check(!out.str().empty() && err.str().empty()); break;
        case cli::Outcome::ExitBad: {
            const std::string e = err.str();
            fuzz::Check(out.str().empty());
            fuzz::Check(e.rfind("delvaro: ", 0) == 0 && e.back() == '\n');
            fuzz::Check(fuzz::PrintableMessage(std::string_view(e).substr(0, e.size() - 1)));
            break;
        }
    }
    return 0;
}
