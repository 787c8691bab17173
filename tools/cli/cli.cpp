// Command-line conventions shared by the game and its tools.
#include "tools/cli/cli.h"

#ifndef DELVARO_VERSION
#error "the build defines DELVARO_VERSION"
#endif

namespace delvaro::cli {

std::string_view Version() { return DELVARO_VERSION; }

int ExitStatus(Outcome outcome) {
    return outcome == Outcome::ExitBad ? ExitBadStatus : ExitOkStatus;
}

bool AnswerInfoOption(std::string_view arg, std::string_view program, std::string_view usage,
                      std::ostream& out) {
    if (arg == "--help" || arg == "-h") {
        out << usage;
        return true;
    }
    if (arg == "--version") {
        out << program << ' ' << Version() << '\n';
        return true;
    }
    return false;
}

void RefuseOption(std::ostream& err, std::string_view program, std::string_view option) {
    err << program << ": unknown option '" << option << "' (try '" << program << " --help')\n";
}

void RefuseValue(std::ostream& err, std::string_view program, std::string_view option,
                 std::string_view value, int low, int high) {
    err << program << ": " << option << " wants a whole number from " << low << " to " << high
        << ", not '" << value << "' (try '" << program << " --help')\n";
}

bool ParseBounded(std::string_view text, int low, int high, int* value) {
    if (text.empty() || text.size() > 9) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return false;
    *value = n;
    return true;
}

}  // namespace delvaro::cli
