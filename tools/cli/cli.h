// Command-line conventions shared by the game and its three tools: --help, --version,
// GNU-style options ("--opt value", "--opt=value", "--" ending the options), one-line
// refusals, bounded whole-number arguments, checked standard output and out of memory.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string_view>
#include <vector>

namespace delvaro::cli {

// The version every program reports, "0.2.0" for example (set by the build).
std::string_view Version();

// What a program does after reading its command line.
enum class Outcome { Run, ExitOk, ExitBad };

// Exit statuses for the two early exits.
constexpr int ExitOkStatus = 0;
constexpr int ExitBadStatus = 2;
int ExitStatus(Outcome outcome);

// One option a program knows, "--level" for example, and whether it takes a value.
struct OptionSpec {
    std::string_view name;
    bool takesValue = false;
};

// A command line split into options, in order, and operands.
struct Arguments {
    struct Option {
        std::string_view name;   // as in its OptionSpec
        std::string_view value;  // "" for an option without one
    };
    std::vector<Option> options;
    std::vector<std::string_view> operands;
};

// Reads argv[1..] against `specs`. "--opt=value" and "--opt value" are the same; "--"
// makes every later word an operand; "-" alone is an operand. --help (or -h) and
// --version, known to every program, are answered on `out` (`help` is the text --help
// prints) and give ExitOk. An unknown option, a missing value or a value given to an
// option that takes none gets one line on `err` and ExitBad.
Outcome ScanArguments(int argc, char** argv, std::string_view program,
                      std::initializer_list<OptionSpec> specs, std::string_view help,
                      std::ostream& out, std::ostream& err, Arguments* arguments);

// Handles --help (prints `usage` to `out`) and --version (prints "PROGRAM VERSION").
// Returns true when `arg` was one of the two and has been answered.
bool AnswerInfoOption(std::string_view arg, std::string_view program, std::string_view usage,
                      std::ostream& out);

// One line on `err`: the program, the option and a hint to --help.
void RefuseOption(std::ostream& err, std::string_view program, std::string_view option);

// One line on `err`: a word the program has no use for, beyond the arguments it takes.
void RefuseArgument(std::ostream& err, std::string_view program, std::string_view argument);

// One line on `err`: the option wants a whole number from `low` to `high`.
void RefuseValue(std::ostream& err, std::string_view program, std::string_view option,
                 std::string_view value, int low, int high);

// True when `text` is a decimal whole number from `low` to `high` (no sign, no spaces).
bool ParseBounded(std::string_view text, int low, int high, int* value);

// Makes running out of memory, in any thread, end the program with one line on standard
// error, "PROGRAM: out of memory", and exit status 1 instead of an abort and a core
// dump. `program` must outlive the program (a string literal).
void ExitOnOutOfMemory(const char* program);

// Flushes standard output (both std::cout and stdio) and returns `status`, or 1 with one
// line on standard error naming the reason when anything written to it was lost (a
// full disk, a closed pipe).
int FinishStandardOutput(std::string_view program, int status);

// The same check in the middle of a run: false, with the line written, when standard
// output has failed.
bool StandardOutputFine(std::string_view program);

}  // namespace delvaro::cli
