// Scripts of play (the delvaro-sim format, which is also the tape's): one command a line,
// its parsing, its text, and what it does to the main window.
//
// The scenario runner, the recorder and the game's tape player all read and write this
// one format, so a tape recorded in the window plays headless and the other way round.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "ui/controls.h"

namespace delvaro {

class TForm1;

// One parsed line of a script.
struct SimCommand {
    enum class Kind : uint8_t {
        Nothing,      // a blank line or a comment
        Screen,       // screen W H
        Start,        // start N [external]
        FirstLevel,   // firstlevel N
        Bombs,        // bombs N
        Key,          // key NAME [ctrl] [shift] [alt]
        Answer,       // answer yes|no
        Tick,         // tick [N]
        Focus,        // focus lost|gained
        Close,        // close
        Dump,         // dump
        DumpObjects,  // dump objects
        Cues,         // cues
    };
    Kind kind = Kind::Nothing;
    int32_t first = 0;   // screen width, level number, tick count, bomb count
    int32_t second = 0;  // screen height
    bool flag = false;   // start: external; answer: yes; focus: gained
    uint16_t key = 0;    // key: the virtual-key code
    ShiftState shift{};  // key: the modifiers held
};

// The most bombs a script sets the counter to: two digits.
constexpr int32_t MaxScriptBombs = 99;

// Parses one line (without its line break; a trailing CR is ignored). On a bad line
// returns false and sets *error to what is wrong, without the line number.
bool ParseSimCommand(std::string_view line, SimCommand* command, std::string* error);

// One line for each command a script may hold, as --help lists them.
std::string SimCommandsHelp();

// The script's name of a key the game reads ("Enter", "Left", ...); empty for any other.
std::string_view SimKeyName(uint16_t key);

// The line that a command is written as, without its line break; ParseSimCommand reads
// it back as the same command. Empty for Nothing.
std::string FormatSimCommand(const SimCommand& command);

// The longest line a script may have; no command comes near it.
constexpr size_t MaxScriptLineLength = 4096;

// One line without its line break, read straight from the stream's buffer so that an
// endless line costs no more than MaxScriptLineLength bytes (then *tooLong is set).
// False at the end of the script.
bool ReadScriptLine(std::istream& script, std::string* line, bool* tooLong);

// Text on one line of the output: each CR LF becomes the two characters "\n", and when
// `quoted` (the text stands inside double quotes) a quote or backslash gets a backslash.
std::string EscapeText(std::string_view text, bool quoted);
// A box's text as it is printed.
std::string EscapeBoxText(std::string_view text);

// What a command does to the window: a new game (start), the bombs carried in, the first
// level of Enter, a key, a focus change, the window closed. The clock's ticks, the
// answers, the screen and the dumps belong to whoever plays the script; for them this
// does nothing and returns false. True when the command was played.
bool PlayOnForm(TForm1& form, const SimCommand& command);

// The counters at the end of a run, on one line, as the first fields of a `dump`:
// "level=2 lives=3 bombs=5 diamonds=0 yellow=0 olive=0 halted=0".
std::string FinalCounters(const TForm1& form);

}  // namespace delvaro
