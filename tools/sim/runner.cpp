// SimRunner: the script's commands, their parsing, and the dumps of the game's state.
#include "tools/sim/runner.h"

#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>
#include <vector>

#include "assets/embedded.h"
#include "platform/scripted/scripted_platform.h"
#include "ui/form.h"
#include "world/map_text.h"

namespace delvaro {

namespace {

constexpr int32_t MaxNumber = std::numeric_limits<int32_t>::max();
constexpr int32_t MaxScreenSide = 32767;

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string Quoted(std::string_view word) { return "\"" + EscapeForMessage(word) + "\""; }

// A decimal number of digits only, from `low` to `high`.
bool ParseNumber(std::string_view word, int32_t low, int32_t high, int32_t* value) {
    if (word.empty()) return false;
    int64_t n = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
        if (n > high) return false;
    }
    if (n < low) return false;
    *value = static_cast<int32_t>(n);
    return true;
}

struct KeyName {
    std::string_view name;
    uint16_t code;
};
constexpr KeyName KeyNames[] = {
    {"Enter", VK_RETURN}, {"Esc", VK_ESCAPE},  {"F2", VK_F2}, {"Pause", VK_PAUSE},
    {"Left", VK_LEFT},    {"Right", VK_RIGHT}, {"Up", VK_UP}, {"Down", VK_DOWN},
};

using Words = std::vector<std::string_view>;

bool Fails(std::string* error, std::string what) {
    *error = std::move(what);
    return false;
}

// Words after a command that takes no more of them.
bool NoMoreWords(const Words& w, size_t used, std::string* error) {
    if (w.size() <= used) return true;
    return Fails(error, "unexpected " + Quoted(w[used]) + " after " + std::string(w[0]));
}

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
    if (w.size() >= 3 && w[2] != "external")
        return Fails(error, "expected \"external\" after the level number, found " + Quoted(w[2]));
    c->flag = w.size() >= 3;
    // External levels go on past 15 for as long as the files do.
    if (c->flag) {
        if (!ParseNumber(w[1], 1, MaxNumber - 1, &c->first))
            return Fails(error,
                         "an external level number must be 1 or more, found " + Quoted(w[1]));
    } else if (!ParseNumber(w[1], 1, BuiltInLevels, &c->first)) {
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

// The most bombs the counter is set to by a script: two digits.
constexpr int32_t MaxScriptBombs = 99;

bool ParseBombs(const Words& w, SimCommand* c, std::string* error) {
    const std::string range = " from 0 to " + std::to_string(MaxScriptBombs);
    if (w.size() < 2) return Fails(error, "bombs needs a bomb count" + range);
    if (!ParseNumber(w[1], 0, MaxScriptBombs, &c->first))
        return Fails(error, "a bomb count must be a number" + range + ", found " + Quoted(w[1]));
    c->kind = SimCommand::Kind::Bombs;
    return NoMoreWords(w, 2, error);
}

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
        bool* held = w[i] == "ctrl"    ? &c->shift.Ctrl
                     : w[i] == "shift" ? &c->shift.Shift
                     : w[i] == "alt"   ? &c->shift.Alt
                                       : nullptr;
        if (!held)
            return Fails(error, "unknown modifier " + Quoted(w[i]) + " (ctrl, shift or alt)");
        if (*held) return Fails(error, "modifier " + Quoted(w[i]) + " given twice");
        *held = true;
    }
    c->kind = SimCommand::Kind::Key;
    return true;
}

bool ParseAnswer(const Words& w, SimCommand* c, std::string* error) {
    if (w.size() < 2 || (w[1] != "yes" && w[1] != "no"))
        return Fails(error,
                     "answer needs yes or no" + (w.size() < 2 ? "" : ", found " + Quoted(w[1])));
    c->flag = w[1] == "yes";
    c->kind = SimCommand::Kind::Answer;
    return NoMoreWords(w, 2, error);
}

bool ParseTick(const Words& w, SimCommand* c, std::string* error) {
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
    c->kind = SimCommand::Kind::Dump;
    if (w.size() < 2) return true;
    if (w[1] != "objects")
        return Fails(error, "expected \"objects\" or nothing after dump, found " + Quoted(w[1]));
    c->kind = SimCommand::Kind::DumpObjects;
    return NoMoreWords(w, 2, error);
}

const char* OnOff(bool on) { return on ? "on" : "off"; }
const char* Shown(bool shown) { return shown ? "shown" : "hidden"; }

// A label's text or a caption on one line: as a box's text, and inside the quotes of the
// caption a quote or backslash escaped with a backslash.
std::string EscapeCaption(std::string_view text) { return EscapeText(text, true); }

}  // namespace

bool ParseSimCommand(std::string_view line, SimCommand* command, std::string* error) {
    *command = SimCommand{};
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const Words w = SplitWords(line);
    if (w.empty() || w[0].front() == '#') return true;
    const std::string_view name = w[0];
    if (name == "screen") return ParseScreen(w, command, error);
    if (name == "start") return ParseStart(w, command, error);
    if (name == "firstlevel") return ParseFirstLevel(w, command, error);
    if (name == "bombs") return ParseBombs(w, command, error);
    if (name == "key") return ParseKey(w, command, error);
    if (name == "answer") return ParseAnswer(w, command, error);
    if (name == "tick") return ParseTick(w, command, error);
    if (name == "focus") return ParseFocus(w, command, error);
    if (name == "dump") return ParseDump(w, command, error);
    if (name == "cues") {
        command->kind = SimCommand::Kind::Cues;
        return NoMoreWords(w, 1, error);
    }
    if (name == "close") {
        command->kind = SimCommand::Kind::Close;
        return NoMoreWords(w, 1, error);
    }
    return Fails(error, "unknown command " + Quoted(name));
}

std::string EscapeText(std::string_view text, bool quoted) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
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

SimRunner::SimRunner(std::ostream& out, std::ostream& err)
    : out_(out), err_(err), platform_(std::make_unique<ScriptedPlatform>()) {
    platform_->onBox = [this](const ScriptedPlatform::Box& box) {
        if (box.question)
            out_ << "question: " << EscapeBoxText(box.text) << " -> " << (box.answer ? "yes" : "no")
                 << '\n';
        else
            out_ << "message: " << EscapeBoxText(box.text) << '\n';
    };
}

SimRunner::~SimRunner() = default;

namespace {

// The longest line a script may have; no command comes near it.
constexpr size_t MaxLineLength = 4096;

// One line without its line break, read straight from the stream's buffer so that an
// endless line costs no more than MaxLineLength bytes. False at the end of the script.
bool ReadScriptLine(std::istream& script, std::string* line, bool* tooLong) {
    line->clear();
    std::streambuf* in = script.rdbuf();
    if (in == nullptr) return false;
    bool any = false;
    for (int c = in->sbumpc(); c != std::char_traits<char>::eof(); c = in->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        if (line->size() == MaxLineLength) {
            *tooLong = true;
            return true;
        }
        line->push_back(static_cast<char>(c));
    }
    return any;
}

}  // namespace

int SimRunner::Run(std::istream& script) {
    std::string line;
    int lineNumber = 0;
    bool seenCommand = false;
    bool tooLong = false;
    while (ReadScriptLine(script, &line, &tooLong)) {
        ++lineNumber;
        if (tooLong)
            return Fail(lineNumber,
                        "a line longer than " + std::to_string(MaxLineLength) + " characters",
                        ExitBadScript);
        // A UTF-8 byte order mark, as some editors write, is not part of the first line.
        if (lineNumber == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        SimCommand command;
        std::string error;
        if (!ParseSimCommand(line, &command, &error)) return Fail(lineNumber, error, ExitBadScript);
        if (command.kind == SimCommand::Kind::Nothing) continue;
        if (command.kind == SimCommand::Kind::Screen) {
            if (seenCommand)
                return Fail(lineNumber, "screen must be the first command", ExitBadScript);
            seenCommand = true;
            platform_->SetScreen(command.first, command.second);
            continue;
        }
        seenCommand = true;
        if (!form_) CreateForm();
        Outcome outcome;
        try {
            outcome = Execute(command);
        } catch (const UnansweredQuestion& question) {
            return Fail(lineNumber, "unanswered question: " + EscapeBoxText(question.what()),
                        ExitUnanswered);
        }
        out_.flush();
        if (outcome == Outcome::Ends) return ExitOk;
    }
    // A script of nothing but a screen size still starts the program.
    if (!form_) CreateForm();
    out_.flush();
    return ExitOk;
}

void SimRunner::CreateForm() {
    form_ = std::make_unique<TForm1>(*platform_);
    form_->FormCreate();
}

SimRunner::Outcome SimRunner::Execute(const SimCommand& c) {
    TForm1& f = *form_;
    // Esc answered yes asks the program to end; the run ends with the handler.
    auto quitAsked = [&] {
        if (!platform_->quitRequested) return false;
        out_ << "quit\n";
        return true;
    };
    switch (c.kind) {
        case SimCommand::Kind::Start: Start(c.first, c.flag); break;
        case SimCommand::Kind::FirstLevel: f.FirstBuiltInLevel = c.first; break;
        // The player's bombs, as if carried over from the levels before this one.
        case SimCommand::Kind::Bombs: f.WriteCounter(f.Label14, c.first); break;
        case SimCommand::Kind::Key: f.FormKeyDown(c.key, c.shift); break;
        case SimCommand::Kind::Answer: platform_->QueueAnswer(c.flag); break;
        case SimCommand::Kind::Tick:
            for (int32_t i = 0; i < c.first; ++i) {
                // Only a running clock ends an interval with a tick. A stopped clock
                // stays stopped until the next key or focus event, so the rest of the
                // intervals pass with nothing to do.
                if (!platform_->clockRunning) break;
                f.Timer1Timer();
                if (quitAsked()) return Outcome::Ends;
            }
            break;
        case SimCommand::Kind::Focus:
            if (c.flag)
                f.ApplicationEvents1Activate();
            else
                f.ApplicationEvents1Deactivate();
            break;
        case SimCommand::Kind::Close: f.FormClose(); return Outcome::Ends;
        case SimCommand::Kind::Dump: Dump(); break;
        case SimCommand::Kind::DumpObjects: DumpObjects(); break;
        case SimCommand::Kind::Cues: PrintCues(); break;
        case SimCommand::Kind::Screen:
        case SimCommand::Kind::Nothing: break;
    }
    return quitAsked() ? Outcome::Ends : Outcome::Goes;
}

// A confirmed new game, without its questions, at any level.
void SimRunner::Start(int32_t level, bool external) {
    form_->NewGame(level, external ? LevelSource::External : LevelSource::BuiltIn);
}

void SimRunner::Dump() {
    const TForm1& f = *form_;
    const WorldState& w = f.World;
    out_ << "level=" << w.LevelNumber << " lives=" << EscapeCaption(f.Label4.Caption())
         << " bombs=" << EscapeCaption(f.Label14.Caption())
         << " diamonds=" << EscapeCaption(f.Label2.Caption())
         << " yellow=" << EscapeCaption(f.Label10.Caption())
         << " olive=" << EscapeCaption(f.Label11.Caption()) << " halted=" << int(w.GameHalted)
         << " clock=" << OnOff(platform_->clockRunning) << " phase=" << int(w.BlastPhase)
         << " moved=" << int(w.MovedThisTick) << " player=" << w.PlayerX << ',' << w.PlayerY
         << " view=" << f.Image1.Left << ',' << f.Image1.Top
         << " pointer=" << Shown(platform_->pointerVisible) << " title=" << Shown(f.image2.Visible)
         << " help=" << Shown(f.Panel2.Visible) << " caption=\""
         << EscapeCaption(f.Label7.Caption()) << "\"\n";
    std::string row(GridColumns, ' ');
    for (int y = 0; y < GridRows; ++y) {
        for (int x = 0; x < GridColumns; ++x)
            row[x] = LegendOfKind(w.CellAt(x * CellSize, y * CellSize));
        out_ << row << '\n';
    }
}

void SimRunner::DumpObjects() {
    const WorldState& w = form_->World;
    auto table = [&](const char* name, const ObjectTable& t, const uint8_t* perSlot) {
        for (int i = 0; i < SlotCapacity; ++i) {
            if (!t.Used(i)) continue;
            out_ << name << ' ' << i << ' ' << t.Slots[i].X << ',' << t.Slots[i].Y;
            if (perSlot) out_ << ' ' << int(perSlot[i]);
            out_ << '\n';
        }
    };
    table("bomb", w.BombTable, w.BombFalling);
    table("diamond", w.DiamondTable, w.DiamondFalling);
    table("stone", w.StoneTable, w.StoneFalling);
    table("yellow", w.YellowEnemyTable, w.YellowHeading);
    table("olive", w.OliveEnemyTable, w.OliveHeading);
    table("blastA", w.BlastQueueA, nullptr);
    table("blastB", w.BlastQueueB, nullptr);
}

// The sound cues since the last `cues` (or since the start), on one line, then forgotten.
void SimRunner::PrintCues() {
    out_ << "cues:";
    if (platform_->cueCount == 0) out_ << " none";
    for (int i = 0; i < platform_->cueCount; ++i) out_ << ' ' << SoundCueName(platform_->cues[i]);
    if (platform_->cuesDropped > 0) out_ << " (and " << platform_->cuesDropped << " more)";
    out_ << '\n';
    platform_->TakeCues();
}

int SimRunner::Fail(int line, std::string_view what, int status) {
    out_.flush();
    err_ << "delvaro-sim: line " << line << ": " << what << '\n';
    err_.flush();
    return status;
}

}  // namespace delvaro
