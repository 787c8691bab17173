// SimRunner: reads a delvaro-sim script line by line and plays it against the real game.
//
// One command a line drives a real TForm1 through a ScriptedPlatform: keys, ticks of the
// game clock, focus changes, queued answers to questions, and dumps of the state. Boxes
// are echoed as they are shown. Everything goes to `out` in the order it happens; the
// one-line reasons for stopping early go to `err`.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "ui/controls.h"

namespace delvaro {

class ScriptedPlatform;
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

// Parses one line (without its line break; a trailing CR is ignored). On a bad line
// returns false and sets *error to what is wrong, without the line number.
bool ParseSimCommand(std::string_view line, SimCommand* command, std::string* error);

// Text on one line of the output: each CR LF becomes the two characters "\n", and when
// `quoted` (the text stands inside double quotes) a quote or backslash gets a backslash.
std::string EscapeText(std::string_view text, bool quoted);
// A box's text as it is printed.
std::string EscapeBoxText(std::string_view text);

class SimRunner {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitBadScript = 2;
    static constexpr int ExitUnanswered = 3;

    SimRunner(std::ostream& out, std::ostream& err);
    ~SimRunner();
    SimRunner(const SimRunner&) = delete;
    SimRunner& operator=(const SimRunner&) = delete;

    // Plays the whole script; returns the exit status.
    int Run(std::istream& script);

private:
    enum class Outcome : uint8_t { Goes, Ends };

    void CreateForm();
    Outcome Execute(const SimCommand& command);
    void Start(int32_t level, bool external);
    void Dump();
    void DumpObjects();
    void PrintCues();
    int Fail(int line, std::string_view what, int status);

    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<TForm1> form_;
};

}  // namespace delvaro
