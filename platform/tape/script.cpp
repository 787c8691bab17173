// Scripts of play: parsing a line, writing one, reading lines, and playing a command on
// the main window.
#include "platform/tape/script.h"

#include <istream>
#include <limits>
#include <vector>

#include "assets/embedded.h"
#include "ui/form.h"
#include "world/map_text.h"

namespace delvaro {

namespace {

// The upper limit for tick counts; external level numbers stop one below it.
constexpr int32_t MaxNumber = std::numeric_limits<int32_t>::max();
constexpr int32_t MaxScreenSide = 32767;

// Words taken from a script pass through here before they go into an error message.
std::string Quoted(std::string_view word) { return "\"" + EscapeForMessage(word) + "\""; }

struct KeyName {
    std::string_view name;
    uint16_t code;
};
constexpr KeyName KeyNames[] = {
    {"Enter", VK_RETURN}, {"Esc", VK_ESCAPE},  {"F2", VK_F2}, {"Pause", VK_PAUSE},
    {"Left", VK_LEFT},    {"Right", VK_RIGHT}, {"Up", VK_UP}, {"Down", VK_DOWN},
};

using Words = std::vector<std::string_view>;

// Returns false every time, so a parser can set its message and fail in one return statement.
bool Fails(std::string* error, std::string what) {
    *error = std::move(what);
    return false;
}

// Words after a command that takes no more of them.
bool NoMoreWords(const Words& w, size_t used, std::string* error) {
    // `used` counts the command's own name too. `bombs 5 6` has three words and uses two, so w[2],
    // the "6", is the one reported.
    if (w.size() <= used) return true;
    return Fails(error, "unexpected " + Quoted(w[used]) + " after " + std::string(w[0]));
}

// Like the other parsers, it is handed the command's name as w[0] and fills `c` as it goes. After
// a failure `c` may be half filled, so its contents count only when the result is true.
bool ParseScreen(const Words& w, SimCommand* c, std::string* error) {
    const std::string range = " must be a number from 1 to " + std::to_string(MaxScreenSide);
    if (w.size() < 2) return Fails(error, "screen needs a width and a height");
    if (!ParseNumber(w[1], 1, MaxScreenSide, &c->first))
        return Fails(error, "the screen width" + range + ", found " + Quoted(w[1]));
    if (w.size() < 3) return Fails(error, "screen needs a height after the width");
    if (!ParseNumber(w[2], 1, MaxScreenSide, &c->second))
        return Fails(error, "the screen height" + range + ", found " + Quoted(w[2]));
    c->kind = SimCommand::Kind::Screen;
    return NoMoreWords(w, 3, error);
}

bool ParseStart(const Words& w, SimCommand* c, std::string* error) {
    if (w.size() < 2) return Fails(error, "start needs a level number");
    // The third word is checked before the number because it decides which range the number must
    // lie in: `start 20 external` is accepted, while `start 20` is refused as a built-in level.
    if (w.size() >= 3 && w[2] != "external")
        return Fails(error, "expected \"external\" after the level number, found " + Quoted(w[2]));
    c->flag = w.size() >= 3;
    // External levels go on past 15 for as long as the files do.
    if (c->flag) {
        // The limit is 2147483646, so the level number plus one still fits in an int32_t.
        if (!ParseNumber(w[1], 1, MaxNumber - 1, &c->first))
            return Fails(error,
                         "an external level number must be 1 or more, found " + Quoted(w[1]));
    } else if (!ParseNumber(w[1], 1, BuiltInLevels, &c->first)) {
        // The 15 in this message is written by hand and does not follow BuiltInLevels; the same
        // goes for the message in ParseFirstLevel.
        return Fails(error, "a built-in level number must be 1 to 15, found " + Quoted(w[1]));
    }
    c->kind = SimCommand::Kind::Start;
    return NoMoreWords(w, 3, error);
}

bool ParseFirstLevel(const Words& w, SimCommand* c, std::string* error) {
    if (w.size() < 2) return Fails(error, "firstlevel needs a level number");
    if (!ParseNumber(w[1], 1, BuiltInLevels, &c->first))
        return Fails(error, "a built-in level number must be 1 to 15, found " + Quoted(w[1]));
    c->kind = SimCommand::Kind::FirstLevel;
    return NoMoreWords(w, 2, error);
}

bool ParseBombs(const Words& w, SimCommand* c, std::string* error) {
    const std::string range = " from 0 to " + std::to_string(MaxScriptBombs);
    if (w.size() < 2) return Fails(error, "bombs needs a bomb count" + range);
    if (!ParseNumber(w[1], 0, MaxScriptBombs, &c->first))
        return Fails(error, "a bomb count must be a number" + range + ", found " + Quoted(w[1]));
    c->kind = SimCommand::Kind::Bombs;
    return NoMoreWords(w, 2, error);
}

// The key's name comes first, then up to three modifiers in any order. Names and modifiers must
// match exactly, so `key enter` and `key Enter Ctrl` are both refused.
bool ParseKey(const Words& w, SimCommand* c, std::string* error) {
    if (w.size() < 2) return Fails(error, "key needs a key name");
    bool known = false;
    for (const KeyName& k : KeyNames) {
        if (k.name == w[1]) {
            c->key = k.code;
            known = true;
        }
    }
    if (!known)
        return Fails(error, "unknown key " + Quoted(w[1]) +
                                " (Enter, Esc, F2, Pause, Left, Right, Up or Down)");
    for (size_t i = 2; i < w.size(); ++i) {
        // `held` points at the flag the word stands for, or is null for an unknown word. A flag
        // already set means the word came twice, which relies on ParseSimCommand having reset the
        // command first.
        bool* held = w[i] == "ctrl"    ? &c->shift.Ctrl
                     : w[i] == "shift" ? &c->shift.Shift
                     : w[i] == "alt"   ? &c->shift.Alt
                                       : nullptr;
        if (!held)
            return Fails(error, "unknown modifier " + Quoted(w[i]) + " (ctrl, shift or alt)");
        if (*held) return Fails(error, "modifier " + Quoted(w[i]) + " given twice");
        *held = true;
    }
    // NoMoreWords is not needed here: the loop has already accepted or refused every remaining
    // word.
    c->kind = SimCommand::Kind::Key;
    return true;
}

bool ParseAnswer(const Words& w, SimCommand* c, std::string* error) {
    // The size is tested before w[1] is read, here and again in the message, because a bare
    // `answer` has no second word to quote.
    if (w.size() < 2 || (w[1] != "yes" && w[1] != "no"))
        return Fails(error,
                     "answer needs yes or no" + (w.size() < 2 ? "" : ", found " + Quoted(w[1])));
    c->flag = w[1] == "yes";
    c->kind = SimCommand::Kind::Answer;
    return NoMoreWords(w, 2, error);
}

bool ParseTick(const Words& w, SimCommand* c, std::string* error) {
    // A bare `tick` means one tick. ParseNumber is called only when a count is given, so this
    // value stands otherwise.
    c->first = 1;
    if (w.size() >= 2 && !ParseNumber(w[1], 1, MaxNumber, &c->first))
        return Fails(error, "a tick count must be a number of 1 or more, found " + Quoted(w[1]));
    c->kind = SimCommand::Kind::Tick;
    return NoMoreWords(w, 2, error);
}

bool ParseFocus(const Words& w, SimCommand* c, std::string* error) {
    if (w.size() < 2 || (w[1] != "lost" && w[1] != "gained"))
        return Fails(
            error, "focus needs lost or gained" + (w.size() < 2 ? "" : ", found " + Quoted(w[1])));
    c->flag = w[1] == "gained";
    c->kind = SimCommand::Kind::Focus;
    return NoMoreWords(w, 2, error);
}

bool ParseDump(const Words& w, SimCommand* c, std::string* error) {
    // A bare `dump` keeps this kind; the word `objects` replaces it below.
    c->kind = SimCommand::Kind::Dump;
    if (w.size() < 2) return true;
    if (w[1] != "objects")
        return Fails(error, "expected \"objects\" or nothing after dump, found " + Quoted(w[1]));
    c->kind = SimCommand::Kind::DumpObjects;
    return NoMoreWords(w, 2, error);
}

bool ParseCues(const Words& w, SimCommand* c, std::string* error) {
    c->kind = SimCommand::Kind::Cues;
    return NoMoreWords(w, 1, error);
}

bool ParseClose(const Words& w, SimCommand* c, std::string* error) {
    c->kind = SimCommand::Kind::Close;
    return NoMoreWords(w, 1, error);
}

// Every command of a script: its name, how it is written and what it does (for --help),
// and its reader.
struct CommandInfo {
    // ParseSimCommand compares this with a line's first word, so it must be a single word.
    std::string_view name;
    std::string_view form;
    std::string_view meaning;
    // Called with all the words of the line, the name included. It returns true when the command
    // is complete, or false with the reason in `error`.
    bool (*parse)(const Words& w, SimCommand* c, std::string* error);
};

// SimCommandsHelp prints the rows in this order. A new command needs a row and a parser here, a
// case in FormatSimCommand if it is to be written out, and one in PlayOnForm if it acts on the
// window.
constexpr CommandInfo Commands[] = {
    {"screen", "screen W H", "the screen size (1024 768 unless given), first only", ParseScreen},
    {"start", "start N [external]", "a new game at built-in level N, or from levelN.bmp",
     ParseStart},
    {"firstlevel", "firstlevel N", "the built-in level every new game of Enter starts at",
     ParseFirstLevel},
    {"bombs", "bombs N", "the player's bombs in the game in progress, 0 to 99", ParseBombs},
    {"key", "key NAME [ctrl] [shift] [alt]", "Enter Esc F2 Pause Left Right Up Down", ParseKey},
    {"answer", "answer yes|no", "the answer to the next question", ParseAnswer},
    {"tick", "tick [N]", "N intervals of the 150 ms clock", ParseTick},
    {"focus", "focus lost|gained", "the window loses or gains the focus", ParseFocus},
    {"close", "close", "the window is closed; the run ends", ParseClose},
    {"dump", "dump [objects]", "print the state, or the object tables", ParseDump},
    {"cues", "cues", "print the sound cues since the last cues, on one line", ParseCues},
};

}  // namespace

// A blank line or a comment succeeds and leaves `command` as freshly reset, so the caller gets a
// command for every valid line. The reset also keeps flags and numbers of an earlier line from
// leaking into this one.
bool ParseSimCommand(std::string_view line, SimCommand* command, std::string* error) {
    *command = SimCommand{};
    // ReadScriptLine stops at '\n' and keeps a '\r' before it, so a script with Windows line ends
    // would otherwise carry it into its last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const Words w = SplitWords(line);
    // Only a '#' that begins the first word makes a comment. In `tick 5 # wait` it is an extra
    // word, and ParseTick refuses the line.
    if (w.empty() || w[0].front() == '#') return true;
    const std::string_view name = w[0];
    for (const CommandInfo& info : Commands)
        if (name == info.name) return info.parse(w, command, error);
    return Fails(error, "unknown command " + Quoted(name));
}

std::string SimCommandsHelp() {
    std::string s;
    for (const CommandInfo& info : Commands) {
        std::string line = "  " + std::string(info.form);
        // Pads the written form to a column of 24 characters. A longer one gets three spaces
        // instead: the `key` form is 31 characters with its indent, so its meaning starts after
        // 34.
        line.resize(line.size() < 24 ? 24 : line.size() + 3, ' ');
        s += line + std::string(info.meaning) + "\n";
    }
    return s;
}

// Each "\r\n" pair becomes a backslash and an n, so such text stays on one output line. With
// `quoted`, a quote or backslash also gets a backslash in front, so a"b becomes a\"b and can stand
// between quotes.
std::string EscapeText(std::string_view text, bool quoted) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound is checked before looking ahead, so a '\r' at the very end is copied as it is.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            s += "\\n";
            ++i;
        } else if (quoted && (text[i] == '"' || text[i] == '\\')) {
            s += '\\';
            s += text[i];
        } else {
            s += text[i];
        }
    }
    return s;
}

std::string EscapeBoxText(std::string_view text) { return EscapeText(text, false); }

// Reads from the stream's buffer directly, which leaves the stream's own state flags alone: the
// caller must go by the result, not by testing the stream. A last line without '\n' still counts
// as a line; false means there was nothing left to read, or no buffer.
bool ReadScriptLine(std::istream& script, std::string* line, bool* tooLong) {
    line->clear();
    std::streambuf* in = script.rdbuf();
    if (in == nullptr) return false;
    bool any = false;
    for (int c = in->sbumpc(); c != std::char_traits<char>::eof(); c = in->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        // The newline is tested first, so a line of exactly MaxScriptLineLength characters passes.
        // One more character sets `tooLong` and leaves the rest of the line unread. The flag is
        // never cleared here, so the caller must start it at false.
        if (line->size() == MaxScriptLineLength) {
            *tooLong = true;
            return true;
        }
        line->push_back(static_cast<char>(c));
    }
    return any;
}

// The reverse of the lookup in ParseKey, from the same table; a key that is not in the table gives
// an empty name.
std::string_view SimKeyName(uint16_t key) {
    for (const KeyName& k : KeyNames)
        if (k.code == key) return k.name;
    return {};
}

// Writes a command in the words its parser reads, which is how TapeRecorder's lines can be played
// again. A change to a command's syntax must be made both here and in its parser.
std::string FormatSimCommand(const SimCommand& c) {
    using Kind = SimCommand::Kind;
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // left out.
    switch (c.kind) {
        case Kind::Nothing: return {};
        case Kind::Screen:
            return "screen " + std::to_string(c.first) + ' ' + std::to_string(c.second);
        case Kind::Start: return "start " + std::to_string(c.first) + (c.flag ? " external" : "");
        case Kind::FirstLevel: return "firstlevel " + std::to_string(c.first);
        case Kind::Bombs: return "bombs " + std::to_string(c.first);
        case Kind::Key: {
            std::string line = "key " + std::string(SimKeyName(c.key));
            if (c.shift.Ctrl) line += " ctrl";
            if (c.shift.Shift) line += " shift";
            if (c.shift.Alt) line += " alt";
            return line;
        }
        case Kind::Answer: return c.flag ? "answer yes" : "answer no";
        // One tick takes the short form, which ParseTick reads back as 1.
        case Kind::Tick: return c.first == 1 ? "tick" : "tick " + std::to_string(c.first);
        case Kind::Focus: return c.flag ? "focus gained" : "focus lost";
        case Kind::Close: return "close";
        case Kind::Dump: return "dump";
        case Kind::DumpObjects: return "dump objects";
        case Kind::Cues: return "cues";
    }
    return {};
}

// Carries out the commands that act on the window and returns true for them. The others give false
// and are the caller's to handle: TapePlayer::Step, for one, queues answers and counts ticks
// itself before it would come here.
bool PlayOnForm(TForm1& f, const SimCommand& c) {
    using Kind = SimCommand::Kind;
    switch (c.kind) {
        // A confirmed new game, without its questions, at any level.
        case Kind::Start:
            f.NewGame(c.first, c.flag ? LevelSource::External : LevelSource::BuiltIn);
            return true;
        case Kind::FirstLevel: f.FirstBuiltInLevel = c.first; return true;
        // The player's bombs, as if carried over from the levels before this one.
        case Kind::Bombs: f.WriteCounter(f.Label14, c.first); return true;
        // The key's handler may ask questions while it runs, so a tape's answers have to be queued
        // before this call.
        case Kind::Key: f.FormKeyDown(c.key, c.shift); return true;
        case Kind::Focus:
            if (c.flag)
                f.ApplicationEvents1Activate();
            else
                f.ApplicationEvents1Deactivate();
            return true;
        case Kind::Close: f.FormClose(); return true;
        // Kinds that do nothing to the form: Nothing, Screen, Answer, Tick, Dump, DumpObjects and
        // Cues.
        default: return false;
    }
}

// The counters are taken as the text the labels show, not as numbers, and escaped because a
// caption can hold any text. TapeRecorder::Finish puts the result behind a '#', so a replay skips
// it.
std::string FinalCounters(const TForm1& f) {
    auto text = [](const TLabel& label) { return EscapeText(label.Caption(), true); };
    return "level=" + std::to_string(f.World.LevelNumber) + " lives=" + text(f.Label4) +
           " bombs=" + text(f.Label14) + " diamonds=" + text(f.Label2) +
           " yellow=" + text(f.Label10) + " olive=" + text(f.Label11) +
           " halted=" + std::to_string(int(f.World.GameHalted));
}

}  // namespace delvaro
