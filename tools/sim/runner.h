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
#include <string_view>

#include "platform/cli/cli.h"
#include "platform/tape/script.h"

namespace delvaro {

class ScriptedPlatform;
class TForm1;

class SimRunner {
public:
    // The statuses a run ends with, as every program has them (platform/cli/cli.h).
    static constexpr int ExitOk = cli::ExitDone;
    static constexpr int ExitBadScript = cli::ExitBadInput;
    static constexpr int ExitUnanswered = cli::ExitUnanswered;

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
