// WebSound: the game's sounds through the page's Web Audio, mixed by the game's own mixer.
//
// Browsers let a page make sound only after the player has done something, so the audio
// starts at the first key press. Until then, and without Web Audio, the game is silent.
// The page asks for samples from its audio callback, which runs between the game's events.
#pragma once

#include <cstdint>

#include "platform/sound/mixer.h"
#include "platform/sound_cue.h"

namespace delvaro::web {

class WebSound {
public:
    // Reads the built-in sounds into the mixer. False, with one line on the console,
    // when one of them is damaged: the game is then silent.
    bool Load();
    // Starts the page's audio, at most once; to be called inside a key event.
    void Start();

    // Sound on or off (?mute, the M key). Off stops what is playing.
    void SetOn(bool on);
    bool On() const { return on_; }

    // A new tick or key event begins: a cue already heard in the last one may sound again.
    void BeginEvent() { cuedThisEvent_ = 0; }
    // Plays a cue, once per event however often the rules ask for it.
    void Play(SoundCue cue);
    // Cuts off every sound playing (the game paused or left).
    void StopAll();

    // The page's audio callback: `frames` samples of the mix, silence when off.
    void Mix(int16_t* out, int frames);
    // Buffers mixed with a sound in them, for the page's tests.
    long long Audible() const { return audible_; }

private:
    Mixer mixer_;
    bool loaded_ = false;
    bool started_ = false;
    bool on_ = true;
    uint32_t cuedThisEvent_ = 0;
    long long audible_ = 0;
};

}  // namespace delvaro::web
