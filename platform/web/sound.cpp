// WebSound: the built-in sounds into the mixer, and the page's audio started on a key press.
#include "platform/web/sound.h"

#include <cstdio>
#include <cstring>

#include "assets/embedded.h"

extern "C" {
// Implemented in library.js: creates the audio context and its callback; false without
// Web Audio.
int delvaro_audio_start(int rate);
void delvaro_audio_set_running(int running);
}

namespace delvaro::web {

// loaded_ is set only once every cue has its clip, so one damaged sound leaves it false and Start
// never asks the page for audio.
bool WebSound::Load() {
    for (int i = 0; i < SoundCueCount; ++i) {
        const SoundCue cue = static_cast<SoundCue>(i);
        const EmbeddedFile file = SoundWave(cue);
        SoundClip clip;
        if (!ReadWave(file.data, file.size, Mixer::Rate, &clip)) {
            std::fprintf(stderr, "delvaro: no sound: the built-in sound \"%.*s\" is damaged\n",
                         static_cast<int>(SoundCueName(cue).size()), SoundCueName(cue).data());
            return false;
        }
        mixer_.SetClip(cue, clip);
    }
    loaded_ = true;
    return true;
}

// WebPlatform::OnKey calls this on every key down; the two flags make all calls after the first
// attempt return at once.
void WebSound::Start() {
    if (started_ || !loaded_) return;
    started_ = delvaro_audio_start(static_cast<int>(Mixer::Rate)) != 0;
    if (!started_) {
        std::fprintf(stderr, "delvaro: no sound: this browser has no Web Audio\n");
        loaded_ = false;  // never asked again
        return;
    }
    // SetOn may have come before the first key, as with ?mute, and then changed only on_; the page
    // learns of it here.
    delvaro_audio_set_running(on_);
}

void WebSound::SetOn(bool on) {
    if (on == on_) return;
    on_ = on;
    if (!started_) return;
    if (!on) mixer_.StopAll();
    delvaro_audio_set_running(on);
}

void WebSound::Play(SoundCue cue) {
    if (!on_ || !started_) return;
    // One bit per cue, so cue numbers must stay below 32: cue 3 sets 8, and asking for it again
    // finds that bit until BeginEvent clears the mask.
    const uint32_t bit = 1u << static_cast<int>(cue);
    if (cuedThisEvent_ & bit) return;
    cuedThisEvent_ |= bit;
    mixer_.Play(cue);
}

void WebSound::StopAll() {
    if (started_) mixer_.StopAll();
}

void WebSound::Mix(int16_t* out, int frames) {
    if (!on_ || !started_) {
        std::memset(out, 0, static_cast<size_t>(frames) * sizeof(int16_t));
        return;
    }
    mixer_.Mix(out, frames);
    // One nonzero sample counts the whole buffer, once.
    for (int i = 0; i < frames; ++i)
        if (out[i] != 0) {
            ++audible_;
            break;
        }
}

}  // namespace delvaro::web
