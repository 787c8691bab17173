// Playing a tape in the window: its steps at the clock's pace, its boxes shown a moment
// and answered as written, Space to pause, + and - for the speed, Esc to end it.
#include <cstdio>

#include "platform/sdl/keys.h"
#include "platform/sdl/sdl_platform.h"

namespace delvaro::sdl {

namespace {

// How long a box of the tape stays on screen at the normal speed.
constexpr uint64_t BoxMoment = 1200;  // ms
// How long the end of a winning run stays on screen before the player's game is back.
constexpr uint64_t EndMoment = 2000;  // ms

}  // namespace

int SdlPlatform::ReplaySpeedPercent() const { return 25 << replaySpeed_; }

namespace {

// The replay's line: where it stands in the head-up display (logical pixels), its colour.
constexpr int ReplayLineTop = 21;
constexpr int ReplayLineHeight = 13;
constexpr Colour ReplayLineColour = ClAqua;

std::string ReplayLine(bool paused, int speed) {
    static const char* const speeds[] = {"¼", "½", "1", "2", "4", "8"};
    if (paused) return "Просмотр: пауза   Пробел: дальше   + и −: скорость   Esc: выход";
    return std::string("Просмотр ×") + speeds[speed] +
           "   Пробел: пауза   + и −: скорость   Esc: выход";
}

}  // namespace

IRect SdlPlatform::ReplayLineBox() {
    const std::string text = ReplayLine(replay_->paused, replaySpeed_);
    if (text != replayLineText_) {
        replayLineText_ = text;
        fonts_.Render(text, 11 * scale_, true, false, &replayLineMask_);
    }
    const int width = form_->Width * scale_;
    return IRect{(width - replayLineMask_.width) / 2, ReplayLineTop * scale_, replayLineMask_.width,
                 ReplayLineHeight * scale_};
}

void SdlPlatform::ReplayLineChanged() {
    // The old line's place is composed again, then the new line drawn over it.
    const IRect old = ReplayLineBox();
    replayLineText_.clear();
    const IRect now = ReplayLineBox();
    const IRect both{old.x < now.x ? old.x : now.x, old.y, old.w > now.w ? old.w : now.w, old.h};
    form_->Damage.Add(Covering(both, scale_));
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
    auto replay = std::make_unique<Replay>(std::move(tape));
    replay->holdAtEnd = holdAtEnd;
    replay->pointerWas = pointerVisible_;
    // The tape has a window model of its own; the player's stands aside, untouched.
    replay->form = std::make_unique<TForm1>(*this);
    playerForm_ = form_;
    replay_ = std::move(replay);
    clockRunning_ = false;
    form_ = replay_->form.get();
    // Shown as the player's game is shown.
    form_->View = playerForm_->View;
    form_->TitleAfterGame = playerForm_->TitleAfterGame;
    form_->FormCreate();
    replaySpeed_ = 2;
}

void SdlPlatform::EndReplay() {
    if (!replay_) return;
    const bool pointer = replay_->pointerWas;
    sound_.StopAll();
    form_ = playerForm_;
    playerForm_ = nullptr;
    replay_.reset();
    // The player's game as it was: its clock (stopped, as after any box), its pointer,
    // its picture.
    clockRunning_ = form_->Timer1.Enabled;
    if (clockRunning_) deadline_ = SDL_GetTicks64() + Interval();
    SetPointerVisible(pointer);
    form_->Damage.AddAll();
}

uint64_t SdlPlatform::ReplayWake() const {
    const Replay& r = *replay_;
    if (r.paused) return UINT64_MAX;
    if (r.player.Ended()) return r.holdAtEnd || r.endedAt == 0 ? UINT64_MAX : r.endedAt + EndMoment;
    if (r.player.NextIsTick() && clockRunning_) return deadline_;
    return 0;
}

bool SdlPlatform::StepReplay(uint64_t now) {
    Replay& r = *replay_;
    if (r.stop) {
        EndReplay();
        return true;
    }
    if (r.paused) return false;
    if (r.player.Ended()) {
        if (r.endedAt == 0) {
            r.endedAt = now;
            if (r.holdAtEnd) {
                std::printf("delvaro: the tape has been played to its end: %s\n",
                            FinalCounters(*form_).c_str());
                std::fflush(stdout);
            }
            return true;
        }
        if (!r.holdAtEnd && now >= r.endedAt + EndMoment) {
            EndReplay();
            return true;
        }
        return false;
    }
    // A tick waits for the end of the clock's interval; everything else plays at once.
    if (r.player.NextIsTick() && clockRunning_) {
        if (now < deadline_) return false;
        deadline_ += Interval();
        if (deadline_ <= now) deadline_ = now + Interval();
    }
    sound_.BeginEvent();
    r.player.Step(*form_, clockRunning_);
    return true;
}

bool SdlPlatform::ReplayKey(const SDL_Keysym& key) {
    Replay& r = *replay_;
    switch (key.sym) {
        case SDLK_ESCAPE: r.stop = true; return true;
        case SDLK_SPACE:
            r.paused = !r.paused;
            // Going on begins a fresh interval.
            if (!r.paused && clockRunning_) deadline_ = SDL_GetTicks64() + Interval();
            ReplayLineChanged();
            return true;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            if (replaySpeed_ + 1 < ReplaySpeeds) ++replaySpeed_;
            ReplayLineChanged();
            return true;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            if (replaySpeed_ > 0) --replaySpeed_;
            ReplayLineChanged();
            return true;
        default: return false;
    }
}

int SdlPlatform::RunReplayBox(BoxView& box, int answer) {
    Present();
    ShowBox(box);
    uint64_t shownFor = 0;
    uint64_t last = SDL_GetTicks64();
    // A moment at the tape's speed, which a pause stretches.
    while (!replay_->stop && shownFor < BoxMoment * 4 / (uint64_t{1} << replaySpeed_)) {
        SDL_Event e;
        const uint64_t left = BoxMoment * 4 / (uint64_t{1} << replaySpeed_) - shownFor;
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
