// delvaro-solve: finds a winning run of a level on the real rules and writes it as a
// delvaro-sim script.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "assets/embedded.h"
#include "platform/cli/cli.h"
#include "platform/files.h"
#include "platform/map_file.h"
#include "tools/solve/measure.h"
#include "tools/solve/solver.h"
#include "world/level_files.h"
#include "world/map_text.h"

namespace {

constexpr const char* Program = "delvaro-solve";
// 4 << 20 is 4,194,304 bytes. It is the limit handed to ReadInputFile for a plan and for a run;
// LoadMapFile reads its map without it.
constexpr size_t MaxFile = 4 << 20;  // a map or a plan is far smaller

// The ranges and the 600-second default are written out by hand here, while Run holds the values
// that count: its table of number options and its initial values. Change both together, or the
// help will promise bounds that the parser refuses.
constexpr const char* Usage =
    "usage: delvaro-solve LEVEL [--plan FILE] [--bombs N] [--width N] [--seconds N]\n"
    "                     [--jobs N] [--searches S] [--setting K] [--output FILE] [--quiet]\n"
    "       delvaro-solve --measure LEVEL [--run FILE] [--seconds N] [--jobs N]\n"
    "\n"
    "Finds a run that wins LEVEL without losing a life, on the game's own rules, and\n"
    "writes it as a delvaro-sim script (to standard output, or to --output FILE).\n"
    "\n"
    "  LEVEL           a built-in level, 1 to 15, or a map file: a bitmap the game reads\n"
    "                  or the text form delvaro-map reads (the run then plays it as\n"
    "                  external level 1, from \"level1.bmp\" in the working directory)\n"
    "  --plan FILE     the order of sub-goals to reach (see below)\n"
    "  --bombs N       the bombs the player holds when the level starts, 0 to 99, as\n"
    "                  if carried over (default a new game's 5); the script then sets\n"
    "                  them with \"bombs N\" after its start line\n"
    "  --width N       the states kept at each tick of a sub-goal's search, 10 to\n"
    "                  100000 (default 600): wider is slower but finds ways that a\n"
    "                  narrow search loses, such as waiting for a guard to pass\n"
    "  --seconds N     give up after N seconds (default 600)\n"
    "  --jobs N        use N threads, 1 to 256 (default the machine's cores): unless\n"
    "                  --searches says otherwise, N differently set searches side by\n"
    "                  side, settings 0 to N-1, each its own beam width, order of\n"
    "                  sub-goals and cost of a bomb; the first win is kept and the\n"
    "                  others stop\n"
    "  --searches S    run settings 0 to S-1 (1 to 256), the N threads shared among\n"
    "                  them: each search plays the states of a tick on its threads\n"
    "  --setting K     run only setting K (0 to 1023), the one a run's header names,\n"
    "                  on all N threads\n"
    "  --output FILE   write the script there; when no win is found, the best partial\n"
    "                  run is written there too\n"
    "  --quiet         no progress line on standard error\n"
    "\n"
    "A plan has one sub-goal a line, reached in order; '#' starts a comment:\n"
    "  diamond C R     collect the diamond that is in column C, row R when the level starts\n"
    "  kill C R        kill the enemy that is in column C, row R when the level starts\n"
    "  reach C R       bring the player to column C, row R\n"
    "  wait N          stand still where the player is for N ticks (1 to 2000)\n"
    "  wait C R N      bring the player to column C, row R, then stand still N ticks\n"
    "Columns are 0 to 59 from the left, rows 0 to 39 from the top. After the plan the\n"
    "solver goes on by itself, nearest diamond or enemy first.\n"
    "\n"
    "Which run is kept does not depend on timing: of the searches that win, the one\n"
    "that spent the fewest states is kept (the lower setting on a tie), and a search\n"
    "stops once it has spent more states than that win. A search takes the same way\n"
    "on any number of threads. So the same level, plan, settings (--searches, else\n"
    "--jobs, or --setting) and program give the same run, with two limits that depend\n"
    "on the machine: --seconds, and a search still short of the winner's states half as\n"
    "long again after the first win is stopped (then --setting K, named in the run's\n"
    "header, gives that run again on any machine).\n"
    "\n"
    "--measure LEVEL prints one line of figures for a built-in level (or a map) and its\n"
    "committed run (assets/levels/runs/levelN.sim, or --run FILE): enemies awake at the\n"
    "start, stones and bombs to spare, the effort of a planless solve in --seconds\n"
    "(default 60), and the share of 20 ordinary mistakes along the run after which the\n"
    "rest of the run or a short search still wins. README: \"Is my level winnable?\".\n"
    "\n"
    "Exit status: 0 a winning run was written; 1 none was found in time (or Ctrl+C),\n"
    "a lost standard output, or out of memory; 2 bad arguments, a map, plan or run\n"
    "that cannot be read or used, or an output file that cannot be written.\n";

// At namespace scope because a signal handler takes no argument that could carry it, and because
// the solver holds a pointer to it (options.stop) for as long as it runs.
std::atomic<bool> interrupted{false};

// A signal may arrive in the middle of an allocation or a write, so the handler does no more than
// store a flag. The work of stopping, and of writing what was found, stays with the normal flow in
// Run.
void OnInterrupt(int) { interrupted.store(true); }

// Hands back an exit status, so that a caller can print its message and leave with one return
// statement.
int Refuse(int status, const std::string& what) {
    return delvaro::cli::Refuse(std::cerr, Program, status, what);
}

// A map file as the bitmap bytes the game would read from "level1.bmp".
int LoadMapFile(const std::string& path, delvaro::solve::MapSource* source) {
    using namespace delvaro;
    // The picture is needed just for the conversion below; what the caller gets is the bytes in
    // source->bitmap.
    MapPicture map;
    std::string reason;
    if (!ReadMapFile(path.c_str(), MapForm::Either, &map, &reason, &source->bitmap))
        return Refuse(cli::ExitBadInput, path + ": " + reason);
    // ReadMapFile may leave source->bitmap empty and give the picture alone. The picture is then
    // encoded as a 24-bit bitmap, so that later steps find bytes whichever form was read; bytes
    // already there are kept as they are.
    if (source->bitmap.empty()) source->bitmap = EncodeMap24Bit(map);
    return 0;
}

// On a terminal the line is rewritten in place a few times a second; into a file or a
// pipe a whole line goes every ten seconds.
void ShowProgress(const delvaro::solve::Progress& p) {
    // Descriptor 2 is standard error, where the line goes. A static is set up once, so the
    // terminal is asked about on the first call and the answer holds for the whole run.
    static const bool terminal = ::isatty(2) == 1;
    static double next = 0;
    // With next at 0 the first report goes out at once. If it comes at 0.3 s, next becomes 10.3
    // and the reports before that time are dropped when the output is no terminal. On a terminal
    // none are dropped here, so the pace is the caller's.
    if (!terminal && p.seconds < next) return;
    next = p.seconds + 10;
    char line[256];
    // The carriage return takes the cursor back to the start of the line without clearing it, so
    // the fields have minimum widths: padding the goal to 28 characters wipes out the end of a
    // longer goal printed before. The cast makes the state count match %llu on platforms where a
    // 64-bit integer is another type.
    std::snprintf(line, sizeof line,
                  "%s%7.1f s  %12llu states  %3d diamonds  %3d enemies left  depth %4d  %-28s"
                  "  best of %d: setting %d%s",
                  terminal ? "\r" : "", p.seconds, static_cast<unsigned long long>(p.states),
                  p.diamondsLeft, p.enemiesLeft, p.depth, p.goal.c_str(), p.jobs, p.setting,
                  terminal ? "" : "\n");
    std::cerr << line << std::flush;
}

int Run(int argc, char** argv) {
    using namespace delvaro;
    std::string level, planPath, outputPath;
    int seconds = 600;
    // -1 stands for "not given", since 0 bombs is a valid request. The same goes for setting
    // below, where 0 is a valid setting; width, jobs and searches can use 0 because their lowest
    // accepted values are 10, 1 and 1.
    int bombs = -1;
    int width = 0;
    int jobs = 0;
    int setting = -1;
    int searches = 0;
    bool quiet = false;
    bool measure = false;
    std::string runPath;
    // The options that take a whole number, with its bounds.
    struct NumberOption {
        const char* name;
        int low, high;
        int* value;
    };
    // One row gives an option's name, its inclusive bounds and the local it fills, so the check
    // and the refusal message use the same limits. A new number option needs a row here and an
    // entry, marked true, in the list given to ScanArguments.
    const NumberOption numbers[] = {
        {"--bombs", 0, 99, &bombs},          {"--width", 10, 100000, &width},
        {"--seconds", 1, 1000000, &seconds}, {"--jobs", 1, 256, &jobs},
        {"--searches", 1, 256, &searches},   {"--setting", 0, 1023, &setting}};
    cli::Arguments args;
    // The flag beside each name tells whether the option takes a value. Only the form of the
    // command line is settled here; what the values mean is checked in the loop below.
    const cli::Outcome scanned = cli::ScanArguments(argc, argv, Program,
                                                    {{"--plan", true},
                                                     {"--output", true},
                                                     {"--bombs", true},
                                                     {"--width", true},
                                                     {"--seconds", true},
                                                     {"--jobs", true},
                                                     {"--searches", true},
                                                     {"--setting", true},
                                                     {"--run", true},
                                                     {"--measure", false},
                                                     {"--quiet", false}},
                                                    Usage, std::cout, std::cerr, &args);
    // Any outcome but Run ends the program here with the status that belongs to it.
    if (scanned != cli::Outcome::Run) return cli::StatusOf(scanned);
    for (const cli::Arguments::Option& option : args.options) {
        const std::string v(option.value);
        if (option.name == "--plan") planPath = v;
        if (option.name == "--output") outputPath = v;
        if (option.name == "--run") runPath = v;
        if (option.name == "--quiet") quiet = true;
        if (option.name == "--measure") measure = true;
        for (const NumberOption& n : numbers) {
            if (option.name != n.name) continue;
            // The first number that does not parse or lies out of bounds ends the run, before any
            // file is opened. For example, --width 5 is refused with the bounds 10 and 100000.
            if (!ParseNumber(v, n.low, n.high, n.value))
                return cli::RefuseValue(std::cerr, Program, option.name, v, n.low, n.high);
        }
    }
    if (args.operands.size() > 1) return cli::RefuseArgument(std::cerr, Program, args.operands[1]);
    if (args.operands.empty()) return cli::RefuseUsage(std::cerr, Program, "which level?");
    level = args.operands[0];

    // The output is tried before the search, so that minutes of work are not lost to a
    // file that cannot be written.
    if (!outputPath.empty()) {
        std::string reason;
        // The output path is checked together with the level argument, and a second time with the
        // plan when there is one. The reason printed comes from whichever check failed first.
        if (!CheckOutputFile(outputPath.c_str(), level.c_str(), &reason) ||
            (!planPath.empty() && !CheckOutputFile(outputPath.c_str(), planPath.c_str(), &reason)))
            return Refuse(cli::ExitBadOutput, outputPath + ": cannot be written: " + reason);
    }

    solve::MapSource source;
    // A name made of digits alone is taken as a built-in level and never as a file, so a map file
    // called 7 has to be given as ./7.
    const bool digits = level.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        int n = 0;
        // The message spells out 15 while the check uses BuiltInLevels, so a new built-in level
        // means changing the message and the usage text too.
        if (!ParseNumber(level, 1, BuiltInLevels, &n))
            return Refuse(cli::ExitUsage,
                          "a built-in level number must be 1 to 15, found \"" + level + "\"");
        // From here on a builtIn of zero means that the level came from a map file; the header,
        // the start line and the messages below all depend on it.
        source.builtIn = n;
    } else if (int status = LoadMapFile(level, &source)) {
        return status;
    }

    if (measure) {
        if (runPath.empty()) {
            if (!source.builtIn)
                return Refuse(cli::ExitUsage, "--measure of a map needs its run: --run FILE");
            // The path is relative, so the committed run is found when the program is started from
            // the directory that holds assets. Level 7 gives assets/levels/runs/level7.sim.
            runPath = "assets/levels/runs/level" + level + ".sim";
        }
        std::string text, error;
        if (!ReadInputFile(runPath.c_str(), MaxFile, &text, &error))
            return Refuse(cli::ExitBadInput, runPath + ": " + error);
        std::vector<solve::Action> run;
        int runBombs = -1;
        if (!solve::ParseRun(text, &run, &runBombs, &error))
            return Refuse(cli::ExitBadInput, runPath + ": " + error);
        // An explicit --bombs wins over the count read from the run, and 0 counts as explicit. If
        // neither gives one, the -1 that both start from is passed on.
        source.bombs = bombs >= 0 ? bombs : runBombs;
        solve::MeasureOptions m;
        m.solveSeconds = seconds == 600 ? 60 : seconds;
        // hardware_concurrency may return 0 when the number of cores is unknown, so at least one
        // thread is asked for.
        m.jobs =
            jobs > 0 ? jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
        std::signal(SIGINT, OnInterrupt);
        const solve::Measures measures = solve::Measure(source, run, m);
        std::cout << solve::MeasureLine(source.builtIn ? "level " + level : level, measures)
                  << '\n';
        // The status is 0 whatever the figures say: measuring a level is not a verdict on it.
        return 0;
    }

    std::vector<solve::Goal> plan;
    if (!planPath.empty()) {
        std::string text, error;
        if (!ReadInputFile(planPath.c_str(), MaxFile, &text, &error))
            return Refuse(cli::ExitBadInput, planPath + ": " + error);
        if (!solve::ParsePlan(text, &plan, &error))
            return Refuse(cli::ExitBadInput, planPath + ": " + error);
    }
    source.bombs = bombs;
    solve::SolveOptions options;
    options.seconds = seconds;
    // A width is passed on together with widthGiven, so the solver can tell a width the user chose
    // from the default one.
    if (width > 0) {
        options.beamWidth = width;
        options.widthGiven = true;
    }
    options.jobs =
        jobs > 0 ? jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    options.searches = searches;
    options.onlySetting = setting;
    // Switched on only when the user gave no plan.
    options.wallsInTheWay = planPath.empty();
    options.stop = &interrupted;
    if (!quiet) options.progress = ShowProgress;
    // Installed after the arguments, map and plan are read, so until then Ctrl+C ends the program
    // in the system's usual way. From here it sets the flag that options.stop points to, and Solve
    // can still return a result to be written below.
    std::signal(SIGINT, OnInterrupt);
    const solve::SolveResult result = solve::Solve(source, plan, options);
    // The live line on a terminal ends without a newline, so one is added before anything else is
    // printed on standard error.
    if (!quiet && ::isatty(2) == 1 && result.status != solve::SolveResult::Status::Refused)
        std::cerr << '\n';
    if (result.status == solve::SolveResult::Status::Refused)
        return Refuse(cli::ExitBadInput, (source.builtIn ? "" : level + ": ") + result.message);

    // Refused has already returned, so a result that is not Won counts as a partial run from here
    // on.
    const bool won = result.status == solve::SolveResult::Status::Won;
    std::vector<std::string> header;
    if (!source.builtIn)
        header.push_back("# needs the map " + level +
                         " in the working directory as \"level1.bmp\" (delvaro-map bmp converts "
                         "the text form)");
    header.push_back(std::string("# ") + (won ? "a winning run" : "a partial run, not a win,") +
                     " of " + (source.builtIn ? "built-in level " + level : level) +
                     ", found by delvaro-solve");
    if (!planPath.empty()) header.push_back("# with the plan " + planPath);
    if (width > 0) header.push_back("# and a search " + std::to_string(width) + " states wide");
    // The setting's number goes into the header so that --setting can repeat this search alone. A
    // partial run names none.
    if (won)
        header.push_back("# by setting " + std::to_string(result.setting) + " (" +
                         result.settingName + ")");
    // The script starts with these lines. Level 7 with --bombs 12 gives "start 7" and then "bombs
    // 12"; without --bombs there is no bombs line, while --bombs 0 does write one.
    std::string start = source.builtIn ? "start " + level : "start 1 external";
    if (bombs >= 0) start += "\nbombs " + std::to_string(bombs);
    const std::string script = solve::ScriptOf(result, header, start);

    if (!outputPath.empty()) {
        std::string reason;
        // Reached for a win and for a partial run alike. A failed write ends with the bad-output
        // status even when the level was won.
        if (!WriteOutputFile(outputPath.c_str(), reinterpret_cast<const uint8_t*>(script.data()),
                             script.size(), &reason))
            return Refuse(cli::ExitBadOutput, outputPath + ": cannot be written: " + reason);
    } else if (won) {
        // Standard output gets a script only for a win, so a program reading it through a pipe
        // never takes a partial run for a winning one.
        std::cout << script;
        // A run that went nowhere is no win to report.
        if (!cli::StandardOutputFine(Program)) return cli::ExitNoResources;
    }
    // Comes after the writing, so a partial run is already in the output file when the failure is
    // reported.
    if (!won) return Refuse(cli::ExitNo, result.message);
    // The summary goes to standard error, which keeps it out of a script sent to standard output.
    // Adding 0.5 before the cast rounds to the nearest second: 12.6 becomes 13.1 and prints as 13.
    if (!quiet)
        std::cerr << Program << ": won in " << result.actions.size() << " ticks, " << result.states
                  << " states, " << static_cast<int>(result.seconds + 0.5) << " s\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before Run, whose strings and searches allocate memory.
    delvaro::cli::ExitOnOutOfMemory(Program);
    // Run is an argument, so it has finished, with its output written, before FinishStandardOutput
    // starts. That call receives Run's status and returns the one the process ends with.
    return delvaro::cli::FinishStandardOutput(Program, Run(argc, argv));
}
