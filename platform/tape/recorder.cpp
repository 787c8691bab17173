// TapeRecorder: the game written down as a script while it is played.
#include "platform/tape/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/files.h"
#include "platform/tape/script.h"
#include "ui/form.h"

namespace delvaro {

// What was written since the last flush still reaches the file when the game ends.
TapeRecorder::~TapeRecorder() {
    if (open_) Flush();
}

bool TapeRecorder::Open(const char* path, int firstLevel, std::string* error) {
    // A tape replaces a file of the same name, and nothing else: not a directory, a
    // device or a pipe that would block the game.
    struct stat st {};
    if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        *error = std::string(path) + ": not a regular file";
        return false;
    }
    std::string reason;
    if (!CheckOutputFile(path, nullptr, &reason)) {
        *error = std::string(path) + ": " + reason;
        return false;
    }
    open_ = true;
    path_ = path;
    Line("# a game of Delvaro, recorded by delvaro --record");
    Line("# watch it with: delvaro --replay FILE; or play it headless: delvaro-sim FILE");
    if (firstLevel > 1) Line("firstlevel " + std::to_string(firstLevel));
    Flush();
    if (!failure_.empty()) {
        *error = failure_;
        return false;
    }
    return true;
}

void TapeRecorder::Fail(const char* what) {
    if (!failure_.empty()) return;
    failure_ = path_ + ": " + what;
    std::fprintf(stderr, "delvaro: the tape %s; the game goes on unrecorded\n", failure_.c_str());
}

void TapeRecorder::Line(std::string_view text) {
    if (!open_ || !failure_.empty()) return;
    text_ += text;
    text_ += '\n';
}

void TapeRecorder::WriteTicks() {
    if (pendingTicks_ == 0) return;
    SimCommand tick;
    tick.kind = SimCommand::Kind::Tick;
    // A run longer than a script's number holds (over ten years of play) is split.
    while (pendingTicks_ > 0) {
        const int64_t run = pendingTicks_ > INT32_MAX ? INT32_MAX : pendingTicks_;
        tick.first = static_cast<int32_t>(run);
        Line(FormatSimCommand(tick));
        pendingTicks_ -= run;
    }
}

// The whole tape so far replaces the file: a crash or a full disk leaves the tape as it
// was at the last flush, never a torn line.
void TapeRecorder::Flush() {
    WriteTicks();
    if (!open_ || !failure_.empty()) return;
    std::string reason;
    if (!WriteOutputFile(path_.c_str(), reinterpret_cast<const uint8_t*>(text_.data()),
                         text_.size(), &reason))
        Fail(reason.c_str());
    flushDue_ = false;
}

void TapeRecorder::KeyPressed() {
    WriteTicks();
    inKey_ = true;
    answers_.clear();
    comments_.clear();
}

void TapeRecorder::Answered(bool yes) {
    if (inKey_) answers_.push_back(yes);
}

void TapeRecorder::KeyHandled(uint16_t key, ShiftState shift, const TForm1& form) {
    inKey_ = false;
    SimCommand c;
    if (key == VK_RETURN && !answers_.empty() && answers_.front()) {
        // A confirmed new game: its level and where the levels come from, whatever the
        // files of the machine that plays the tape say.
        c.kind = SimCommand::Kind::Start;
        c.first = form.World.LevelNumber;
        c.flag = form.World.ExternalLevels != 0;
        Line(FormatSimCommand(c));
        const int bombs = TForm1::ReadCounter(form.Label14);
        if (bombs != StartingBombs && bombs >= 0 && bombs <= MaxScriptBombs)
            Line("bombs " + std::to_string(bombs));
        flushDue_ = true;
    } else {
        for (bool yes : answers_) Line(yes ? "answer yes" : "answer no");
        c.kind = SimCommand::Kind::Key;
        c.key = key;
        c.shift = shift;
        Line(FormatSimCommand(c));
    }
    for (const std::string& comment : comments_) Line(comment);
    answers_.clear();
    comments_.clear();
}

void TapeRecorder::Ticked() { ++pendingTicks_; }

void TapeRecorder::FocusChanged(bool gained, bool insideBox) {
    if (insideBox) {
        std::string comment = gained ? "# (the focus came back while a box was open)"
                                     : "# (the focus was lost while a box was open)";
        if (inKey_) {
            comments_.push_back(std::move(comment));
        } else {
            WriteTicks();
            Line(comment);
        }
        return;
    }
    WriteTicks();
    Line(gained ? "focus gained" : "focus lost");
}

void TapeRecorder::PausedFor(std::string_view why) {
    WriteTicks();
    Line("# " + std::string(why));
    Line("key Pause");
    flushDue_ = true;
}

void TapeRecorder::EventDone() {
    if (flushDue_) Flush();
}

void TapeRecorder::Closed() {
    WriteTicks();
    Line("close");
}

bool TapeRecorder::Finish(const TForm1& form) {
    if (!open_) return failure_.empty();
    WriteTicks();
    Line("# final: " + FinalCounters(form));
    Flush();
    open_ = false;
    return failure_.empty();
}

}  // namespace delvaro
