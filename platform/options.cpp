// The game's command line.
#include "platform/options.h"

#include <string>
#include <string_view>

#include "assets/embedded.h"
#include "world/map_text.h"

namespace delvaro {

// Turns the command line into GameOptions in two passes. ScanArguments first sorts the words into
// options and operands, using the names listed in ParseGameOptions; a loop then checks each
// option's value and stores it in the caller's struct. The struct must arrive with its defaults,
// because options that are absent leave their fields untouched and the checks for conflicts read
// those fields. The first refusal ends the parse, and fields set before it stay set.
const char* const GameUsage =
    "usage: delvaro [--level N] [--scale N] [--view centred|edges] [--mute]\n"
    "               [--record TAPE | --replay TAPE]\n"
    "       delvaro --edit FILE [--scale N]\n"
    "       delvaro --help | --version\n"
    "\n"
    "A full-screen digging game. Collect every diamond and kill every enemy.\n"
    "\n"
    "  --level N   every new game starts at built-in level N (1 to 15)\n"
    "  --scale N   show each pixel as N by N screen pixels (1 to 8, and no more\n"
    "              than leaves 1280 by 720; chosen from the screen's size without it)\n"
    "  --view HOW  how the map follows the player: centred (the default) keeps the\n"
    "              player in the middle; edges stops at the map's edges and shows\n"
    "              whole what fits the screen (V switches while playing)\n"
    "  --mute      start with the sound off (M switches it on and off)\n"
    "  --record TAPE  write the game into the file TAPE as it is played\n"
    "  --replay TAPE  show the tape TAPE being played, then the title; Space\n"
    "              pauses it, + and - change its speed, Esc ends it\n"
    "  --edit FILE the level editor on FILE, a map as a bitmap (.bmp) or in the\n"
    "              text form (any other name); a FILE that does not exist yet\n"
    "              starts as earth inside the ring of hard wall\n"
    "  --help      print this text and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Keys: arrows walk, dig, collect and push; Ctrl+arrow throws a bomb;\n"
    "Shift+arrow eats the next cell; Enter starts a new game; F2 restarts the\n"
    "level for a life; Pause or P pauses and resumes; M switches the sound;\n"
    "V switches the view; H shows how the level in play is won; Esc quits.\n"
    "\n"
    "Tapes: a tape is a script of the game's keys, answers and clock ticks,\n"
    "written as the game goes (delvaro --record game.sim) and played back in the\n"
    "window (delvaro --replay game.sim) or headless (delvaro-sim game.sim). It is\n"
    "plain text: keep it, share it, or attach it to a bug report to show what\n"
    "happened. A tape of your own levels needs their files beside it.\n"
    "\n"
    "Editor: the left button paints the chosen kind, the right one earth; a drag\n"
    "paints a line, Shift+drag fills a rectangle; the legend letters # : . o * b\n"
    "= B + Y V P choose the kind; arrows and Space paint from the keyboard;\n"
    "Ctrl+Z undoes, Ctrl+Y redoes, Ctrl+S saves; F5 plays the map (Esc comes\n"
    "back); F9 asks the solver whether it can be won (Esc stops it; F6 shows\n"
    "its winning run, Ctrl+R saves it as a .sim); Esc leaves.\n"
    "\n"
    "Exit status: 0 the game ended; 1 no display or font, out of memory, a lost\n"
    "standard output, or a tape that could not be written to the end; 2 bad\n"
    "arguments, a scale the screen cannot show, a tape or a map to edit that\n"
    "cannot be read or used, or a tape to record that cannot be created.\n";

namespace {

constexpr std::string_view ProgramName = "delvaro";

// The options that take a whole number: the field each sets and its bounds. A new
// option of this kind is one more line here and one in the table of names below.
struct NumberOption {
    // Compared whole with the scanned name, dashes included, so it must be spelled as in the list
    // given to ScanArguments.
    std::string_view name;
    // A pointer to member, applied as options->*field, so that one loop can fill different int
    // fields of the caller's struct.
    int GameOptions::*field;
    int low, high;
};
// Both ranges start at 1, which keeps the default 0 free to mean that the option was not given.
constexpr NumberOption NumberOptions[] = {
    {"--level", &GameOptions::firstLevel, 1, BuiltInLevels},
    {"--scale", &GameOptions::scale, 1, 8},
};

}  // namespace

cli::Outcome ParseGameOptions(int argc, char** argv, GameOptions* options, std::ostream& out,
                              std::ostream& err) {
    cli::Arguments args;
    // The flag beside each name says whether the option takes a value; --mute is the one here that
    // does not, and its branch below reads none.
    const cli::Outcome scanned = cli::ScanArguments(argc, argv, ProgramName,
                                                    {{"--level", true},
                                                     {"--scale", true},
                                                     {"--view", true},
                                                     {"--record", true},
                                                     {"--replay", true},
                                                     {"--edit", true},
                                                     {"--mute", false}},
                                                    GameUsage, out, err, &args);
    // Anything but Run is already the final answer, so it is passed on before `args` is looked at.
    if (scanned != cli::Outcome::Run) return scanned;
    // The game takes no bare words: a file name is accepted only as the value of an option.
    if (!args.operands.empty()) {
        cli::RefuseArgument(err, ProgramName, args.operands.front());
        return cli::Outcome::ExitBad;
    }
    // Options are applied in list order, so if one occurs twice the later value replaces the
    // earlier.
    for (const cli::Arguments::Option& option : args.options) {
        if (option.name == "--mute") {
            options->mute = true;
            continue;
        }
        if (option.name == "--edit") {
            // An empty editPath means that no editor was asked for, so storing an empty value
            // would make --edit vanish silently.
            if (option.value.empty()) {
                cli::RefuseUsage(err, ProgramName, "--edit needs a map file");
                return cli::Outcome::ExitBad;
            }
            options->editPath = std::string(option.value);
            continue;
        }
        if (option.name == "--record" || option.name == "--replay") {
            if (option.value.empty()) {
                cli::RefuseUsage(err, ProgramName,
                                 std::string(option.name) + " needs the name of a tape file");
                return cli::Outcome::ExitBad;
            }
            // The value is the end of one of argv's words, so it ends where that word does.
            const char*& tape = option.name == "--record" ? options->record : options->replay;
            // This points into argv and is not a copy, unlike editPath, so argv must outlive the
            // options. The length is dropped here: readers of the field depend on the terminator
            // of argv's word.
            tape = option.value.data();
            // Tested after either tape option is stored, so the pair is refused in whichever order
            // it was given.
            if (options->record != nullptr && options->replay != nullptr) {
                cli::RefuseUsage(err, ProgramName, "--record and --replay cannot go together");
                return cli::Outcome::ExitBad;
            }
            continue;
        }
        if (option.name == "--view") {
            if (option.value != "edges" && option.value != "centred") {
                cli::RefuseUsage(
                    err, ProgramName,
                    "--view wants centred or edges, not '" + EscapeForMessage(option.value) + "'");
                return cli::Outcome::ExitBad;
            }
            // Assigned for both words, so a later centred also undoes an earlier edges.
            options->edgeView = option.value == "edges";
            continue;
        }
        // Reached by options with no branch above. A name added to the ScanArguments list needs
        // either a branch or a row in NumberOptions; without one it would be accepted and have no
        // effect.
        for (const NumberOption& n : NumberOptions) {
            if (option.name != n.name) continue;
            // The same bounds go to the test and to the message, so they cannot disagree: for
            // --scale 9, outside 1 to 8, RefuseValue receives the name, the 9 and both limits.
            if (!ParseNumber(option.value, n.low, n.high, &(options->*n.field))) {
                cli::RefuseValue(err, ProgramName, option.name, option.value, n.low, n.high);
                return cli::Outcome::ExitBad;
            }
        }
    }
    // This has to wait for the end of the loop, since --edit may stand before or after the tape
    // option. The other options are let through together with --edit.
    if (!options->editPath.empty() && (options->record != nullptr || options->replay != nullptr)) {
        cli::RefuseUsage(err, ProgramName, "--edit cannot go with --record or --replay");
        return cli::Outcome::ExitBad;
    }
    return cli::Outcome::Run;
}

}  // namespace delvaro
