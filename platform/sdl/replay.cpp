// Playing a tape in the window: its steps at the clock's pace, its boxes shown a moment
// and answered as written, Space to pause, + and - for the speed, Esc to end it.
#include <cstdio>

#include "platform/sdl/keys.h"
#include "platform/sdl/sdl_platform.h"

namespace delvaro::sdl {

int SdlPlatform::ReplaySpeedPercent() const { return delvaro::ReplaySpeedPercent(replaySpeed_); }

IRect SdlPlatform::ReplayLineBox() {
    return delvaro::ReplayLineBox(fonts_, ReplayLine(replay_->paused, replaySpeed_),
                                  form_->Width * scale_, scale_, &replayLineText_,
                                  &replayLineMask_);
}

void SdlPlatform::ReplayLineChanged() {
    // The old line's place is composed again, then the new line drawn over it.
    const IRect old = ReplayLineBox();
    replayLineText_.clear();
    form_->Damage.Add(Covering(ReplayLineSpan(old, ReplayLineBox()), scale_));
}

int SdlPlatform::DrawReplayLine(const Target& t, SDL_Rect* rects, int count) {
    const IRect box = ReplayLineBox();
    IRect clip = Intersect(box, t.Bounds());
    if (IsEmpty(clip)) return count;
    Fill(t, clip, box, ClBlack);
    Blend(t, clip, replayLineMask_, box.x, box.y, ReplayLineColour);
    rects[count] = SDL_Rect{clip.x, clip.y, clip.w, clip.h};
    return count + 1;
}

void SdlPlatform::BeginReplay(Tape tape, bool holdAtEnd) {
    if (form_ == nullptr) return;
    ReleaseArrow();
    sound_.StopAll();
    replay_ = std::make_unique<Replay>(std::move(tape));
    replay_->holdAtEnd = holdAtEnd;
    replay_->pointerWas = pointerVisible_;
    clockRunning_ = false;
    // The tape has a window model of its own; the player's stands aside, untouched.
    replay_->TakeOver(*this, &form_, &playerForm_);
    replaySpeed_ = NormalReplaySpeed;
}

void SdlPlatform::EndReplay() {
    if (!replay_) return;
    sound_.StopAll();
    const bool pointer = Replay::End(&replay_, &form_, &playerForm_);
    // The player's game as it was: its clock (stopped, as after any box), its pointer,
    // its picture.
    clockRunning_ = form_->Timer1.Enabled;
    if (clockRunning_) deadline_ = SDL_GetTicks64() + Interval();
    SetPointerVisible(pointer);
    form_->Damage.AddAll();
}

uint64_t SdlPlatform::ReplayWake() const { return replay_->Wake(clockRunning_, deadline_); }

bool SdlPlatform::StepReplay(uint64_t now) {
    switch (replay_->DueAt(now, clockRunning_, &deadline_, Interval())) {
        case Replay::Due::Nothing: return false;
        case Replay::Due::End: EndReplay(); return true;
        case Replay::Due::JustEnded:
            if (replay_->holdAtEnd) {
                std::printf("delvaro: the tape has been played to its end: %s\n",
                            FinalCounters(*form_).c_str());
                std::fflush(stdout);
            }
            return true;
        case Replay::Due::Step: break;
    }
    sound_.BeginEvent();
    replay_->player.Step(*form_, clockRunning_);
    return true;
}

bool SdlPlatform::ReplayKey(const SDL_Keysym& key) {
    delvaro::ReplayKey which = delvaro::ReplayKey::None;
    switch (key.sym) {
        case SDLK_ESCAPE: which = delvaro::ReplayKey::Stop; break;
        case SDLK_SPACE: which = delvaro::ReplayKey::Pause; break;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: which = delvaro::ReplayKey::Faster; break;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: which = delvaro::ReplayKey::Slower; break;
        default: return false;
    }
    const Replay::Pressed pressed = replay_->Press(which, &replaySpeed_);
    // Going on begins a fresh interval.
    if (pressed == Replay::Pressed::Resumed && clockRunning_)
        deadline_ = SDL_GetTicks64() + Interval();
    if (pressed != Replay::Pressed::Stop) ReplayLineChanged();
    return true;
}

int SdlPlatform::RunReplayBox(BoxView& box, int answer) {
    Present();
    ShowBox(box);
    uint64_t shownFor = 0;
    uint64_t last = SDL_GetTicks64();
    // A moment at the tape's speed, which a pause stretches.
    while (!replay_->stop && shownFor < Replay::BoxMomentAt(replaySpeed_)) {
        SDL_Event e;
        const uint64_t left = Replay::BoxMomentAt(replaySpeed_) - shownFor;
        const int got = SDL_WaitEventTimeout(
            &e, replay_->paused ? 100 : static_cast<int>(left < 100 ? left : 100));
        const uint64_t now = SDL_GetTicks64();
        if (!replay_->paused) shownFor += now - last;
        last = now;
        bool redraw = false;
        if (got) {
            switch (e.type) {
                case SDL_QUIT: EndFromBox();
                case SDL_WINDOWEVENT:
                    if (HandleWindowEvent(e.window)) EndFromBox();
                    break;
                case SDL_KEYDOWN:
                    if (IsSoundKey(e.key.keysym)) {
                        if (e.key.repeat == 0) sound_.SetOn(!sound_.On());
                    } else if (e.key.repeat == 0) {
                        ReplayKey(e.key.keysym);
                    }
                    break;
                default: break;
            }
        }
        if (!form_->Damage.Empty()) {
            Present();
            redraw = true;
        }
        if (redraw) ShowBox(box);
    }
    // The clock stood still while the box was open.
    if (clockRunning_) deadline_ = SDL_GetTicks64() + Interval();
    form_->Damage.Add(Covering(box.Bounds(), scale_));
    return answer;
}

}  // namespace delvaro::sdl
