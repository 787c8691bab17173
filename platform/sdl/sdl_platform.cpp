// SdlPlatform: window, composed frames, event loop, deadline clock, the boxes' loops and sound.
#include "platform/sdl/sdl_platform.h"

#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/sdl/display.h"
#include "platform/sdl/keys.h"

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
    return fonts_.Width(line, charHeight, true);
}

bool SdlPlatform::FileExists(const char* name) { return RegularFileExists(name); }

bool SdlPlatform::ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                           uint64_t* fileSize) {
    return ReadRegularFile(name, buffer, capacity, length, fileSize);
}

void SdlPlatform::SetPointerVisible(bool visible) {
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
    const IRect whole = t.Bounds();
    DamageList& damage = form_->Damage;
    int count = 0;
    if (!damage.All) {
        long long area = 0;
        for (int i = 0; i < damage.Count; ++i) {
            IRect r = Intersect(damage.Rects[i], whole);
            if (IsEmpty(r)) continue;
            rects_[count++] = SDL_Rect{r.x, r.y, r.w, r.h};
            area += static_cast<long long>(r.w) * r.h;
        }
        // Overlapping rectangles that add up to the window cost more than one frame.
        if (area >= static_cast<long long>(whole.w) * whole.h) damage.All = true;
    }
    if (damage.All) {
        rects_[0] = SDL_Rect{0, 0, whole.w, whole.h};
        count = 1;
    }
    for (int i = 0; i < count; ++i)
        compositor_.Compose(*form_, t, IRect{rects_[i].x, rects_[i].y, rects_[i].w, rects_[i].h});
    EndFrame(rects_, count);
    damage.Clear();
}

// ---- the clock --------------------------------------------------------------------

uint64_t SdlPlatform::Interval() const {
    int ms = form_ != nullptr ? form_->Timer1.Interval : 150;
    return ms > 0 ? static_cast<uint64_t>(ms) : 150;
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
    form_->Timer1Timer();
}

// ---- the event loop --------------------------------------------------------------

// Exposure, focus and the close request, the same inside a box and out. True when the
// window is being closed.
bool SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            form_->Damage.AddAll();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            form_->ApplicationEvents1Activate();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            sound_.StopAll();  // the game stops, and so does its sound
            form_->ApplicationEvents1Deactivate();
            break;
        default:
            break;
    }
    return false;
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (HandleWindowEvent(e.window)) quit_ = true;
            break;
        case SDL_KEYDOWN: {
            // M switches the sound and does nothing else; a held M switches it once.
            if (e.key.keysym.sym == SDLK_m) {
                if (e.key.repeat == 0) sound_.SetOn(!sound_.On());
                break;
            }
            // Auto-repeat included: a held key keeps coming, as the game expects.
            const uint16_t key = VirtualKey(e.key.keysym.sym);
            sound_.BeginEvent();
            form_->FormKeyDown(key, Modifiers(e.key.keysym.mod));
            if (key == VK_PAUSE && !clockRunning_) sound_.StopAll();  // paused: silence
            break;
        }
        default:
            break;
    }
}

int SdlPlatform::Run() {
    while (!quit_) {
        Present();
        // The sound starts once the first frame is on screen, so that it never delays it.
        sound_.Open();
        SDL_Event e;
        int got = 0;
        if (clockRunning_) {
            const uint64_t now = SDL_GetTicks64();
            if (now >= deadline_) {
                Tick(now);
                continue;
            }
            got = SDL_WaitEventTimeout(&e, static_cast<int>(deadline_ - now));
        } else {
            got = SDL_WaitEvent(&e);
            if (!got) SDL_Delay(10);  // the queue failed; never spin on it
        }
        if (got) HandleEvent(e);
    }
    CloseForm();
    return 0;
}

void SdlPlatform::CloseForm() {
    if (formClosed_ || form_ == nullptr) return;
    formClosed_ = true;
    form_->FormClose();
}

void SdlPlatform::EndFromBox() {
    CloseForm();
    Shutdown();
    std::exit(0);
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

int SdlPlatform::RunBox(BoxView& box) {
    // The box sits over the game as it stands now.
    Present();
    ShowBox(box);
    const uint64_t opened = SDL_GetTicks64();
    const bool question = box.ButtonCount() > 1;
    int answer = -1;
    while (answer < 0) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) {
            SDL_Delay(10);
            continue;
        }
        bool redraw = false;
        switch (e.type) {
            case SDL_QUIT:
                EndFromBox();
            case SDL_WINDOWEVENT:
                if (HandleWindowEvent(e.window)) EndFromBox();
                break;
            case SDL_KEYDOWN: {
                // Keys answer the box and never reach the game. A held key's repeats
                // only move the focus, so the key that opened the box cannot close it.
                const SDL_Keysym& k = e.key.keysym;
                const bool fresh = e.key.repeat == 0;
                const int n = box.ButtonCount();
                switch (k.sym) {
                    case SDLK_RETURN:
                    case SDLK_RETURN2:
                    case SDLK_KP_ENTER:
                    case SDLK_SPACE:
                        if (fresh) answer = box.Focus();
                        break;
                    case SDLK_ESCAPE:
                        if (fresh) answer = question ? 1 : 0;
                        break;
                    case SDLK_y:
                        if (fresh && question) answer = 0;
                        break;
                    case SDLK_m:
                        if (fresh) sound_.SetOn(!sound_.On());
                        break;
                    case SDLK_n:
                        if (fresh && question) answer = 1;
                        break;
                    case SDLK_LEFT:
                    case SDLK_UP:
                        box.SetFocus((box.Focus() + n - 1) % n);
                        redraw = true;
                        break;
                    case SDLK_RIGHT:
                    case SDLK_DOWN:
                        box.SetFocus((box.Focus() + 1) % n);
                        redraw = true;
                        break;
                    case SDLK_TAB:
                        box.SetFocus((box.Focus() + ((k.mod & KMOD_SHIFT) ? n - 1 : 1)) % n);
                        redraw = true;
                        break;
                    default:
                        break;
                }
                break;
            }
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    int b = box.ButtonAt(e.button.x, e.button.y);
                    if (b >= 0) answer = b;
                }
                break;
            default:
                break;
        }
        if (!form_->Damage.Empty()) {
            Present();
            redraw = true;
        }
        if (redraw && answer < 0) ShowBox(box);
    }
    // The clock stood still while the box was open.
    if (clockRunning_) deadline_ += SDL_GetTicks64() - opened;
    // The game's picture comes back where the box was.
    form_->Damage.Add(box.Bounds());
    return answer;
}

void SdlPlatform::ShowMessage(std::string_view text) {
    BoxView box(fonts_, BoxKind::Message, text, surface_ ? surface_->w : screenWidth_,
                surface_ ? surface_->h : screenHeight_);
    RunBox(box);
}

bool SdlPlatform::AskYesNo(std::string_view text) {
    BoxView box(fonts_, BoxKind::Question, text, surface_ ? surface_->w : screenWidth_,
                surface_ ? surface_->h : screenHeight_);
    return RunBox(box) == 0;
}

}  // namespace delvaro::sdl
