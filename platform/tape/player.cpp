// TapePlayer: the steps of a tape played on a window model; the levels' winning runs.
#include "platform/tape/player.h"

#include <string_view>

#include "assets/embedded.h"
#include "ui/form.h"

namespace delvaro {

// Each call plays one step, except that `tick N` stays the current step until its ticks are used
// up.
void TapePlayer::Step(TForm1& form, bool clockRunning) {
    if (Ended()) return;
    const SimCommand& c = tape_.steps[next_].command;
    switch (c.kind) {
        case SimCommand::Kind::Answer: answers_.push_back(c.flag); break;
        case SimCommand::Kind::Tick:
            if (!clockRunning) break;
            form.Timer1Timer();
            // For `tick 3` the first two calls return here with the count at 1 and 2; the third
            // brings it to 3 and moves on to the next step.
            if (++ticksDone_ < c.first) return;
            break;
        case SimCommand::Kind::Close:
            PlayOnForm(form, c);
            ended_ = true;
            break;
        default: PlayOnForm(form, c); break;
    }
    ticksDone_ = 0;
    ++next_;
}

// Answers leave in the order their steps queued them, so two answers ahead of one key serve its
// first and second question.
bool TapePlayer::TakeAnswer() {
    if (answers_.empty()) return false;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

int TapePlayer::Line() const {
    if (tape_.steps.empty()) return 0;
    // After the last step `next_` equals the number of steps, so the index is held at the last
    // one.
    return tape_.steps[next_ < tape_.steps.size() ? next_ : tape_.steps.size() - 1].line;
}

bool CanShowWinningRun(const TForm1& f) {
    const int n = f.World.LevelNumber;
    // The range is tested before WinningRun is asked, so it is called here only with a built-in
    // level's number.
    return !f.Panel2.Visible && f.World.GameHalted == 0 && f.World.ExternalLevels == 0 && n >= 1 &&
           n <= BuiltInLevels && WinningRun(n).data != nullptr;
}

bool LoadWinningRun(int level, Tape* tape, std::string* error) {
    const EmbeddedFile run = WinningRun(level);
    const std::string name = "the winning run of level " + std::to_string(level);
    if (run.data == nullptr) {
        *error = name + ": not built in";
        return false;
    }
    return ReadTape(std::string_view(reinterpret_cast<const char*>(run.data), run.size), name, tape,
                    error);
}

}  // namespace delvaro
