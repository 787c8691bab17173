// A level's winning run shown in the page (H): its steps at the clock's pace, its boxes shown
// a moment and answered as written, Space to pause, + and - for the speed, Esc to end it.
#include <emscripten.h>

#include <cstdio>

#include "platform/sdl/scale.h"
#include "platform/web/web_platform.h"

extern "C" void delvaro_put(const uint32_t* pixels, int pitch, int x, int y, int w, int h);

namespace delvaro::web {

namespace {

// How long a box of the tape stays on screen at the normal speed.
constexpr double BoxMoment = 1200;  // ms
// How long the end of a winning run stays on screen before the player's game is back.
constexpr double EndMoment = 2000;  // ms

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
    const std::string text = ReplayLine(replay_->paused, replaySpeed_);
    if (text != replayLineText_) {
        replayLineText_ = text;
        fonts_.Render(text, 11 * scale_, true, false, &replayLineMask_);
    }
    const int width = form_->Width * scale_;
    return IRect{(width - replayLineMask_.width) / 2, ReplayLineTop * scale_, replayLineMask_.width,
                 ReplayLineHeight * scale_};
}

void WebPlatform::ReplayLineChanged() {
    // The old line's place is composed again, then the new line drawn over it.
    const IRect old = ReplayLineBox();
    replayLineText_.clear();
    const IRect now = ReplayLineBox();
    const IRect both{old.x < now.x ? old.x : now.x, old.y, old.w > now.w ? old.w : now.w, old.h};
    form_->Damage.Add(sdl::Covering(both, scale_));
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
    auto replay = std::make_unique<Replay>(std::move(tape));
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

void WebPlatform::EndReplay() {
    if (!replay_) return;
    const bool pointer = replay_->pointerWas;
    sound_.StopAll();
    form_ = playerForm_;
    playerForm_ = nullptr;
    replay_.reset();
    // The player's game as it was: its clock (stopped, as after any box), its pointer,
    // its picture.
    clockRunning_ = form_->Timer1.Enabled;
    if (clockRunning_) deadline_ = emscripten_get_now() + Interval();
    SetPointerVisible(pointer);
    form_->Damage.AddAll();
}

double WebPlatform::ReplayWake() const {
    const Replay& r = *replay_;
    if (r.paused) return -1;
    if (r.player.Ended()) return r.endedAt == 0 ? -1 : r.endedAt + EndMoment;
    if (r.player.NextIsTick() && clockRunning_) return deadline_;
    return 0;
}

bool WebPlatform::StepReplay(double now) {
    Replay& r = *replay_;
    if (r.stop) {
        EndReplay();
        return true;
    }
    if (r.paused) return false;
    if (r.player.Ended()) {
        if (r.endedAt == 0) {
            r.endedAt = now;
            return true;
        }
        if (now >= r.endedAt + EndMoment) {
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

void WebPlatform::ReplayKeyPressed(ReplayKey key) {
    Replay& r = *replay_;
    switch (key) {
        case ReplayKey::Stop: r.stop = true; break;
        case ReplayKey::Pause:
            r.paused = !r.paused;
            // Going on begins a fresh interval.
            if (!r.paused && clockRunning_) deadline_ = emscripten_get_now() + Interval();
            ReplayLineChanged();
            break;
        case ReplayKey::Faster:
            if (replaySpeed_ + 1 < ReplaySpeeds) ++replaySpeed_;
            ReplayLineChanged();
            break;
        case ReplayKey::Slower:
            if (replaySpeed_ > 0) --replaySpeed_;
            ReplayLineChanged();
            break;
        case ReplayKey::None: break;
    }
}

int WebPlatform::RunReplayBox(sdl::BoxView& box, int answer) {
    Present();
    ShowBox(box);
    double shownFor = 0;
    double last = emscripten_get_now();
    // A moment at the tape's speed, which a pause stretches.
    const double moment = BoxMoment * 4 / (1 << replaySpeed_);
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
