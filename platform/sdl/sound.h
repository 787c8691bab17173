// SdlSound: the game's sounds on SDL's audio, opened late and never in the way.
//
// The device is opened once the first frame is on screen. Without a device, or with one
// that fails, the game is silent and says so in one line on standard error (with the
// sound off, only once it is switched on); nothing else changes. The audio thread mixes with the
// Mixer and never waits for the game.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sound/mixer.h"
#include "platform/sound_cue.h"

namespace delvaro::sdl {

class SdlSound {
public:
    SdlSound() = default;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;
    ~SdlSound() { Close(); }

    // Starts the audio device, at most once. A failure leaves the game silent, with one
    // line on standard error.
    void Open();
    void Close();

    // Sound on or off (--mute, the M key). Off stops what is playing.
    void SetOn(bool on);
    bool On() const { return on_; }

    // A new tick or key event begins: a cue already heard in the last one may sound again.
    void BeginEvent() { cuedThisEvent_ = 0; }
    // Plays a cue, once per event however often the rules ask for it.
    void Play(SoundCue cue);
    // Cuts off every sound playing (the game paused or left).
    void StopAll();

private:
    static void Fill(void* self, Uint8* stream, int length);
    // Tells why there is no sound, once, unless the sound is off.
    void SaySilence();

    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool tried_ = false;
    char silence_[256] = {};  // why there is no sound, until it has been said
    bool on_ = true;
    uint32_t cuedThisEvent_ = 0;
};

}  // namespace delvaro::sdl
