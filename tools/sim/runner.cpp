// SimRunner: a script played headless, the boxes echoed, and the dumps of the game's state.
#include "tools/sim/runner.h"

#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "platform/scripted/scripted_platform.h"
#include "ui/form.h"
#include "world/map_text.h"

namespace delvaro {

namespace {

const char* OnOff(bool on) { return on ? "on" : "off"; }
const char* Shown(bool shown) { return shown ? "shown" : "hidden"; }

// A label's text or a caption on one line: as a box's text, and inside the quotes of the
// caption a quote or backslash escaped with a backslash.
std::string EscapeCaption(std::string_view text) { return EscapeText(text, true); }

}  // namespace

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

int SimRunner::Run(std::istream& script) {
    std::string line;
    int lineNumber = 0;
    bool seenCommand = false;
    bool tooLong = false;
    while (ReadScriptLine(script, &line, &tooLong)) {
        ++lineNumber;
        if (tooLong)
            return Fail(lineNumber,
                        "a line longer than " + std::to_string(MaxScriptLineLength) + " characters",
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
        case SimCommand::Kind::Start:
        case SimCommand::Kind::FirstLevel:
        case SimCommand::Kind::Bombs:
        case SimCommand::Kind::Key:
        case SimCommand::Kind::Focus: PlayOnForm(f, c); break;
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
        case SimCommand::Kind::Close: PlayOnForm(f, c); return Outcome::Ends;
        case SimCommand::Kind::Dump: Dump(); break;
        case SimCommand::Kind::DumpObjects: DumpObjects(); break;
        case SimCommand::Kind::Cues: PrintCues(); break;
        case SimCommand::Kind::Screen:
        case SimCommand::Kind::Nothing: break;
    }
    return quitAsked() ? Outcome::Ends : Outcome::Goes;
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
    for (const ObjectTableInfo& info : ObjectTables)
        table(info.name, w.*info.table, PerSlotOf(w, info));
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
    cli::Refuse(err_, "delvaro-sim", status,
                "line " + std::to_string(line) + ": " + std::string(what));
    err_.flush();
    return status;
}

}  // namespace delvaro
