// TapePlayer: a checked tape played step by step on a window model, by whoever keeps the
// time (the game's window at the clock's pace, a test at once); and the levels' own
// winning runs that H shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/tape/tape.h"

namespace delvaro {

class TForm1;

class TapePlayer {
public:
    explicit TapePlayer(Tape tape) : tape_(std::move(tape)) {}

    // Every step played, or the run ended (the window closed, the quit confirmed).
    bool Ended() const { return ended_ || next_ >= tape_.steps.size(); }
    // The next step is a tick of the clock: whoever keeps the time plays it when the
    // clock's interval is over (or at once, when the clock is stopped).
    bool NextIsTick() const {
        return !Ended() && tape_.steps[next_].command.kind == SimCommand::Kind::Tick;
    }
    // Plays the next step on `form`, whose clock runs or not: one tick of a `tick N`, a
    // key, an answer queued, a new game. A stopped clock lets the rest of the ticks pass.
    void Step(TForm1& form, bool clockRunning);
    // The answer the tape gives the question being asked; No when it gave none.
    bool TakeAnswer();
    // The game asked to end: the tape ends there.
    void QuitAsked() { ended_ = true; }
    // The tape's line of the step played next, or of the last one.
    int Line() const;
    const Tape& Played() const { return tape_; }

private:
    Tape tape_;
    size_t next_ = 0;
    int32_t ticksDone_ = 0;  // of the current `tick N`
    std::deque<bool> answers_;
    bool ended_ = false;
};

// True when H may show the level in play: a built-in level with a winning run, the
// game going on (paused or not).
bool CanShowWinningRun(const TForm1& form);

// Reads built-in level `level`'s winning run into `tape`. False, with the reason, when
// there is none or it cannot be played.
bool LoadWinningRun(int level, Tape* tape, std::string* error);

}  // namespace delvaro
