// Command-line conventions shared by the game and its three tools: --help, --version,
// one-line refusals of unknown options, bounded whole-number arguments.
#pragma once

#include <ostream>
#include <string_view>

namespace delvaro::cli {

// The version every program reports, "0.2.0" for example (set by the build).
std::string_view Version();

// What a program does after reading its command line.
enum class Outcome { Run, ExitOk, ExitBad };

// Exit statuses for the two early exits.
constexpr int ExitOkStatus = 0;
constexpr int ExitBadStatus = 2;
int ExitStatus(Outcome outcome);

// Handles --help (prints `usage` to `out`) and --version (prints "PROGRAM VERSION").
// Returns true when `arg` was one of the two and has been answered.
bool AnswerInfoOption(std::string_view arg, std::string_view program, std::string_view usage,
                      std::ostream& out);

// One line on `err`: the program, the option and a hint to --help.
void RefuseOption(std::ostream& err, std::string_view program, std::string_view option);

// One line on `err`: the option wants a whole number from `low` to `high`.
void RefuseValue(std::ostream& err, std::string_view program, std::string_view option,
                 std::string_view value, int low, int high);

// True when `text` is a decimal whole number from `low` to `high` (no sign, no spaces).
bool ParseBounded(std::string_view text, int low, int high, int* value);

}  // namespace delvaro::cli
