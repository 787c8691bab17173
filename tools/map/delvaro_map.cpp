// delvaro-map: converts level maps between the text form and bitmaps, and checks them.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/cli.h"
#include "platform/files.h"
#include "platform/map_file.h"
#include "tools/map/map_png.h"
#include "world/bmp_reader.h"
#include "world/level_files.h"
#include "world/map_facts.h"
#include "world/map_text.h"
#include "world/world_state.h"

using namespace delvaro;

namespace {

// Converts, checks and draws level maps, one command per run. Run splits the command line, settles
// how many files the command takes and refuses a wrong count before it calls ToBmp, ToText, Check
// or MapToPng. ToText and Check load their bitmap through LoadMap; ToBmp goes the other way, from
// text through a MapPicture to encoded bytes. Results go to standard output or the named file,
// complaints to standard error, and each step hands its exit status back up. main arms the
// out-of-memory exit before Run and checks standard output after it, so the commands need not test
// their own printing.
constexpr std::string_view Program = "delvaro-map";

constexpr const char* UsageText =
    "usage: delvaro-map bmp TEXT OUT.bmp [--24]\n"
    "       delvaro-map text FILE.bmp\n"
    "       delvaro-map check FILE.bmp\n"
    "       delvaro-map png FILE OUT.png   (FILE: a bitmap or the text form)\n"
    "       delvaro-map --help | --version\n";

constexpr const char* HelpText =
    "\n"
    "Converts Delvaro level maps between the text form (40 lines of 60 characters in\n"
    "the legend # : . o * b = B + Y V P) and the 60x40 bitmaps the game reads, and\n"
    "checks a bitmap as the game would load it.\n"
    "\n"
    "  bmp     the text form as the 16-colour bitmap of the built-in levels (--24: a\n"
    "          24-bit one)\n"
    "  text    a bitmap in the text form, on standard output\n"
    "  check   what a bitmap holds; exits with 1, a line for each problem, when it\n"
    "          would not play as a sound level\n"
    "  png     a picture of the map drawn with the game's tiles\n"
    "\n"
    "Exit status: 0 done; 1 check found problems, a lost standard output, or out of\n"
    "memory; 2 bad arguments, an input that cannot be read or is no map, or an\n"
    "output file that cannot be written.\n";

// A command line with no command the tool can run: what is wrong, then how it is used.
int Usage(const std::string& what) {
    // The complaint comes first and the short usage after it; the long HelpText appears only for
    // --help.
    cli::RefuseUsage(std::cerr, Program, what);
    std::cerr << UsageText;
    return cli::ExitUsage;
}

// One line on standard error naming the tool and the file, and the status of its kind.
int Refuse(const char* path, int status, const std::string& reason) {
    // Hands back an exit status, so a caller can report and leave in one return statement.
    return cli::Refuse(std::cerr, Program, status, std::string(path) + ": " + reason);
}

// A text map is 2,440 bytes; anything past a mebibyte is not one.
constexpr size_t TextFileLimit = 1 << 20;

int ToBmp(const char* textPath, const char* outPath, bool deep) {
    std::string text, reason;
    // The output is checked before the text is read, so when both paths are bad the complaint is
    // about the output, and no work is done for a result that could not be stored.
    if (!CheckOutputFile(outPath, textPath, &reason))
        return Refuse(outPath, cli::ExitBadOutput, "cannot be written: " + reason);
    // The 2,440 bytes are 40 lines of 60 characters and a newline each, 40 * 61. The limit is far
    // above that, so a text with some excess still reaches ParseMapText and gets its more exact
    // message.
    if (!ReadInputFile(textPath, TextFileLimit, &text, &reason))
        return Refuse(textPath, cli::ExitBadInput, reason);
    MapPicture map;
    std::string error;
    if (!ParseMapText(text, map, &error)) return Refuse(textPath, cli::ExitBadInput, error);
    std::vector<uint8_t> bytes = deep ? EncodeMap24Bit(map) : EncodeMap4Bit(map);
    // Reached only with a parsed and fully encoded map, so a mistake in the text cannot cost the
    // user an existing output file.
    if (!WriteOutputFile(outPath, bytes.data(), bytes.size(), &reason))
        return Refuse(outPath, cli::ExitBadOutput, "cannot be written: " + reason);
    return cli::ExitDone;
}

// Reads a level file as the game does. False, with the reason, when the game would
// refuse it; `info` holds the declared size whenever the header could be read.
bool LoadMap(const char* path, MapPicture& map, BmpInfo& info, std::string* reason) {
    return ReadMapFile(path, MapForm::Bitmap, &map, reason, nullptr, &info);
}

int ToText(const char* path) {
    MapPicture map;
    BmpInfo info;
    std::string reason;
    if (!LoadMap(path, map, info, &reason)) return Refuse(path, cli::ExitBadInput, reason);
    // The result of fputs is not looked at here; FinishStandardOutput in main notices lost output
    // and changes the exit status.
    std::fputs(MapToText(map).c_str(), stdout);
    return cli::ExitDone;
}

// The name of a kind's table in the problem lines.
const char* TableName(CellKind kind) {
    switch (kind) {
        case Bomb: return "bombs";
        case Stone: return "stones";
        case Diamond: return "diamonds";
        case YellowEnemy: return "yellow enemies";
        // Stands for OliveEnemy, but would also name any other kind passed in. A further kind that
        // gets a table of its own needs its own case, or its problem line will speak of olive
        // enemies.
        default: return "olive enemies";
    }
}

std::string Cell(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

int Check(const char* path) {
    MapPicture map;
    BmpInfo info;
    std::string reason;
    if (!LoadMap(path, map, info, &reason)) {
        // Both zero means that no size came out of the header. Otherwise the declared size is
        // printed even for a refused bitmap, which shows the user how a map of the wrong size is
        // off.
        if (info.Width != 0 || info.Height != 0)
            std::printf("size: %dx%d\n", static_cast<int>(info.Width),
                        static_cast<int>(info.Height));
        // A file that is no map ends with ExitBadInput, apart from the ExitNo of a map that loads
        // but has problems.
        return Refuse(path, cli::ExitBadInput, reason);
    }
    std::printf("size: %dx%d\n", static_cast<int>(info.Width), static_cast<int>(info.Height));

    // The order of the count lines: the map's material first, then what moves or is taken.
    static constexpr CellKind CountOrder[] = {
        Earth,     HardWall,  SoftWall,    Stone,      Bomb,  Diamond,
        BombCrate, ExtraLife, YellowEnemy, OliveEnemy, Empty, Player,
    };
    const MapFacts facts = FactsOfMap(map);
    // Turns cells into their "(x,y)" text once, since the report and the problem lines below both
    // use these lists.
    auto cells = [](const std::vector<MapCell>& from) {
        std::vector<std::string> out;
        for (const MapCell& c : from) out.push_back(Cell(c.x, c.y));
        return out;
    };
    const std::vector<std::string> starts = cells(facts.starts), unknown = cells(facts.unknown),
                                   ringGaps = cells(facts.ringGaps);
    for (CellKind kind : CountOrder)
        std::printf("%-12s %d\n", InfoOf(kind).name, facts.counts[kind]);

    // Each cell gets a space before it, so the result can follow a word or colon directly and is
    // empty for no cells. `from` is 1 for the extra starts, which skips the one the game uses.
    auto list = [](const std::vector<std::string>& cells, size_t from) {
        std::string out;
        for (size_t i = from; i < cells.size(); ++i) out += " " + cells[i];
        return out;
    };
    if (starts.empty())
        std::printf("start: none (the game puts the player at (1,1))\n");
    else
        std::printf("start: %s\n", starts[0].c_str());
    std::printf("ring: %s\n",
                ringGaps.empty() ? "whole" : ("broken at" + list(ringGaps, 0)).c_str());
    // The emptiness test guards the subtraction: the size is unsigned, and 0 - 1 would wrap to a
    // huge count.
    std::printf("extra starts: %zu%s\n", starts.empty() ? 0 : starts.size() - 1,
                starts.size() > 1 ? (" (read as Empty):" + list(starts, 1)).c_str() : "");
    std::printf("unknown colours: %zu%s\n", unknown.size(),
                unknown.empty() ? "" : (" (read as Empty):" + list(unknown, 0)).c_str());
    // Standard output may be buffered while the problem lines go to standard error. Flushing here
    // keeps the report ahead of the problems when both end up in the same terminal or log.
    std::fflush(stdout);

    // What keeps the map from playing as a sound level, a line each.
    std::vector<std::string> problems;
    if (!ringGaps.empty())
        problems.push_back("the ring of hard wall round the edge is broken at" + list(ringGaps, 0));
    if (starts.empty()) problems.push_back("no start (the game puts the player at (1,1))");
    // With starts at (1,1), (5,2) and (9,9) this reads "3 starts; all but (1,1) are read as Empty:
    // (5,2) (9,9)".
    if (starts.size() > 1)
        problems.push_back(std::to_string(starts.size()) + " starts; all but " + starts[0] +
                           " are read as Empty:" + list(starts, 1));
    if (!unknown.empty())
        problems.push_back(
            std::to_string(unknown.size()) +
            " cells of colours the game does not know, read as Empty:" + list(unknown, 0));
    // One line for each kind listed as overfull, giving its full count next to SlotCapacity.
    for (CellKind kind : facts.overfull)
        problems.push_back(std::to_string(facts.counts[kind]) + " " + TableName(kind) +
                           ", more than the " + std::to_string(SlotCapacity) +
                           " the game's table holds");
    // The status Refuse returns is dropped on purpose: every problem gets its line first, and the
    // return below gives one status for them all.
    for (const std::string& p : problems) Refuse(path, cli::ExitNo, p);
    return problems.empty() ? cli::ExitDone : cli::ExitNo;
}

int Run(int argc, char** argv) {
    cli::Arguments args;
    const std::string help = std::string(UsageText) + HelpText;
    // The operands and options are views into argv, which lasts for the whole run. The scan takes
    // --24 before, between or after the operands.
    const cli::Outcome scanned = cli::ScanArguments(argc, argv, Program, {{"--24", false}}, help,
                                                    std::cout, std::cerr, &args);
    if (scanned != cli::Outcome::Run) return cli::StatusOf(scanned);
    const auto& words = args.operands;
    if (words.empty()) return Usage("which command?");
    const std::string_view command = words[0];
    // The number of files each command takes after its name.
    const size_t files = command == "bmp" || command == "png"      ? 2
                         : command == "text" || command == "check" ? 1
                                                                   : 0;
    // Must come before the count checks: 0 files marks an unknown command, and the checks below
    // rely on a real number.
    if (files == 0) return Usage("unknown command '" + EscapeForMessage(command) + "'");
    // The command itself is words[0], so files + 1 words are right and words[files + 1] is the
    // first one too many. "text a.bmp b.bmp" has 3 words against 2, and the refusal names b.bmp.
    if (words.size() > files + 1) {
        cli::RefuseArgument(std::cerr, Program, words[files + 1]);
        std::cerr << UsageText;
        return cli::ExitUsage;
    }
    const std::string name(command);
    if (words.size() < files + 1)
        return Usage(name + (files == 1 ? " takes a file" : " takes two files"));
    // --24 is the only option the scan lets through, so any entry means it was given; giving it
    // twice changes nothing.
    const bool deep = !args.options.empty();
    if (deep && command != "bmp") return Usage("--24 goes with bmp alone, not " + name);
    // The operands are whole words of argv, so each is a terminated string.
    const char* first = words[1].data();
    if (command == "bmp") return ToBmp(first, words[2].data(), deep);
    if (command == "text") return ToText(first);
    if (command == "check") return Check(first);
    // Only png is left, as unknown commands were refused above. The count checks guarantee that
    // words[2] exists for the two commands that read it.
    return MapToPng(first, words[2].data());
}

}  // namespace

int main(int argc, char** argv) {
    // Comes first because Run allocates from its first lines on. The name is a literal, as the
    // pointer must stay valid until the program ends.
    cli::ExitOnOutOfMemory("delvaro-map");
    // Run is an argument, so it has finished, with all its printing done, before the check of
    // standard output begins.
    return cli::FinishStandardOutput(Program, Run(argc, argv));
}
