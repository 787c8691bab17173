// A level's winning run shown in the page (H): its steps at the clock's pace, its boxes shown
// a moment and answered as written, Space to pause, + and - for the speed, Esc to end it.
#include <emscripten.h>

#include <cstdio>

#include "platform/sdl/scale.h"
#include "platform/web/web_platform.h"

extern "C" void delvaro_put(const uint32_t* pixels, int pitch, int x, int y, int w, int h);

namespace delvaro::web {

void WebPlatform::OfferWinningRun() {
    TForm1& f = *form_;
    if (!CanShowWinningRun(f)) return;
    const int n = f.World.LevelNumber;
    if (!f.AskWithClockStopped("Показать, как пройти уровень?")) return;
    Tape tape;
    std::string error;
    // The runs are tested with the game; should one still fail, the game waits paused.
    if (!LoadWinningRun(n, &tape, &error)) {
        std::fprintf(stderr, "delvaro: %s\n", error.c_str());
        return;
    }
    BeginReplay(std::move(tape));
}

IRect WebPlatform::ReplayLineBox() {
    return delvaro::ReplayLineBox(fonts_, ReplayLine(replay_->paused, replaySpeed_),
                                  form_->Width * scale_, scale_, &replayLineText_,
                                  &replayLineMask_);
}

void WebPlatform::ReplayLineChanged() {
    // The old line's place is composed again, then the new line drawn over it.
    const IRect old = ReplayLineBox();
    replayLineText_.clear();
    form_->Damage.Add(sdl::Covering(ReplayLineSpan(old, ReplayLineBox()), scale_));
}

void WebPlatform::DrawReplayLine() {
    const IRect box = ReplayLineBox();
    const IRect clip = sdl::Intersect(box, target_.Bounds());
    if (sdl::IsEmpty(clip)) return;
    sdl::Fill(target_, clip, box, ClBlack);
    sdl::Blend(target_, clip, replayLineMask_, box.x, box.y, ReplayLineColour);
    delvaro_put(target_.Row(clip.y) + clip.x, target_.pitch, clip.x, clip.y, clip.w, clip.h);
}

void WebPlatform::BeginReplay(Tape tape) {
    ReleaseArrow();
    sound_.StopAll();
    replay_ = std::make_unique<Replay>(std::move(tape));
    replay_->pointerWas = pointerVisible_;
    clockRunning_ = false;
    // The tape has a window model of its own; the player's stands aside, untouched.
    replay_->TakeOver(*this, &form_, &playerForm_);
    replaySpeed_ = NormalReplaySpeed;
}

void WebPlatform::EndReplay() {
    if (!replay_) return;
    sound_.StopAll();
    const bool pointer = Replay::End(&replay_, &form_, &playerForm_);
    // The player's game as it was: its clock (stopped, as after any box), its pointer,
    // its picture.
    clockRunning_ = form_->Timer1.Enabled;
    if (clockRunning_) deadline_ = emscripten_get_now() + Interval();
    SetPointerVisible(pointer);
    form_->Damage.AddAll();
}

double WebPlatform::ReplayWake() const { return replay_->Wake(clockRunning_, deadline_); }

bool WebPlatform::StepReplay(double now) {
    switch (replay_->DueAt(now, clockRunning_, &deadline_, Interval())) {
        case Replay::Due::Nothing: return false;
        case Replay::Due::End: EndReplay(); return true;
        case Replay::Due::JustEnded: return true;
        case Replay::Due::Step: break;
    }
    sound_.BeginEvent();
    replay_->player.Step(*form_, clockRunning_);
    return true;
}

void WebPlatform::ReplayKeyPressed(ReplayKey key) {
    const Replay::Pressed pressed = replay_->Press(key, &replaySpeed_);
    // Going on begins a fresh interval.
    if (pressed == Replay::Pressed::Resumed && clockRunning_)
        deadline_ = emscripten_get_now() + Interval();
    if (pressed == Replay::Pressed::Line || pressed == Replay::Pressed::Resumed)
        ReplayLineChanged();
}

int WebPlatform::RunReplayBox(sdl::BoxView& box, int answer) {
    Present();
    ShowBox(box);
    double shownFor = 0;
    double last = emscripten_get_now();
    // A moment at the tape's speed, which a pause stretches.
    const double moment = Replay::BoxMomentAt(replaySpeed_);
    while (!replay_->stop && shownFor < moment) {
        Event e;
        if (Pop(&e)) {
            if (e.kind == Event::Kind::KeyDown && !e.repeat) {
                const KeyPress press = e.Press();
                if (IsSoundKey(press))
                    sound_.SetOn(!sound_.On());
                else
                    ReplayKeyPressed(ReplayKeyOf(press));
            } else if (e.kind == Event::Kind::FocusLost) {
                LoseFocus();
            } else if (e.kind == Event::Kind::FocusGained) {
                GainFocus();
            }
        } else {
            const double left = moment - shownFor;
            Wait(replay_->paused ? 100 : (left < 100 ? left : 100));
        }
        const double now = emscripten_get_now();
        if (!replay_->paused) shownFor += now - last;
        last = now;
        if (!form_->Damage.Empty()) {
            Present();
            ShowBox(box);
        }
    }
    // The clock stood still while the box was open.
    if (clockRunning_) deadline_ = emscripten_get_now() + Interval();
    form_->Damage.Add(sdl::Covering(box.Bounds(), scale_));
    return answer;
}

}  // namespace delvaro::web
