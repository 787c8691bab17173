// Command-line conventions shared by the game and its tools.
#include "tools/cli/cli.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <system_error>

#include "world/map_text.h"

#ifndef DELVARO_VERSION
#error "the build defines DELVARO_VERSION"
#endif

namespace delvaro::cli {

// Splits a program's command line, words its refusals and guards its way out. ScanArguments runs
// AnswerInfoOption over the words first, then sorts them into options and operands; ExitStatus
// turns an early Outcome into the exit status. A caller reads a number with ParseBounded and can
// answer a false with RefuseValue. ExitOnOutOfMemory belongs at the start of main, since it covers
// only what happens after it, and FinishStandardOutput at the end, once everything is written. Two
// statics carry state between calls: the name for the out-of-memory line and whether lost output
// has been reported.
std::string_view Version() { return DELVARO_VERSION; }

int ExitStatus(Outcome outcome) {
    return outcome == Outcome::ExitBad ? ExitBadStatus : ExitOkStatus;
}

Outcome ScanArguments(int argc, char** argv, std::string_view program,
                      std::initializer_list<OptionSpec> specs, std::string_view help,
                      std::ostream& out, std::ostream& err, Arguments* arguments) {
    // --help and --version anywhere among the options answer first, whatever else is there.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Words after "--" are operands, so a file named --help can still be given. Option values
        // are not told apart in this pass: "--level --help" prints the help.
        if (arg == "--") break;
        if (AnswerInfoOption(arg, program, help, out)) return Outcome::ExitOk;
    }
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The empty word and "-" are operands. Other words with a leading dash, "-5" included, are
        // looked up as options unless the option before them takes them as its value.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            arguments->operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only words starting with "--" split, and at the first "=": "--opt=a=b" gives the name
        // "--opt" and the value "a=b", while "-o=3" stays whole. Without a "=", npos makes substr
        // return the whole word.
        const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : specs)
            if (s.name == name) spec = &s;
        if (spec == nullptr) {
            RefuseOption(err, program, name);
            return Outcome::ExitBad;
        }
        // Name and value are views, into the spec's text and into argv, so both must outlive
        // `arguments`.
        Arguments::Option option{spec->name, {}};
        if (!spec->takesValue) {
            if (equals != std::string_view::npos) {
                err << program << ": " << EscapeForMessage(name) << " takes no value (try '"
                    << program << " --help')\n";
                return Outcome::ExitBad;
            }
        } else if (equals != std::string_view::npos) {
            option.value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next word is the value whatever it looks like, "--" and "-5" included; ++i keeps
            // the loop from reading it a second time.
            option.value = argv[++i];
        } else {
            err << program << ": " << name << " needs a value (try '" << program << " --help')\n";
            return Outcome::ExitBad;
        }
        arguments->options.push_back(option);
    }
    return Outcome::Run;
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
    err << program << ": unknown option '" << EscapeForMessage(option) << "' (try '" << program
        << " --help')\n";
}

void RefuseArgument(std::ostream& err, std::string_view program, std::string_view argument) {
    err << program << ": unexpected argument '" << EscapeForMessage(argument) << "' (try '"
        << program << " --help')\n";
}

void RefuseValue(std::ostream& err, std::string_view program, std::string_view option,
                 std::string_view value, int low, int high) {
    err << program << ": " << option << " wants a whole number from " << low << " to " << high
        << ", not '" << EscapeForMessage(value) << "' (try '" << program << " --help')\n";
}

bool ParseBounded(std::string_view text, int low, int high, int* value) {
    // Nine digits reach 999,999,999 at most, which fits a 32-bit int, so the sum below cannot
    // overflow. Leading zeros count as digits: "007" is 7, but ten digits are refused however
    // small the number. On false, *value keeps its old content.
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

namespace {

const char* outOfMemoryProgram = "delvaro";

// Nothing here may allocate: one write of a line built in place, then the exit.
[[noreturn]] void SayOutOfMemory() {
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s: out of memory\n", outOfMemoryProgram);
    if (n > 0) {
        const ssize_t ignored = ::write(2, line, static_cast<size_t>(n));
        (void)ignored;
    }
    ::_exit(1);
}

// A thread the system cannot make for want of memory is the same shortage.
void OnTerminate() {
    if (std::exception_ptr current = std::current_exception()) {
        // Rethrowing lets the catch clauses sort the exception by type. One that is no memory
        // shortage, like a terminate without an exception, ends in the abort below.
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            SayOutOfMemory();
        } catch (const std::system_error& e) {
            if (e.code() == std::errc::resource_unavailable_try_again ||
                e.code() == std::errc::not_enough_memory)
                SayOutOfMemory();
        } catch (...) {}
    }
    std::abort();
}

}  // namespace

void ExitOnOutOfMemory(const char* program) {
    outOfMemoryProgram = program;
    // The handler runs inside the failing `new` and does not return, so no exception unwinds the
    // stack there. The terminate handler covers uncaught shortages thrown by other means, such as
    // a thread that could not start.
    std::set_new_handler(SayOutOfMemory);
    std::set_terminate(OnTerminate);
}

bool StandardOutputFine(std::string_view program) {
    // The loss is told once, however often it is asked about.
    static bool told = false;
    if (told) return false;
    std::cout.flush();
    // Cleared so that a nonzero errno after the flush belongs to this flush and not to some older
    // call.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    int error = errno;
    if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
    if (error == 0) {
        // The write that failed was an earlier one: one more byte tells the reason again.
        std::clearerr(stdout);
        std::fputc('\n', stdout);
        errno = 0;
        std::fflush(stdout);
        error = errno;
    }
    // When even the extra byte yields no reason, EIO stands in, so the line does not end in the
    // text for "no error".
    std::cerr << program
              << ": cannot write standard output: " << std::strerror(error != 0 ? error : EIO)
              << '\n';
    told = true;
    return false;
}

int FinishStandardOutput(std::string_view program, int status) {
    // Lost output replaces whatever status the run had, a 2 as well as a 0.
    return StandardOutputFine(program) ? status : 1;
}

}  // namespace delvaro::cli
