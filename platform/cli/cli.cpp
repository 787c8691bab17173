// Command-line conventions shared by the game and its tools.
#include "platform/cli/cli.h"

#include <unistd.h>

#include <atomic>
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

// Reads command lines, words refusals, and ends a program properly when memory or standard output
// fails. ScanArguments passes over argv twice, first for --help and --version, then to sort the
// words into options and operands. Refusals of the command line go through RefuseCommandLine to
// Refuse, which writes the line and returns the status. ExitOnOutOfMemory installs process-wide
// handlers and so belongs before the work; FinishStandardOutput belongs after the last output.
std::string_view Version() { return DELVARO_VERSION; }

int StatusOf(Outcome outcome) { return outcome == Outcome::ExitBad ? ExitUsage : ExitDone; }

int Refuse(std::ostream& err, std::string_view program, int status, std::string_view what) {
    err << program << ": " << what << '\n';
    return status;
}

namespace {

// A refusal of the command line ends with where to look.
int RefuseCommandLine(std::ostream& err, std::string_view program, const std::string& what) {
    return Refuse(err, program, ExitUsage, what + " (try '" + std::string(program) + " --help')");
}

}  // namespace

Outcome ScanArguments(int argc, char** argv, std::string_view program,
                      std::initializer_list<OptionSpec> specs, std::string_view help,
                      std::ostream& out, std::ostream& err, Arguments* arguments) {
    // --help and --version anywhere among the options answer first, whatever else is there.
    for (int i = 1; i < argc; ++i) {
        // This pass does not know which options take values, so --help is answered even where the
        // second pass would have taken it as an option's value.
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (AnswerInfoOption(arg, program, help, out)) return Outcome::ExitOk;
    }
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The size test comes before arg[0], so an empty word is an operand and is never indexed.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            arguments->operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only words that begin with "--" are split at '='. For "--level=3", equals is 7, the name
        // is "--level" and the value "3"; without '=', npos makes the name the whole word.
        const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : specs)
            if (s.name == name) spec = &s;
        if (spec == nullptr) {
            RefuseOption(err, program, name);
            return Outcome::ExitBad;
        }
        // Name and value are views, into the spec's text and argv, so both must outlive
        // `arguments`.
        Arguments::Option option{spec->name, {}};
        if (!spec->takesValue) {
            if (equals != std::string_view::npos) {
                RefuseCommandLine(err, program, EscapeForMessage(name) + " takes no value");
                return Outcome::ExitBad;
            }
        } else if (equals != std::string_view::npos) {
            // "--level=" gives an empty value here and does not take the next word.
            option.value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next word is the value whatever it looks like, a leading '-' included; ++i keeps
            // the loop from reading it again.
            option.value = argv[++i];
        } else {
            RefuseCommandLine(err, program, std::string(name) + " needs a value");
            return Outcome::ExitBad;
        }
        // A repeated option is added again, in order; which one counts is left to the caller.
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

int RefuseUsage(std::ostream& err, std::string_view program, std::string_view what) {
    return RefuseCommandLine(err, program, std::string(what));
}

int RefuseOption(std::ostream& err, std::string_view program, std::string_view option) {
    return RefuseCommandLine(err, program, "unknown option '" + EscapeForMessage(option) + "'");
}

int RefuseArgument(std::ostream& err, std::string_view program, std::string_view argument) {
    return RefuseCommandLine(err, program,
                             "unexpected argument '" + EscapeForMessage(argument) + "'");
}

int RefuseValue(std::ostream& err, std::string_view program, std::string_view option,
                std::string_view value, int low, int high) {
    return RefuseCommandLine(err, program,
                             std::string(option) + " wants a whole number from " +
                                 std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                                 EscapeForMessage(value) + "'");
}

namespace {

// Only the pointer is kept, so that the name can be printed without allocating.
const char* outOfMemoryProgram = "delvaro";

// Nothing here may allocate: one write of a line built in place, then the exit. When
// several threads run short at once (the solver's), the first says it and the others
// wait for the exit it makes.
std::atomic_flag outOfMemoryTold = ATOMIC_FLAG_INIT;

[[noreturn]] void SayOutOfMemory() {
    // test_and_set returns the old value: false for the first thread, which goes on to write, and
    // true for later ones. pause returns after a handled signal, hence the loop around it.
    if (outOfMemoryTold.test_and_set()) {
        for (;;) ::pause();
    }
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s: out of memory\n", outOfMemoryProgram);
    if (n > 0) {
        const ssize_t ignored = ::write(2, line, static_cast<size_t>(n));
        (void)ignored;
    }
    ::_exit(ExitNoResources);
}

// A thread the system cannot make for want of memory is the same shortage.
void OnTerminate() {
    // There is no current exception when terminate was called for another reason, such as
    // destroying a joinable thread; that goes straight to abort.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            // Throwing it again is the way to sort it by type. Whatever is not a shortage falls
            // through to abort, since a terminate handler must not return.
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
    // Set before the handlers are installed, so that they find the right name.
    outOfMemoryProgram = program;
    std::set_new_handler(SayOutOfMemory);
    std::set_terminate(OnTerminate);
}

bool StandardOutputFine(std::string_view program) {
    // The loss is told once, however often it is asked about.
    static bool told = false;
    // A failure is final: later calls return false without trying the stream again.
    if (told) return false;
    // std::cout first, since its flush may hand bytes to stdio, which fflush then writes out.
    std::cout.flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    // Saved at once, before another call can change errno. ferror below also catches a write that
    // failed earlier, when this flush had nothing left to write and succeeded; errno is then 0.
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
    // EIO stands in when the second try gives no reason either.
    std::cerr << program
              << ": cannot write standard output: " << std::strerror(error != 0 ? error : EIO)
              << '\n';
    told = true;
    return false;
}

int FinishStandardOutput(std::string_view program, int status) {
    // Lost output overrides the status given, even a refusal's: ExitUsage (2) becomes
    // ExitNoResources (1).
    return StandardOutputFine(program) ? status : ExitNoResources;
}

}  // namespace delvaro::cli
