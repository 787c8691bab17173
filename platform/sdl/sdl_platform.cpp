// SdlPlatform: window, composed frames, event loop, deadline clock, the boxes' loops and sound.
#include "platform/sdl/sdl_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/cli/cli.h"
#include "platform/files.h"
#include "platform/pace.h"
#include "platform/sdl/display.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/x11_errors.h"

namespace delvaro::sdl {

SdlPlatform::~SdlPlatform() { Shutdown(); }

void SdlPlatform::Shutdown() {
    sound_.Close();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    surface_ = nullptr;
    std::free(shadow_);
    shadow_ = nullptr;
    shadowPixels_ = 0;
    if (videoStarted_) SDL_Quit();
    videoStarted_ = false;
}

bool SdlPlatform::Open(std::string* error) {
    // The window surface goes straight to the X server, not through a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef SDL_HINT_APP_NAME
    SDL_SetHint(SDL_HINT_APP_NAME, "Delvaro");
#endif
    ForgiveErrorsAboutGoneWindows();
    // Only the video subsystem: with joysticks on, waiting for events turns into polling.
    std::string reason;
    if (!StartVideo(&reason)) {
        *error = "cannot open the display (" + reason + ")";
        return false;
    }
    videoStarted_ = true;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
        *error = std::string("cannot read the screen's size: ") + SDL_GetError();
        return false;
    }
    screenWidth_ = mode.w;
    screenHeight_ = mode.h;
    const int largest = LargestFittingScale(screenWidth_, screenHeight_);
    if (requestedScale_ > largest) {
        *error = "--scale " + std::to_string(requestedScale_) + " is too large for this " +
                 std::to_string(screenWidth_) + "x" + std::to_string(screenHeight_) +
                 " screen; the largest that fits is " + std::to_string(largest);
        scaleRefused_ = true;
        return false;
    }
    scale_ = ChooseScale(screenWidth_, screenHeight_, requestedScale_);
    compositor_.SetScale(scale_);
    if (!fonts_.Open(error)) return false;

    // Borderless over the whole screen; the fullscreen modes misplace the window
    // without a window manager and wait for one at start.
    window_ = SDL_CreateWindow("Delvaro", 0, 0, screenWidth_, screenHeight_,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (window_ == nullptr) {
        *error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    SetWindowIcon(window_);
    SDL_StopTextInput();
    return true;
}

int SdlPlatform::TextWidth(std::string_view line, int charHeight) {
    return fonts_.LogicalWidth(line, charHeight, scale_);
}

namespace {

// "levelN.bmp" for some N: the names of the external levels.
bool IsLevelFileName(const char* name) {
    if (std::strncmp(name, "level", 5) != 0) return false;
    const char* p = name + 5;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    return std::strcmp(p, ".bmp") == 0;
}

}  // namespace

bool SdlPlatform::FileExists(const char* name) {
    // The map played from the editor is the only external level there is.
    if (!served_.empty() && IsLevelFileName(name)) return std::strcmp(name, "level1.bmp") == 0;
    return RegularFileExists(name);
}

bool SdlPlatform::ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                           uint64_t* fileSize) {
    if (!served_.empty() && IsLevelFileName(name)) {
        if (std::strcmp(name, "level1.bmp") != 0) return false;
        *length = served_.size() < capacity ? served_.size() : capacity;
        std::memcpy(buffer, served_.data(), *length);
        *fileSize = served_.size();
        return true;
    }
    return ReadRegularFile(name, buffer, capacity, length, fileSize);
}

bool SdlPlatform::PlayServedLevel(const std::vector<uint8_t>& bitmap,
                                  const std::vector<TickKey>* keys) {
    served_ = bitmap;
    tickKeys_ = keys;
    nextTickKey_ = 0;
    // The form holds the play field and the pictures, some 15 MB: it lives on the heap.
    auto form = std::make_unique<TForm1>(*this);
    TForm1* before = form_;
    MouseReceiver* mouse = mouse_;
    mouse_ = nullptr;  // the game takes no mouse
    form_ = form.get();
    quit_ = false;
    formClosed_ = false;
    escapeReturns_ = true;
    SetUpForm(*form);
    form->FormCreate();
    form->NewGame(1, LevelSource::External);
    Run();
    // Back to the editor as it was: no clock, no held key, no sound, the pointer shown.
    escapeReturns_ = false;
    tickKeys_ = nullptr;
    clockRunning_ = false;
    ReleaseArrow();
    sound_.StopAll();
    served_.clear();
    form_ = before;
    mouse_ = mouse;
    quit_ = false;
    SetPointerVisible(true);
    const bool closed = windowClosed_;
    windowClosed_ = false;
    return !closed;
}

bool SdlPlatform::DrawWhole(const std::function<void(const Target&)>& draw) {
    Target t;
    if (!BeginFrame(&t)) return false;
    draw(t);
    SDL_Rect all{0, 0, t.width, t.height};
    EndFrame(&all, 1);
    return true;
}

void SdlPlatform::SetPointerVisible(bool visible) {
    pointerVisible_ = visible;
    if (videoStarted_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// ---- the frame ------------------------------------------------------------------

bool SdlPlatform::BeginFrame(Target* target) {
    if (window_ == nullptr) return false;
    // Cheap when nothing happened; a new surface after a resize or a lost one.
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) return false;
    SDL_Surface* s = surface_;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    const Uint32 format = s->format->format;
    direct_ = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    if (direct_) {
        *target = Target{static_cast<uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
        return true;
    }
    const size_t need = static_cast<size_t>(s->w) * s->h;
    if (need > shadowPixels_) {
        std::free(shadow_);
        size_t bytes = (need * sizeof(uint32_t) + 63) / 64 * 64;
        shadow_ = static_cast<uint32_t*>(std::aligned_alloc(64, bytes));
        shadowPixels_ = shadow_ != nullptr ? need : 0;
        if (shadow_ == nullptr) {
            if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
            return false;
        }
        std::memset(shadow_, 0, bytes);
    }
    *target = Target{shadow_, s->w, s->w, s->h};
    return true;
}

void SdlPlatform::EndFrame(const SDL_Rect* rects, int count) {
    SDL_Surface* s = surface_;
    if (!direct_) {
        const int bpp = s->format->BytesPerPixel;
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& r = rects[i];
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888,
                              shadow_ + static_cast<size_t>(r.y) * s->w + r.x, s->w * 4,
                              s->format->format,
                              static_cast<uint8_t*>(s->pixels) +
                                  static_cast<std::ptrdiff_t>(r.y) * s->pitch + r.x * bpp,
                              s->pitch);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (count > 0) SDL_UpdateWindowSurfaceRects(window_, rects, count);
}

void SdlPlatform::Present() {
    if (form_ == nullptr || form_->Damage.Empty()) return;
    Target t;
    if (!BeginFrame(&t)) return;  // kept for the next chance
    // The form's rectangles are logical pixels; the window's are real ones.
    const IRect whole = IRect{0, 0, t.width / scale_, t.height / scale_};
    DamageList& damage = form_->Damage;
    const int count = FrameAreas(damage, whole, areas_);
    if (damage.All) {
        // The strips right and below that no logical pixel covers stay black.
        const int coveredW = whole.w * scale_, coveredH = whole.h * scale_;
        Fill(t, t.Bounds(), IRect{coveredW, 0, t.width - coveredW, t.height}, ClBlack);
        Fill(t, t.Bounds(), IRect{0, coveredH, t.width, t.height - coveredH}, ClBlack);
        rects_[0] = SDL_Rect{0, 0, t.width, t.height};
    } else {
        for (int i = 0; i < count; ++i) {
            const IRect real = Scaled(areas_[i], scale_);
            rects_[i] = SDL_Rect{real.x, real.y, real.w, real.h};
        }
    }
    for (int i = 0; i < count; ++i) compositor_.Compose(*form_, t, areas_[i]);
    EndFrame(rects_, replay_ ? DrawReplayLine(t, rects_, count) : count);
    damage.Clear();
}
// ---- the clock --------------------------------------------------------------------

uint64_t SdlPlatform::Interval() const {
    int ms = form_ != nullptr ? form_->Timer1.Interval : 150;
    const uint64_t interval = ms > 0 ? static_cast<uint64_t>(ms) : 150;
    // A tape plays at a quarter of the pace up to eight times it.
    if (replay_) return interval * 4 / (uint64_t{1} << replaySpeed_);
    return interval;
}

void SdlPlatform::ClockChanged(bool running) {
    clockRunning_ = running;
    // Switching on begins a fresh interval; switching off drops the pending tick.
    if (running) deadline_ = SDL_GetTicks64() + Interval();
}

void SdlPlatform::Tick(uint64_t now) {
    // The next deadline is set first: the tick may stop or restart the clock.
    deadline_ += Interval();
    if (deadline_ <= now) deadline_ = now + Interval();  // fell behind: no catching up
    sound_.BeginEvent();
    // A run being shown: its key for this tick comes first, as a script has it. A key
    // that stopped the clock (a box, the level won) leaves the tick out.
    if (tickKeys_ != nullptr && nextTickKey_ < tickKeys_->size()) {
        const TickKey k = (*tickKeys_)[nextTickKey_++];
        if (k.key != 0) {
            form_->FormKeyDown(k.key, k.shift);
            if (!clockRunning_ || quit_) return;
        }
    }
    if (recorder_ && !replay_) recorder_->Ticked();
    form_->Timer1Timer();
    if (recorder_ && !replay_) recorder_->EventDone();
    // A held arrow is pressed again right after each tick, so the player goes on one
    // cell a tick.
    if (repeating_) RepeatArrow();
}

// A held arrow's press comes again: once when it has been held for HoldDelay, then
// after every tick. A tap, shorter than that, is one step however the ticks fall; a
// held key steps at the first tick after the press, or HoldDelay after it when that
// tick came sooner. The rules' once-per-tick guard drops a press that comes too early.
void SdlPlatform::RepeatArrow() {
    // A key let go whose release is still queued counts as let go.
    if (heldArrow_ == 0 || !SDL_GetKeyboardState(nullptr)[heldScancode_]) {
        ReleaseArrow();
        return;
    }
    // A held arrow repeats the press it began with: once Shift or Ctrl is let go or
    // pressed, it stops, so that an eat or a throw never turns into a walk.
    const ShiftState now = Modifiers(SDL_GetModState());
    if (now.Shift != heldShift_.Shift || now.Ctrl != heldShift_.Ctrl) {
        ReleaseArrow();
        return;
    }
    repeating_ = true;
    sound_.BeginEvent();
    DeliverKey(heldArrow_, now);
}

void SdlPlatform::DeliverKey(uint16_t key, ShiftState shift) {
    // A key the rules have no use for is handed on as ever, and not written down.
    TapeRecorder* recorder = replay_ || SimKeyName(key).empty() ? nullptr : recorder_;
    if (recorder) recorder->KeyPressed();
    form_->FormKeyDown(key, shift);
    if (recorder) {
        recorder->KeyHandled(key, shift, *form_);
        recorder->EventDone();
    }
}

void SdlPlatform::RequestQuit() {
    // The quit confirmed inside a tape ends the tape, not the program.
    if (replay_)
        replay_->player.QuitAsked();
    else
        quit_ = true;
}

void SdlPlatform::ReleaseArrow() {
    heldArrow_ = 0;
    heldScancode_ = SDL_SCANCODE_UNKNOWN;
    repeating_ = false;
}

// ---- the event loop --------------------------------------------------------------

// Exposure, focus and the close request, the same inside a box and out. True when the
// window is being closed.
bool SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& e) {
    // Without a form (the level editor) only the close request counts here.
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: windowClosed_ = true; return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (form_ != nullptr) form_->Damage.AddAll();
            break;
        // A tape plays as written, whatever the window's focus does.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (replay_ || form_ == nullptr) break;
            if (recorder_) recorder_->FocusChanged(true, insideBox_);
            form_->ApplicationEvents1Activate();
            if (recorder_ && !insideBox_) recorder_->EventDone();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ReleaseArrow();
            sound_.StopAll();  // the game stops, and so does its sound
            if (replay_ || form_ == nullptr) break;
            if (recorder_) recorder_->FocusChanged(false, insideBox_);
            form_->ApplicationEvents1Deactivate();
            if (recorder_ && !insideBox_) recorder_->EventDone();
            break;
        default: break;
    }
    return false;
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
    NoteModifiers(e);
    switch (e.type) {
        case SDL_QUIT:
            windowClosed_ = true;
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (HandleWindowEvent(e.window)) quit_ = windowClosed_ = true;
            break;
        case SDL_KEYDOWN: {
            // M switches the sound and does nothing else; a held M switches it once.
            if (IsSoundKey(e.key.keysym)) {
                if (e.key.repeat == 0) sound_.SetOn(!sound_.On());
                break;
            }
            // V switches the view, likewise.
            if (IsViewKey(e.key.keysym)) {
                if (e.key.repeat == 0)
                    form_->SetView(form_->View == ViewKind::Edges ? ViewKind::Centred
                                                                  : ViewKind::Edges);
                break;
            }
            // While a tape plays, the keys are the player's of the tape.
            if (replay_) {
                if (e.key.repeat == 0) ReplayKey(e.key.keysym);
                break;
            }
            // A map played from the editor: Esc goes back to it.
            if (escapeReturns_ && e.key.keysym.sym == SDLK_ESCAPE) {
                quit_ = true;
                break;
            }
            if (tickKeys_ != nullptr) break;  // a run plays its own keys
            if (IsShowMeKey(e.key.keysym)) {
                if (e.key.repeat == 0) OfferWinningRun();
                break;
            }
            const uint16_t key = VirtualKey(e.key.keysym);
            if (IsArrow(key)) {
                // A held arrow comes again with every tick (see RepeatArrow), not at
                // the keyboard's own repeat rate and after its delay.
                if (e.key.repeat != 0) break;
                heldArrow_ = key;
                heldScancode_ = e.key.keysym.scancode;
                heldSince_ = SDL_GetTicks64();
                heldShift_ = Modifiers(e.key.keysym.mod);
                repeating_ = false;
            }
            // Other keys' repeats come as the system sends them, as the game expects.
            sound_.BeginEvent();
            DeliverKey(key, Modifiers(e.key.keysym.mod));
            if (key == VK_PAUSE && !clockRunning_) sound_.StopAll();  // paused: silence
            break;
        }
        case SDL_KEYUP:
            if (e.key.keysym.scancode == heldScancode_) ReleaseArrow();
            break;
        default: DeliverMouse(e); break;
    }
}

void SdlPlatform::NoteModifiers(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) heldModifiers_ = e.key.keysym.mod;
}

bool SdlPlatform::DeliverMouse(const SDL_Event& e) {
    MouseEvent m;
    if (mouse_ == nullptr || !TranslateMouse(e, scale_, heldModifiers_, &m)) return false;
    mouse_->MouseInput(m);
    return true;
}

int SdlPlatform::Run() {
    while (!quit_) {
        Present();
        // The sound starts once the first frame is on screen, so that it never delays it.
        sound_.Open();
        const uint64_t now = SDL_GetTicks64();
        uint64_t wake = UINT64_MAX;
        if (replay_) {
            // A tape plays its steps at the clock's pace; the player's keys only steer it.
            if (StepReplay(now)) continue;
            wake = ReplayWake();
        } else {
            // The tick, the held arrow's first repeat, or a sleep until an event or the next.
            switch (NextLoopStep(now, clockRunning_, deadline_, heldArrow_ != 0 && !repeating_,
                                 heldSince_ + HoldDelay, UINT64_MAX, &wake)) {
                case LoopStep::Tick: Tick(now); continue;
                case LoopStep::RepeatArrow: RepeatArrow(); continue;
                case LoopStep::Sleep: break;
            }
        }
        SDL_Event e;
        int got = 0;
        if (wake != UINT64_MAX) {
            got = SDL_WaitEventTimeout(&e, wake > now ? static_cast<int>(wake - now) : 0);
        } else {
            got = SDL_WaitEvent(&e);
            if (!got) SDL_Delay(10);  // the queue failed; never spin on it
        }
        if (got) HandleEvent(e);
    }
    CloseForm();
    return FinishTape() ? cli::ExitDone : cli::ExitNoResources;
}

void SdlPlatform::CloseForm() {
    if (formClosed_ || form_ == nullptr) return;
    formClosed_ = true;
    // The player's game is the one that closes, a tape shown or not.
    TForm1& player = playerForm_ != nullptr ? *playerForm_ : *form_;
    if (recorder_ && windowClosed_) recorder_->Closed();
    player.FormClose();
}

bool SdlPlatform::FinishTape() {
    if (recorder_ == nullptr) return true;
    TForm1& player = playerForm_ != nullptr ? *playerForm_ : *form_;
    const bool written = recorder_->Finish(player);
    recorder_ = nullptr;
    return written;
}

void SdlPlatform::OfferWinningRun() {
    TForm1& f = *form_;
    if (!CanShowWinningRun(f)) return;
    const int n = f.World.LevelNumber;
    const bool wasRunning = f.Timer1.Enabled;
    if (!f.AskWithClockStopped("Показать, как пройти уровень?")) return;
    // The game waits, paused, as after any box; the tape says so with a pause.
    if (recorder_ && wasRunning) {
        recorder_->PausedFor("H: the winning run of level " + std::to_string(n) + " was shown");
        recorder_->EventDone();
    }
    Tape tape;
    std::string error;
    // The runs are tested with the game; should one still fail, the game waits paused.
    if (!LoadWinningRun(n, &tape, &error)) {
        std::fprintf(stderr, "delvaro: %s\n", error.c_str());
        return;
    }
    BeginReplay(std::move(tape), false);
}

void SdlPlatform::EndFromBox() {
    windowClosed_ = true;
    CloseForm();
    const bool written = FinishTape();
    Shutdown();
    std::exit(written ? cli::ExitDone : cli::ExitNoResources);
}

// ---- the boxes ------------------------------------------------------------------

void SdlPlatform::ShowBox(const BoxView& box) {
    Target t;
    if (!BeginFrame(&t)) return;
    box.Draw(t);
    IRect r = Intersect(box.Bounds(), t.Bounds());
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    EndFrame(&rect, IsEmpty(r) ? 0 : 1);
}

namespace {

// A key pressed in an open box: the button it answers with, or -1 when it only moves
// the focus (`*redraw` set) or does nothing. Keys answer the box and never reach the
// game. A held key's repeats only move the focus, so the key that opened the box cannot
// close it.
int BoxKeyAnswer(BoxView& box, const SDL_KeyboardEvent& key, bool* redraw) {
    const SDL_Keysym& k = key.keysym;
    const bool fresh = key.repeat == 0;
    const bool question = box.ButtonCount() > 1;
    const int n = box.ButtonCount();
    switch (k.sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: return fresh ? box.Focus() : -1;
        case SDLK_ESCAPE: return fresh ? (n == 3 ? 2 : question ? 1 : 0) : -1;
        case SDLK_y: return fresh && question ? 0 : -1;
        case SDLK_n: return fresh && question ? 1 : -1;
        case SDLK_LEFT:
        case SDLK_UP: box.SetFocus((box.Focus() + n - 1) % n); break;
        case SDLK_RIGHT:
        case SDLK_DOWN: box.SetFocus((box.Focus() + 1) % n); break;
        case SDLK_TAB: box.SetFocus((box.Focus() + ((k.mod & KMOD_SHIFT) ? n - 1 : 1)) % n); break;
        default: return -1;
    }
    *redraw = true;
    return -1;
}

}  // namespace

int SdlPlatform::RunBox(BoxView& box) {
    insideBox_ = true;
    const int answer = RunPlayerBox(box);
    insideBox_ = false;
    return answer;
}

int SdlPlatform::RunPlayerBox(BoxView& box) {
    // A box takes the keys: an arrow held now must be pressed anew afterwards.
    ReleaseArrow();
    // The box sits over the game as it stands now.
    Present();
    ShowBox(box);
    const uint64_t opened = SDL_GetTicks64();
    int answer = -1;
    while (answer < 0) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) {
            SDL_Delay(10);
            continue;
        }
        bool redraw = false;
        switch (e.type) {
            case SDL_QUIT: EndFromBox();
            case SDL_WINDOWEVENT:
                if (HandleWindowEvent(e.window)) EndFromBox();
                break;
            case SDL_KEYDOWN:
                // M switches the sound here too; every other key is the box's.
                if (IsSoundKey(e.key.keysym)) {
                    if (e.key.repeat == 0) sound_.SetOn(!sound_.On());
                    break;
                }
                answer = BoxKeyAnswer(box, e.key, &redraw);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    int b = box.ButtonAt(e.button.x, e.button.y);
                    if (b >= 0) answer = b;
                }
                break;
            default: break;
        }
        if (form_ != nullptr && !form_->Damage.Empty()) {
            Present();
            redraw = true;
        }
        if (redraw && answer < 0) ShowBox(box);
    }
    // The clock stood still while the box was open.
    if (clockRunning_) deadline_ += SDL_GetTicks64() - opened;
    // The game's picture comes back where the box was.
    if (form_ != nullptr) form_->Damage.Add(Covering(box.Bounds(), scale_));
    return answer;
}

void SdlPlatform::ShowMessage(std::string_view text) {
    const int windowHeight = surface_ ? surface_->h : screenHeight_;
    BoxView box(fonts_, BoxKind::Message, text, surface_ ? surface_->w : screenWidth_, windowHeight,
                scale_);
    // A lost life or a won level: the box leaves the player's cell, and what is around
    // it, in sight.
    const IRect player = form_ != nullptr ? form_->PlayerCellOnScreen() : IRect{0, 0, 0, 0};
    if (!IsEmpty(player)) {
        const IRect b = box.Bounds();
        box.MoveDown(BoxTopAwayFrom(Scaled(player, scale_), b.h, windowHeight) - b.y);
    }
    if (replay_) {
        RunReplayBox(box, 0);
        return;
    }
    if (recorder_) recorder_->LevelChanged();
    RunBox(box);
}

int SdlPlatform::AskYesNoCancel(std::string_view text) {
    BoxView box(fonts_, BoxKind::QuestionWithCancel, text, surface_ ? surface_->w : screenWidth_,
                surface_ ? surface_->h : screenHeight_, scale_);
    return RunBox(box);
}

bool SdlPlatform::AskYesNo(std::string_view text) {
    BoxView box(fonts_, BoxKind::Question, text, surface_ ? surface_->w : screenWidth_,
                surface_ ? surface_->h : screenHeight_, scale_);
    if (replay_) {
        // The tape was checked before it played: each question finds its answer.
        const bool yes = replay_->player.TakeAnswer();
        return RunReplayBox(box, yes ? 0 : 1) == 0;
    }
    const bool yes = RunBox(box) == 0;
    if (recorder_) {
        recorder_->Answered(yes);
        recorder_->LevelChanged();
    }
    return yes;
}

}  // namespace delvaro::sdl
