// WebPlatform: canvas frames, the page's events, the deadline clock, the boxes' loops and sound.
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <cstring>

#include "platform/pace.h"
#include "platform/sdl/scale.h"
#include "ui/view.h"

extern "C" {
// Implemented in library.js.
// The canvas's size in real pixels; returns the real pixels of one of the page's pixels.
double delvaro_canvas_size(int* width, int* height);
void delvaro_put(const uint32_t* pixels, int pitch, int x, int y, int w, int h);
void delvaro_wait(double ms);
void delvaro_wake();
void delvaro_set_cursor(int visible);
int delvaro_page_active();
int delvaro_file_size(const char* name);
int delvaro_file_read(const char* name, uint8_t* buffer, int capacity);
void delvaro_ended();
void delvaro_box_opened(int open, const char* text, int length);
void delvaro_ticked(double ticks);
}

namespace delvaro::web {

namespace {

void CopyString(char* to, size_t room, const char* from) {
    std::strncpy(to, from, room - 1);
    to[room - 1] = '\0';
}

}  // namespace

bool WebPlatform::Open(std::string* error) {
    const double ratio = delvaro_canvas_size(&width_, &height_);
    if (width_ <= 0 || height_ <= 0) {
        *error = "the page has no room for the game";
        return false;
    }
    const int largest = sdl::LargestFittingScale(width_, height_);
    if (requestedScale_ > largest) {
        *error = "scale=" + std::to_string(requestedScale_) + " is too large for this " +
                 std::to_string(width_) + "x" + std::to_string(height_) +
                 " page; the largest that fits is " + std::to_string(largest);
        scaleRefused_ = true;
        return false;
    }
    scale_ = sdl::ChooseScale(width_, height_, requestedScale_);
    // A screen of dense pixels shows the page enlarged, and the game with it: at least as
    // many real pixels a logical one as the page has a pixel of its own, as far as the
    // layout still fits.
    if (requestedScale_ == 0) {
        int dense = static_cast<int>(ratio);
        if (dense > largest) dense = largest;
        if (dense > scale_) scale_ = sdl::ChooseScale(width_, height_, dense);
    }
    compositor_.SetScale(scale_);
    frame_.assign(static_cast<size_t>(width_) * height_, ClBlack);
    target_ = sdl::Target{frame_.data(), width_, width_, height_};

    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, true, OnKey);
    emscripten_set_keyup_callback(window, this, true, OnKey);
    emscripten_set_blur_callback(window, this, true, OnFocus);
    emscripten_set_focus_callback(window, this, true, OnFocus);
    emscripten_set_visibilitychange_callback(this, true, OnVisibility);
    emscripten_set_click_callback("#canvas", this, true, OnClick);
    sound_.Load();
    pageActive_ = delvaro_page_active() != 0;
    return true;
}

int WebPlatform::TextWidth(std::string_view line, int charHeight) {
    return fonts_.LogicalWidth(line, charHeight, scale_);
}

void WebPlatform::SetPointerVisible(bool visible) {
    pointerVisible_ = visible;
    delvaro_set_cursor(visible);
}

void WebPlatform::RequestQuit() {
    // The quit confirmed inside a tape ends the tape, not the game.
    if (replay_)
        replay_->player.QuitAsked();
    else
        quit_ = true;
}

// The player's own level files live in the page, opened or dropped in by the player.
bool WebPlatform::FileExists(const char* name) { return delvaro_file_size(name) >= 0; }

bool WebPlatform::ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                           uint64_t* fileSize) {
    const int size = delvaro_file_size(name);
    if (size < 0) return false;
    const int room = capacity > static_cast<size_t>(size) ? size : static_cast<int>(capacity);
    const int got = delvaro_file_read(name, buffer, room);
    if (got < 0) return false;
    *length = static_cast<size_t>(got);
    *fileSize = static_cast<uint64_t>(size);
    return true;
}

// ---- the page's events -------------------------------------------------------------

void WebPlatform::Push(const Event& e) {
    if (queueCount_ == QueueCapacity) return;  // a flood of events: the newest are dropped
    queue_[(queueHead_ + queueCount_) % QueueCapacity] = e;
    ++queueCount_;
    delvaro_wake();
}

bool WebPlatform::Pop(Event* e) {
    if (queueCount_ == 0) return false;
    *e = queue_[queueHead_];
    queueHead_ = (queueHead_ + 1) % QueueCapacity;
    --queueCount_;
    return true;
}

EM_BOOL WebPlatform::OnKey(int type, const EmscriptenKeyboardEvent* k, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    Event e;
    e.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? Event::Kind::KeyDown : Event::Kind::KeyUp;
    e.repeat = k->repeat != 0;
    e.ctrl = k->ctrlKey != 0;
    e.shift = k->shiftKey != 0;
    e.alt = k->altKey != 0;
    CopyString(e.code, sizeof e.code, k->code);
    CopyString(e.key, sizeof e.key, k->key);
    // The page may sound only after the player has done something: this is it.
    if (e.kind == Event::Kind::KeyDown) p->sound_.Start();
    // A held arrow let go is no longer repeated, even by a tick that comes before the
    // release's turn in the queue.
    if (e.kind == Event::Kind::KeyUp && p->heldArrow_ != 0 && p->heldCode_ == e.code)
        p->ReleaseArrow();
    p->Push(e);
    // The browser loses its own use of the keys the game reads (and, in a box, of those
    // that answer it), but not once the game is over and the page offers to start again.
    const KeyPress press = e.Press();
    return !p->formClosed_ && (IsGameKey(press) || (p->inBox_ && BoxKeyOf(press) != BoxKey::None));
}

EM_BOOL WebPlatform::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    const bool active = type == EMSCRIPTEN_EVENT_FOCUS && delvaro_page_active() != 0;
    if (active != p->pageActive_) {
        p->pageActive_ = active;
        Event e;
        e.kind = active ? Event::Kind::FocusGained : Event::Kind::FocusLost;
        p->Push(e);
    }
    return false;
}

EM_BOOL WebPlatform::OnVisibility(int, const EmscriptenVisibilityChangeEvent* v, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    const bool active = !v->hidden && delvaro_page_active() != 0;
    if (active != p->pageActive_) {
        p->pageActive_ = active;
        Event e;
        e.kind = active ? Event::Kind::FocusGained : Event::Kind::FocusLost;
        p->Push(e);
    }
    return false;
}

EM_BOOL WebPlatform::OnClick(int, const EmscriptenMouseEvent* m, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    if (!p->inBox_ || m->button != 0) return false;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth <= 0 || cssHeight <= 0) return false;
    Event e;
    e.kind = Event::Kind::Click;
    e.x = static_cast<int>(m->targetX * p->width_ / cssWidth);
    e.y = static_cast<int>(m->targetY * p->height_ / cssHeight);
    p->Push(e);
    return true;
}

void WebPlatform::Wait(double ms) { delvaro_wait(ms); }

// ---- the frame ---------------------------------------------------------------------

void WebPlatform::PutFrame(const IRect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const IRect& r = rects[i];
        if (r.w > 0 && r.h > 0)
            delvaro_put(target_.Row(r.y) + r.x, target_.pitch, r.x, r.y, r.w, r.h);
    }
}

void WebPlatform::Present() {
    if (form_ == nullptr || form_->Damage.Empty()) return;
    const sdl::Target& t = target_;
    const IRect whole = IRect{0, 0, t.width / scale_, t.height / scale_};
    DamageList& damage = form_->Damage;
    const int count = sdl::FrameAreas(damage, whole, areas_);
    int rectCount = count;
    if (damage.All) {
        // The strips right and below that no logical pixel covers stay black.
        const int coveredW = whole.w * scale_, coveredH = whole.h * scale_;
        sdl::Fill(t, t.Bounds(), IRect{coveredW, 0, t.width - coveredW, t.height}, ClBlack);
        sdl::Fill(t, t.Bounds(), IRect{0, coveredH, t.width, t.height - coveredH}, ClBlack);
        rects_[0] = t.Bounds();
        rectCount = 1;
    } else {
        for (int i = 0; i < count; ++i) rects_[i] = sdl::Scaled(areas_[i], scale_);
    }
    for (int i = 0; i < count; ++i) compositor_.Compose(*form_, t, areas_[i]);
    PutFrame(rects_, rectCount);
    if (replay_) DrawReplayLine();
    damage.Clear();
}

// ---- the clock ---------------------------------------------------------------------

double WebPlatform::Interval() const {
    int ms = form_ != nullptr ? form_->Timer1.Interval : 150;
    const double interval = ms > 0 ? ms : 150;
    // A tape plays at a quarter of the pace up to eight times it.
    if (replay_) return interval * 4 / (1 << replaySpeed_);
    return interval;
}

void WebPlatform::ClockChanged(bool running) {
    clockRunning_ = running;
    if (running) deadline_ = emscripten_get_now() + Interval();
}

void WebPlatform::Tick(double now) {
    deadline_ += Interval();
    if (deadline_ <= now) deadline_ = now + Interval();  // fell behind: no catching up
    sound_.BeginEvent();
    const double started = emscripten_get_now();
    form_->Timer1Timer();
    tickTime_ += emscripten_get_now() - started;
    ++ticks_;
    if (repeating_) RepeatArrow();
}

void WebPlatform::RepeatArrow() {
    if (heldArrow_ == 0) {
        ReleaseArrow();
        return;
    }
    // A held arrow repeats the press it began with: once Shift or Ctrl is let go or
    // pressed, it stops, so that an eat or a throw never turns into a walk.
    if (modifiers_.Shift != heldShift_.Shift || modifiers_.Ctrl != heldShift_.Ctrl) {
        ReleaseArrow();
        return;
    }
    repeating_ = true;
    sound_.BeginEvent();
    form_->FormKeyDown(heldArrow_, modifiers_);
}

void WebPlatform::ReleaseArrow() {
    heldArrow_ = 0;
    heldCode_.clear();
    repeating_ = false;
}

// ---- the event loop ----------------------------------------------------------------

void WebPlatform::LoseFocus() {
    if (!active_) return;
    active_ = false;
    ReleaseArrow();
    sound_.StopAll();  // the game stops, and so does its sound
    // A tape plays as written, whatever the page's focus does.
    if (!replay_) form_->ApplicationEvents1Deactivate();
}

void WebPlatform::GainFocus() {
    if (active_) return;
    active_ = true;
    if (!replay_) form_->ApplicationEvents1Activate();
}

void WebPlatform::HandleEvent(const Event& e) {
    switch (e.kind) {
        case Event::Kind::FocusLost: LoseFocus(); break;
        case Event::Kind::FocusGained: GainFocus(); break;
        case Event::Kind::Click: break;
        case Event::Kind::KeyUp:
            modifiers_ = Modifiers(e.Press());
            if (heldArrow_ != 0 && heldCode_ == e.code) ReleaseArrow();
            break;
        case Event::Kind::KeyDown: {
            const KeyPress press = e.Press();
            modifiers_ = Modifiers(press);
            // A key pressed in the page gives the game the focus, if the page had not.
            GainFocus();
            // M switches the sound and does nothing else; a held M switches it once.
            if (IsSoundKey(press)) {
                if (!e.repeat) sound_.SetOn(!sound_.On());
                break;
            }
            // V switches the view, likewise.
            if (IsViewKey(press)) {
                if (!e.repeat)
                    form_->SetView(form_->View == ViewKind::Edges ? ViewKind::Centred
                                                                  : ViewKind::Edges);
                break;
            }
            // While a tape plays, the keys are the player's of the tape.
            if (replay_) {
                if (!e.repeat) ReplayKeyPressed(ReplayKeyOf(press));
                break;
            }
            if (IsShowMeKey(press)) {
                if (!e.repeat) OfferWinningRun();
                break;
            }
            const uint16_t key = VirtualKey(press);
            if (key == 0) break;
            if (IsArrow(key)) {
                // A held arrow comes again with every tick, not at the keyboard's rate.
                if (e.repeat) break;
                heldArrow_ = key;
                heldCode_ = e.code;
                heldSince_ = emscripten_get_now();
                heldShift_ = modifiers_;
                repeating_ = false;
            }
            sound_.BeginEvent();
            ++keysHandled_;
            lastKeyTick_ = ticks_;
            form_->FormKeyDown(key, modifiers_);
            if (key == VK_PAUSE && !clockRunning_) sound_.StopAll();  // paused: silence
            break;
        }
    }
}

int WebPlatform::Run() {
    if (pageActive_) GainFocus();
    long long presentedTicks = -1;
    while (!quit_) {
        Present();
        if (ticks_ != presentedTicks) {
            presentedTicks = ticks_;
            delvaro_ticked(static_cast<double>(ticks_));
        }
        const double now = emscripten_get_now();
        double wake = -1;
        if (replay_) {
            // A tape plays its steps at the clock's pace; the player's keys only steer it.
            if (StepReplay(now)) continue;
            wake = ReplayWake();
        } else {
            // The tick, the held arrow's first repeat, or a sleep until an event or the next.
            switch (NextLoopStep(now, clockRunning_, deadline_, heldArrow_ != 0 && !repeating_,
                                 heldSince_ + HoldDelay, -1.0, &wake)) {
                case LoopStep::Tick: Tick(now); continue;
                case LoopStep::RepeatArrow: RepeatArrow(); continue;
                case LoopStep::Sleep: break;
            }
        }
        Event e;
        if (Pop(&e)) {
            HandleEvent(e);
            continue;
        }
        Wait(wake < 0 ? -1 : (wake > now ? wake - now : 0));
    }
    Present();
    CloseForm();
    sound_.SetOn(false);  // the page's audio rests
    delvaro_ended();
    return 0;
}

void WebPlatform::CloseForm() {
    if (formClosed_ || form_ == nullptr) return;
    formClosed_ = true;
    form_->FormClose();
}

double WebPlatform::Stat(int which) const {
    switch (which) {
        case 0: return static_cast<double>(ticks_);
        case 1: return tickTime_;
        case 2: return static_cast<double>(keysHandled_);
        case 3: return static_cast<double>(lastKeyTick_);
        case 4: return clockRunning_ ? 1 : 0;
        case 5: return scale_;
        case 6: return static_cast<double>(sound_.Audible());
        case 7: return sound_.On() ? 1 : 0;
        case 8: return form_ != nullptr ? form_->World.PlayerX : -1;
        case 9: return form_ != nullptr ? form_->Image1.Left : 0;
        case 10: return form_ != nullptr ? form_->Image1.Top : 0;
        default: return 0;
    }
}

// ---- the boxes ---------------------------------------------------------------------

void WebPlatform::ShowBox(const sdl::BoxView& box) {
    box.Draw(target_);
    const IRect r = sdl::Intersect(box.Bounds(), target_.Bounds());
    PutFrame(&r, 1);
}

int WebPlatform::RunBox(sdl::BoxView& box, std::string_view text) {
    ReleaseArrow();
    Present();
    ShowBox(box);
    inBox_ = true;
    delvaro_box_opened(1, text.data(), static_cast<int>(text.size()));
    const double opened = emscripten_get_now();
    const int n = box.ButtonCount();
    const bool question = n > 1;
    int answer = -1;
    while (answer < 0) {
        Event e;
        if (!Pop(&e)) {
            Wait(-1);
            continue;
        }
        bool redraw = false;
        switch (e.kind) {
            case Event::Kind::FocusLost: LoseFocus(); break;
            case Event::Kind::FocusGained: GainFocus(); break;
            case Event::Kind::KeyUp: modifiers_ = Modifiers(e.Press()); break;
            case Event::Kind::Click: answer = box.ButtonAt(e.x, e.y); break;
            case Event::Kind::KeyDown: {
                const KeyPress press = e.Press();
                modifiers_ = Modifiers(press);
                GainFocus();
                // M switches the sound here too; every other key is the box's.
                if (IsSoundKey(press)) {
                    if (!e.repeat) sound_.SetOn(!sound_.On());
                    break;
                }
                // A held key's repeats only move the focus, so the key that opened the
                // box cannot close it.
                const bool fresh = !e.repeat;
                switch (BoxKeyOf(press)) {
                    case BoxKey::Choose:
                        if (fresh) answer = box.Focus();
                        break;
                    case BoxKey::Cancel:
                        if (fresh) answer = question ? 1 : 0;
                        break;
                    case BoxKey::Yes:
                        if (fresh && question) answer = 0;
                        break;
                    case BoxKey::No:
                        if (fresh && question) answer = 1;
                        break;
                    case BoxKey::Previous:
                        box.SetFocus((box.Focus() + n - 1) % n);
                        redraw = true;
                        break;
                    case BoxKey::Next:
                        box.SetFocus((box.Focus() + 1) % n);
                        redraw = true;
                        break;
                    case BoxKey::None: break;
                }
                break;
            }
        }
        if (!form_->Damage.Empty()) {
            Present();
            redraw = true;
        }
        if (redraw && answer < 0) ShowBox(box);
    }
    inBox_ = false;
    delvaro_box_opened(0, nullptr, 0);
    // The clock stood still while the box was open.
    if (clockRunning_) deadline_ += emscripten_get_now() - opened;
    form_->Damage.Add(sdl::Covering(box.Bounds(), scale_));
    return answer;
}

void WebPlatform::ShowMessage(std::string_view text) {
    sdl::BoxView box(fonts_, sdl::BoxKind::Message, text, width_, height_, scale_);
    // A lost life or a won level: the box leaves the player's cell, and what is around
    // it, in sight.
    const IRect player = form_ != nullptr ? form_->PlayerCellOnScreen() : IRect{0, 0, 0, 0};
    if (!sdl::IsEmpty(player)) {
        const IRect b = box.Bounds();
        box.MoveDown(BoxTopAwayFrom(sdl::Scaled(player, scale_), b.h, height_) - b.y);
    }
    if (replay_) {
        RunReplayBox(box, 0);
        return;
    }
    RunBox(box, text);
}

bool WebPlatform::AskYesNo(std::string_view text) {
    sdl::BoxView box(fonts_, sdl::BoxKind::Question, text, width_, height_, scale_);
    // A tape answers its own questions.
    if (replay_) return RunReplayBox(box, replay_->player.TakeAnswer() ? 0 : 1) == 0;
    return RunBox(box, text) == 0;
}

}  // namespace delvaro::web
