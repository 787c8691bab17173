// SdlPlatform: the game's window system on SDL2.
//
// One borderless window over the screen, the frame composed into the window surface,
// keys, focus, the game clock, the modal boxes and the sound.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/boxes.h"
#include "platform/sdl/compose.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/sound.h"
#include "platform/tape/player.h"
#include "platform/tape/recorder.h"
#include "platform/tape/window_replay.h"
#include "ui/form.h"

namespace delvaro::sdl {

class SdlPlatform final : public Platform {
public:
    SdlPlatform() = default;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override;

    // Real pixels a logical pixel is shown as (1 to 8); 0, the default, chooses it from
    // the screen's size when the display is opened.
    void RequestScale(int scale) { requestedScale_ = scale; }
    int Scale() const { return scale_; }
    // Opens the display, finds the font and creates the window. False, with a one-line
    // reason in `error`, when the display or the font cannot be had.
    bool Open(std::string* error);
    // Open failed because the scale asked for leaves too small a screen.
    bool ScaleRefused() const { return scaleRefused_; }
    // The main window whose controls are shown and whose handlers get the events.
    void Attach(TForm1& form) { form_ = &form; }
    // The event loop: runs until the window closes or the game asks to end, then
    // closes the form. Returns the program's exit status.
    int Run();
    // Sound on or off; the M key switches it while the game runs.
    void SetSoundOn(bool on) { sound_.SetOn(on); }
    // Writes the player's game into `recorder` as it is played (delvaro --record).
    void SetRecorder(TapeRecorder& recorder) { recorder_ = &recorder; }
    // Plays `tape` in the window ahead of the player's game (delvaro --replay); at Esc
    // the attached form comes back. Call after Attach and the form's FormCreate.
    void PlayTape(Tape tape) { BeginReplay(std::move(tape), true); }

    // The logical screen the window model lays out on: the real one divided by the scale.
    int ScreenWidth() override { return screenWidth_ / scale_; }
    int ScreenHeight() override { return screenHeight_ / scale_; }
    int TextWidth(std::string_view line, int charHeight) override;
    void ClockChanged(bool running) override;
    void ShowMessage(std::string_view text) override;
    bool AskYesNo(std::string_view text) override;
    void RepaintNow() override {
        // Only a level start shows its progress at once: the tape is flushed after it.
        if (recorder_ && !replay_) recorder_->LevelChanged();
        Present();
    }
    void SetPointerVisible(bool visible) override;
    void RequestQuit() override;
    bool FileExists(const char* name) override;
    bool ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                  uint64_t* fileSize) override;
    void Cue(SoundCue cue) override { sound_.Play(cue); }
    void SetMouseReceiver(MouseReceiver* receiver) override { mouse_ = receiver; }

    // ---- for the level editor, which shares the window -------------------------
    // A question with Да, Нет and Отмена: 0, 1 or 2 (Esc and closing the box are 2).
    int AskYesNoCancel(std::string_view text);
    // A key pressed by the platform itself just before a tick (key 0: none).
    struct TickKey {
        uint16_t key = 0;
        ShiftState shift{};
    };
    // Plays `bitmap` as external level 1, the only one, in a new game on a form of its
    // own, until Esc. With `keys`, those are pressed one a tick and the player's keys
    // (but Esc) are not heard. False when the window was closed meanwhile.
    bool PlayServedLevel(const std::vector<uint8_t>& bitmap,
                         const std::vector<TickKey>* keys = nullptr);
    // What every new form is given before FormCreate (the view, the title after a game):
    // the game's own and those of the maps the editor plays.
    void SetFormSetup(std::function<void(TForm1&)> setup) { formSetup_ = std::move(setup); }
    void SetUpForm(TForm1& form) const {
        if (formSetup_) formSetup_(form);
    }
    // Draws the whole window with `draw` and shows it.
    bool DrawWhole(const std::function<void(const Target&)>& draw);
    // Gives a mouse event to the receiver; false when it is no mouse event or nobody
    // takes them.
    bool DeliverMouse(const SDL_Event& e);
    // Keeps the modifiers as of the last key event taken from the queue: SDL's own state
    // is already that of the last event it read, which may lie further on.
    void NoteModifiers(const SDL_Event& e);
    Uint16 HeldModifiers() const { return heldModifiers_; }
    FontSet& Fonts() { return fonts_; }
    // Handles the window's exposure and focus events; true when it is being closed.
    bool WindowEvent(const SDL_WindowEvent& e) { return HandleWindowEvent(e); }

    // Composes and shows every changed rectangle of the form now.
    void Present();

private:
    // The pixels to draw into this frame: the window surface itself when it is
    // XRGB8888, else a shadow copy converted on the way out.
    bool BeginFrame(Target* target);
    void EndFrame(const SDL_Rect* rects, int count);
    void ShowBox(const BoxView& box);
    // Runs a box until it is answered: the chosen button, 0 (OK, Yes) or 1 (No).
    int RunBox(BoxView& box);
    int RunPlayerBox(BoxView& box);
    void HandleEvent(const SDL_Event& e);
    bool HandleWindowEvent(const SDL_WindowEvent& e);
    void Tick(uint64_t now);
    void RepeatArrow();
    // Forgets the held arrow: let go, the focus lost or a box opened.
    void ReleaseArrow();
    uint64_t Interval() const;
    // FormClose, at most once.
    void CloseForm();
    // The window was closed while a box was open: the program ends here.
    [[noreturn]] void EndFromBox();
    void Shutdown();

    // The key and the tick of the player's game, written down when recording.
    void DeliverKey(uint16_t key, ShiftState shift);
    // H in a built-in level: the question, then the level's winning run.
    void OfferWinningRun();
    // The tape's last lines; false when it could not be written.
    bool FinishTape();

    // ---- playing a tape (platform/sdl/replay.cpp) ----
    // Shows a second window model playing `tape`; `holdAtEnd` keeps its last picture
    // until Esc, else the player's game comes back a moment after the end.
    void BeginReplay(Tape tape, bool holdAtEnd);
    // Plays what is due now; true when it did something.
    bool StepReplay(uint64_t now);
    // When the replay next has something to do; UINT64_MAX when only a key can move it.
    uint64_t ReplayWake() const;
    // Space, + and -, Esc while a tape plays; true when the key was one of them.
    bool ReplayKey(const SDL_Keysym& key);
    void EndReplay();
    // A box of the tape: shown a moment, then answered with `answer`.
    int RunReplayBox(BoxView& box, int answer);
    int ReplaySpeedPercent() const;
    // The line in the head-up display that says a tape is playing, its speed and keys:
    // drawn over the frame, its rectangle added to `rects` (`count` of them so far).
    int DrawReplayLine(const Target& t, SDL_Rect* rects, int count);
    // Its place in real pixels for the current text; marks it for the next frame.
    IRect ReplayLineBox();
    void ReplayLineChanged();
    std::string replayLineText_;
    Mask replayLineMask_;

    TapeRecorder* recorder_ = nullptr;
    bool insideBox_ = false;
    bool windowClosed_ = false;
    TForm1* playerForm_ = nullptr;  // the player's own game, while a tape plays
    using Replay = WindowReplay<uint64_t>;
    std::unique_ptr<Replay> replay_;
    int replaySpeed_ = NormalReplaySpeed;  // ReplaySpeeds of them, from a quarter to eight times
    bool pointerVisible_ = true;

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool direct_ = true;
    uint32_t* shadow_ = nullptr;  // 64-byte aligned
    size_t shadowPixels_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;  // real pixels
    int requestedScale_ = 0;
    bool scaleRefused_ = false;
    int scale_ = 1;

    FontSet fonts_;
    Compositor compositor_{fonts_};
    TForm1* form_ = nullptr;

    bool clockRunning_ = false;
    uint64_t deadline_ = 0;
    bool quit_ = false;
    bool formClosed_ = false;
    bool escapeReturns_ = false;                      // Esc ends Run (a map played from the editor)
    std::vector<uint8_t> served_;                     // that map, as "level1.bmp"
    const std::vector<TickKey>* tickKeys_ = nullptr;  // pressed one a tick
    size_t nextTickKey_ = 0;
    MouseReceiver* mouse_ = nullptr;
    std::function<void(TForm1&)> formSetup_;
    Uint16 heldModifiers_ = 0;
    // The arrow key held down since its press, repeated at each tick; 0 for none.
    // It repeats once it has been held this long, a tap being shorter.
    static constexpr uint64_t HoldDelay = 100;  // ms
    uint16_t heldArrow_ = 0;
    SDL_Scancode heldScancode_ = SDL_SCANCODE_UNKNOWN;
    uint64_t heldSince_ = 0;
    ShiftState heldShift_{};  // Shift and Ctrl as the held arrow was pressed
    bool repeating_ = false;  // held past HoldDelay: pressed again after every tick
    SDL_Rect rects_[DamageList::Capacity + 1];  // real pixels, and the replay's line
    IRect areas_[DamageList::Capacity];         // the same in logical pixels
    SdlSound sound_;
};

}  // namespace delvaro::sdl
