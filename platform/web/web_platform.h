// WebPlatform: the game's window system in a web page.
//
// The frame composed as on the desktop into pixel memory and put on the page's canvas,
// only the changed areas; keys, focus and visibility from the page's events; the game
// clock; the modal boxes drawn over the game; the sound; the player's level files kept
// in the page's memory. The event loop sleeps in the browser between events (Asyncify),
// so the rules' code, boxes included, runs unchanged.
#pragma once

#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/boxes.h"
#include "platform/sdl/compose.h"
#include "platform/tape/player.h"
#include "platform/tape/window_replay.h"
#include "platform/web/fonts.h"
#include "platform/web/keys.h"
#include "platform/web/sound.h"
#include "ui/form.h"

namespace delvaro::web {

class WebPlatform final : public Platform {
public:
    WebPlatform() = default;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Real pixels a logical pixel is shown as (1 to 8); 0 chooses it from the canvas.
    void RequestScale(int scale) { requestedScale_ = scale; }
    // Sizes the canvas to the page and listens to its events.
    bool Open(std::string* error);
    // Open failed because the scale asked for leaves too small a page.
    bool ScaleRefused() const { return scaleRefused_; }
    void Attach(TForm1& form) { form_ = &form; }
    // The event loop: runs until the game asks to end, then closes the form and tells
    // the page.
    int Run();
    void SetSoundOn(bool on) { sound_.SetOn(on); }

    int ScreenWidth() override { return width_ / scale_; }
    int ScreenHeight() override { return height_ / scale_; }
    int TextWidth(std::string_view line, int charHeight) override;
    void ClockChanged(bool running) override;
    void ShowMessage(std::string_view text) override;
    bool AskYesNo(std::string_view text) override;
    void RepaintNow() override { Present(); }
    void SetPointerVisible(bool visible) override;
    void RequestQuit() override;
    bool FileExists(const char* name) override;
    bool ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                  uint64_t* fileSize) override;
    void Cue(SoundCue cue) override { sound_.Play(cue); }

    void Present();
    // The page's audio callback.
    void MixSound(int16_t* out, int frames) { sound_.Mix(out, frames); }
    // Figures the page's tests read: 0 ticks run, 1 their total time in ms, 2 keys
    // handled, 3 the tick the last key came in, 4 the clock on, 5 the scale, 6 buffers of
    // sound mixed with something audible, 7 the sound on, 8 the player's column in pixels,
    // 9 and 10 the play field's corner on the screen.
    double Stat(int which) const;

private:
    // One event from the page, queued by its callback and handled by the loop.
    struct Event {
        enum class Kind : uint8_t { KeyDown, KeyUp, FocusLost, FocusGained, Click };
        Kind kind = Kind::KeyDown;
        bool repeat = false;
        bool ctrl = false, shift = false, alt = false;
        char code[32] = {};
        char key[32] = {};
        int x = 0, y = 0;  // a click, in real pixels of the canvas
        KeyPress Press() const { return KeyPress{code, key, ctrl, shift, alt}; }
    };
    static constexpr int QueueCapacity = 256;

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* e, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnClick(int type, const EmscriptenMouseEvent* e, void* self);
    void Push(const Event& e);
    bool Pop(Event* e);
    // The page's focus as it stands now: the tab shown and the page focused.
    void FocusChanged();
    // Sleeps in the browser until an event comes or `ms` pass (forever when negative).
    void Wait(double ms);

    void HandleEvent(const Event& e);
    void LoseFocus();
    void GainFocus();
    void Tick(double now);
    void RepeatArrow();
    void ReleaseArrow();
    double Interval() const;
    void CloseForm();
    void PutFrame(const IRect* rects, int count);
    void ShowBox(const sdl::BoxView& box);
    // Runs a box until it is answered: the chosen button, 0 (OK, Yes) or 1 (No).
    int RunBox(sdl::BoxView& box, std::string_view text);

    // ---- a level's winning run shown in the page (H) -------------------------------
    // The tape plays on a window model of its own, while the player's stands aside.
    using Replay = WindowReplay<double>;
    void OfferWinningRun();
    void BeginReplay(Tape tape);
    void EndReplay();
    // Plays what is due; true when it did something.
    bool StepReplay(double now);
    // When the replay next has something to do: 0 at once, negative never.
    double ReplayWake() const;
    void ReplayKeyPressed(ReplayKey key);
    int RunReplayBox(sdl::BoxView& box, int answer);
    // The replay's line in the head-up display, in real pixels, rendered when it changed.
    IRect ReplayLineBox();
    void ReplayLineChanged();
    void DrawReplayLine();
    std::unique_ptr<Replay> replay_;
    TForm1* playerForm_ = nullptr;
    int replaySpeed_ = NormalReplaySpeed;  // ReplaySpeeds of them, from a quarter to eight times
    std::string replayLineText_;
    sdl::Mask replayLineMask_;
    bool pointerVisible_ = true;

    int requestedScale_ = 0;
    bool scaleRefused_ = false;
    int scale_ = 1;
    int width_ = 0, height_ = 0;  // the canvas, real pixels
    std::vector<uint32_t> frame_;
    sdl::Target target_;

    FontSet fonts_;
    sdl::Compositor compositor_{fonts_};
    TForm1* form_ = nullptr;
    WebSound sound_;

    Event queue_[QueueCapacity];
    int queueHead_ = 0, queueCount_ = 0;
    bool active_ = false;      // the application has the focus
    bool pageActive_ = false;  // as the page last reported it

    bool clockRunning_ = false;
    double deadline_ = 0;
    bool quit_ = false;
    bool formClosed_ = false;
    bool inBox_ = false;
    // The arrow key held down since its press, repeated at each tick; 0 for none.
    static constexpr double HoldDelay = 100;  // ms
    uint16_t heldArrow_ = 0;
    std::string heldCode_;
    double heldSince_ = 0;
    bool repeating_ = false;
    ShiftState modifiers_{};  // as the last key event had them
    ShiftState heldShift_{};  // Shift and Ctrl as the held arrow was pressed

    IRect areas_[DamageList::Capacity];
    IRect rects_[DamageList::Capacity];

    long long ticks_ = 0;
    double tickTime_ = 0;
    long long keysHandled_ = 0;
    long long lastKeyTick_ = -1;
};

}  // namespace delvaro::web
