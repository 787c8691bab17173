// Command-line conventions shared by the game and its three tools: --help, --version,
// GNU-style options ("--opt value", "--opt=value", "--" ending the options), one-line
// refusals with one exit status for each kind of failure, checked standard output and
// out of memory. Whole-number arguments are read with `ParseNumber` (world/map_text.h).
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

// How a program ends: one status for each kind of failure, the same in every program,
// and said in each one's --help and manual page. The numbers are older than the names,
// and scripts rely on them, so several kinds share one: 1 is the answer no or a run the
// machine cut short, 2 is anything refused (the command line, an input, an output file).
enum ExitStatus : int {
    ExitDone = 0,  // the work is done
    ExitNo = 1,    // the work's answer is no: a map with problems, no win found in time
    // The machine cut the run short: memory ran out, no display or font, standard output
    // lost, the game's tape no longer written during play. The same number as ExitNo.
    ExitNoResources = 1,
    ExitUsage = 2,  // the command line is wrong: an unknown option, a bad value, a word too many
    // An input cannot be read or is not what it must be: a tape, a script's line, a map,
    // a plan. The same number as ExitUsage.
    ExitBadInput = 2,
    // An output file cannot be written: tried before the work, or its final write failed.
    // The same number as ExitUsage.
    ExitBadOutput = 2,
    ExitUnanswered = 3,  // a script asked a question it queued no answer for (delvaro-sim)
};
// The status of an early exit: ExitDone after --help or --version, ExitUsage otherwise.
int StatusOf(Outcome outcome);

// The one way a program refuses: "PROGRAM: WHAT" on `err`, and `status` to return.
int Refuse(std::ostream& err, std::string_view program, int status, std::string_view what);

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

// The refusals of a command line, each one line on `err` with a hint to --help; they
// return ExitUsage. A command line the program cannot make sense of at all:
int RefuseUsage(std::ostream& err, std::string_view program, std::string_view what);
// An option the program does not know.
int RefuseOption(std::ostream& err, std::string_view program, std::string_view option);
// A word the program has no use for, beyond the arguments it takes.
int RefuseArgument(std::ostream& err, std::string_view program, std::string_view argument);
// The option wants a whole number from `low` to `high`.
int RefuseValue(std::ostream& err, std::string_view program, std::string_view option,
                std::string_view value, int low, int high);

// Makes running out of memory, in any thread, end the program with one line on standard
// error, "PROGRAM: out of memory", and ExitNoResources instead of an abort and a core
// dump. `program` must outlive the program (a string literal).
void ExitOnOutOfMemory(const char* program);

// Flushes standard output (both std::cout and stdio) and returns `status`, or
// ExitNoResources with one line on standard error naming the reason when anything
// written to it was lost (a full disk, a closed pipe).
int FinishStandardOutput(std::string_view program, int status);

// The same check in the middle of a run: false, with the line written, when standard
// output has failed.
bool StandardOutputFine(std::string_view program);

}  // namespace delvaro::cli
