// Reading a tape: every line parsed, then one headless run on the real rules to find
// what the window could not play.
#include "platform/tape/tape.h"

#include <memory>
#include <sstream>

#include "platform/files.h"
#include "platform/scripted/scripted_platform.h"
#include "ui/form.h"
#include "world/level_files.h"

namespace delvaro {

namespace {

std::string AtLine(std::string_view name, int line, std::string_view what) {
    return std::string(name) + ": line " + std::to_string(line) + ": " + std::string(what);
}

// Plays the steps on a headless window as delvaro-sim does; cuts the steps after the one
// that ends the run. False, with the reason, when a step cannot be played.
bool PlayHeadless(std::string_view name, Tape* tape, std::string* error) {
    ScriptedPlatform platform;
    auto form = std::make_unique<TForm1>(platform);
    // Nothing is looked at: the cells need not be drawn.
    form->DrawCells = false;
    form->FormCreate();
    TForm1& f = *form;
    for (size_t i = 0; i < tape->steps.size(); ++i) {
        const Tape::Step& step = tape->steps[i];
        const SimCommand& c = step.command;
        if (c.kind == SimCommand::Kind::Start && c.flag &&
            !platform.FileExists(LevelFileName(c.first).c_str())) {
            *error = AtLine(name, step.line,
                            std::string("the tape plays the level file \"") +
                                LevelFileName(c.first).c_str() +
                                "\", which is not in the working directory");
            return false;
        }
        bool ends = false;
        try {
            if (c.kind == SimCommand::Kind::Answer) {
                platform.QueueAnswer(c.flag);
            } else if (c.kind == SimCommand::Kind::Tick) {
                for (int32_t t = 0; t < c.first && platform.clockRunning; ++t) {
                    f.Timer1Timer();
                    if (platform.quitRequested) break;
                }
            } else {
                PlayOnForm(f, c);
                ends = c.kind == SimCommand::Kind::Close;
            }
        } catch (const UnansweredQuestion& question) {
            *error =
                AtLine(name, step.line,
                       "a question with no answer before it: " + EscapeBoxText(question.what()));
            return false;
        }
        if (ends || platform.quitRequested) {
            tape->steps.resize(i + 1);
            break;
        }
    }
    tape->finalCounters = FinalCounters(f);
    return true;
}

}  // namespace

bool ReadTape(std::string_view text, std::string_view name, Tape* tape, std::string* error) {
    tape->steps.clear();
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNumber = 0;
    bool tooLong = false;
    bool seenCommand = false;
    while (ReadScriptLine(in, &line, &tooLong)) {
        ++lineNumber;
        if (tooLong) {
            *error =
                AtLine(name, lineNumber,
                       "a line longer than " + std::to_string(MaxScriptLineLength) + " characters");
            return false;
        }
        if (lineNumber == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        SimCommand command;
        std::string what;
        if (!ParseSimCommand(line, &command, &what)) {
            *error = AtLine(name, lineNumber, what);
            return false;
        }
        switch (command.kind) {
            case SimCommand::Kind::Nothing: continue;
            // What a headless run prints has nothing to show in the window.
            case SimCommand::Kind::Dump:
            case SimCommand::Kind::DumpObjects:
            case SimCommand::Kind::Cues: seenCommand = true; continue;
            // The window has the real screen's size.
            case SimCommand::Kind::Screen:
                if (seenCommand) {
                    *error = AtLine(name, lineNumber, "screen must be the first command");
                    return false;
                }
                seenCommand = true;
                continue;
            default: break;
        }
        seenCommand = true;
        tape->steps.push_back({command, lineNumber});
    }
    return PlayHeadless(name, tape, error);
}

bool LoadTape(const char* path, Tape* tape, std::string* error) {
    std::string text, reason;
    if (!ReadInputFile(path, MaxTapeBytes, &text, &reason)) {
        *error = std::string(path) + ": " + reason;
        return false;
    }
    return ReadTape(text, path, tape, error);
}

}  // namespace delvaro
