// A tape played in the game's window, as both front ends play it: its own window model
// beside the player's, its steps at the clock's pace, its keys (Space, + and -, Esc), its
// line in the head-up display, how long a box and the end stay on screen. `Time` is the
// front end's clock in milliseconds: a whole number (SDL's) or a fraction (the page's).
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/platform.h"
#include "platform/tape/player.h"
#include "platform/tape/replay_key.h"
#include "ui/form.h"

namespace delvaro {

// The replay's line: where it stands in the head-up display (logical pixels), its colour.
constexpr int ReplayLineTop = 21;
constexpr int ReplayLineHeight = 13;
constexpr Colour ReplayLineColour = ClAqua;

// The speeds: a quarter, a half, once, twice, four and eight times the clock's pace.
constexpr int ReplaySpeeds = 6;
constexpr int NormalReplaySpeed = 2;
inline int ReplaySpeedPercent(int speed) { return 25 << speed; }

// The line's text: paused or at which speed, and the keys.
inline std::string ReplayLine(bool paused, int speed) {
    static const char* const speeds[] = {"¼", "½", "1", "2", "4", "8"};
    if (paused) return "Просмотр: пауза   Пробел: дальше   + и −: скорость   Esc: выход";
    return std::string("Просмотр ×") + speeds[speed] +
           "   Пробел: пауза   + и −: скорость   Esc: выход";
}

// The line's place in real pixels, centred over a window `width` real pixels wide at
// `scale`, for `text`: `*mask` holds it as `fonts` render it, rendered again only when
// the text is not `*shown`, the one it holds.
template <typename Fonts, typename Mask>
IRect ReplayLineBox(Fonts& fonts, const std::string& text, int width, int scale, std::string* shown,
                    Mask* mask) {
    if (text != *shown) {
        *shown = text;
        fonts.Render(text, 11 * scale, true, false, mask);
    }
    return IRect{(width - mask->width) / 2, ReplayLineTop * scale, mask->width,
                 ReplayLineHeight * scale};
}

// What must be composed again when the line moves from `old` to `now`: both places.
inline IRect ReplayLineSpan(const IRect& old, const IRect& now) {
    return IRect{old.x < now.x ? old.x : now.x, old.y, old.w > now.w ? old.w : now.w, old.h};
}

template <typename Time>
struct WindowReplay {
    // The time that never comes: a wait for an event alone.
    static constexpr Time Never =
        std::is_floating_point_v<Time> ? Time(-1) : std::numeric_limits<Time>::max();

    // How long a box of the tape stays on screen at the normal speed.
    static constexpr Time BoxMoment = 1200;  // ms
    // How long the end of a winning run stays on screen before the player's game is back.
    static constexpr Time EndMoment = 2000;  // ms

    explicit WindowReplay(Tape tape) : player(std::move(tape)) {}

    TapePlayer player;
    std::unique_ptr<TForm1> form;
    bool holdAtEnd = false;  // the last picture stays until Esc (delvaro --replay)
    bool paused = false;
    bool stop = false;  // Esc: end once the current event is over
    Time endedAt = 0;   // when the tape had been played to its end
    bool pointerWas = false;

    // The tape's window model on `platform`, shown as the player's game `*form` is; the
    // player's stands aside in `*playerForm`, untouched.
    void TakeOver(Platform& platform, TForm1** form, TForm1** playerForm) {
        this->form = std::make_unique<TForm1>(platform);
        *playerForm = *form;
        *form = this->form.get();
        (*form)->View = (*playerForm)->View;
        (*form)->TitleAfterGame = (*playerForm)->TitleAfterGame;
        (*form)->FormCreate();
    }

    // The player's window model back in `*form`; the pointer as it was before the tape.
    static bool End(std::unique_ptr<WindowReplay>* replay, TForm1** form, TForm1** playerForm) {
        const bool pointer = (*replay)->pointerWas;
        *form = *playerForm;
        *playerForm = nullptr;
        replay->reset();
        return pointer;
    }

    // When the replay next has something to do: 0 at once, Never when only a key can
    // move it.
    Time Wake(bool clockRunning, Time deadline) const {
        if (paused) return Never;
        if (player.Ended()) return holdAtEnd || endedAt == 0 ? Never : endedAt + EndMoment;
        if (player.NextIsTick() && clockRunning) return deadline;
        return 0;
    }

    // What is due `now`. A tick waits for the end of the clock's interval (and moves the
    // clock's `deadline` on); everything else plays at once.
    enum class Due { Nothing, End, JustEnded, Step };
    Due DueAt(Time now, bool clockRunning, Time* deadline, Time interval) {
        if (stop) return Due::End;
        if (paused) return Due::Nothing;
        if (player.Ended()) {
            if (endedAt == 0) {
                endedAt = now;
                return Due::JustEnded;
            }
            if (!holdAtEnd && now >= endedAt + EndMoment) return Due::End;
            return Due::Nothing;
        }
        if (player.NextIsTick() && clockRunning) {
            if (now < *deadline) return Due::Nothing;
            *deadline += interval;
            if (*deadline <= now) *deadline = now + interval;
        }
        return Due::Step;
    }

    // Space pauses and goes on, + and - change the `speed`, Esc ends the tape. What
    // changed: nothing, the end asked for, the line (paused or faster or slower), or the
    // line and a fresh interval to begin (going on).
    enum class Pressed { Nothing, Stop, Line, Resumed };
    Pressed Press(ReplayKey key, int* speed) {
        switch (key) {
            case ReplayKey::Stop: stop = true; return Pressed::Stop;
            case ReplayKey::Pause:
                paused = !paused;
                return paused ? Pressed::Line : Pressed::Resumed;
            case ReplayKey::Faster:
                if (*speed + 1 < ReplaySpeeds) ++*speed;
                return Pressed::Line;
            case ReplayKey::Slower:
                if (*speed > 0) --*speed;
                return Pressed::Line;
            case ReplayKey::None: break;
        }
        return Pressed::Nothing;
    }

    // How long a box stays on screen at `speed`.
    static Time BoxMomentAt(int speed) { return BoxMoment * 4 / static_cast<Time>(1 << speed); }
};

}  // namespace delvaro
