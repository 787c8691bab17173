// TapeRecorder: writes a game as a script of play while it is played.
//
// The window tells it each event as the rules see it: a key handed to FormKeyDown, a
// tick of the clock, a focus change, the window closed, and every answer given to a box
// in between. It writes them as delvaro-sim commands: answers ahead of the key that asks
// them (the order a script queues them in), a confirmed new game as `start`, the ticks
// in runs of `tick N`. The file is rewritten whole (a temporary file renamed over it) at
// every level's start and end and when the game ends, so a game cut short keeps all but
// its last level's tail, and the file is never left torn.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"

namespace delvaro {

class TForm1;

class TapeRecorder {
public:
    TapeRecorder() = default;
    TapeRecorder(const TapeRecorder&) = delete;
    TapeRecorder& operator=(const TapeRecorder&) = delete;
    ~TapeRecorder();

    // Creates (or empties) the file `path` and writes the tape's head: what it is, and
    // the first level of Enter when it is not 1. False, with the reason, when it cannot.
    bool Open(const char* path, int firstLevel, std::string* error);
    bool IsOpen() const { return open_; }

    // A key is about to reach FormKeyDown; the answers given until KeyHandled are its.
    void KeyPressed();
    // The key handler has returned. `form` is read for the new game a confirmed Enter
    // started.
    void KeyHandled(uint16_t key, ShiftState shift, const TForm1& form);
    // A question was answered (inside a key's handling; elsewhere it is not the rules').
    void Answered(bool yes);
    // One tick of the clock is about to run.
    void Ticked();
    // The window lost or gained the focus. Inside a box the clock already stands still
    // and only the pointer changes; the script cannot say "while the box is open", so a
    // comment marks the place.
    void FocusChanged(bool gained, bool insideBox);
    // The game paused itself around something that is no key of the rules (the winning
    // run shown on H): the clock stopped, as the Pause key stops it.
    void PausedFor(std::string_view why);
    // A box was shown or a level started: the file is flushed when the event ends.
    void LevelChanged() { flushDue_ = true; }
    // The event is over: complete lines go out, and the file is flushed when due.
    void EventDone();
    // The window was closed (not the quit confirmed by Esc): `close`.
    void Closed();
    // The last lines: the pending ticks and a comment with the final counters. Then the
    // file is closed. False when any write failed.
    bool Finish(const TForm1& form);

    // The first failure to write, or empty; after one, nothing more is written.
    const std::string& Failure() const { return failure_; }

private:
    void Line(std::string_view text);
    void WriteTicks();
    void Flush();
    void Fail(const char* what);

    bool open_ = false;
    std::string path_;
    std::string text_;  // the whole tape so far
    std::string failure_;
    int64_t pendingTicks_ = 0;
    bool inKey_ = false;
    bool flushDue_ = false;
    std::vector<bool> answers_;
    std::vector<std::string> comments_;  // seen inside the current key's boxes
};

}  // namespace delvaro
