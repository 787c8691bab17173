// SdlSound: opening the device, the audio callback, and the requests of the game's thread.
#include "platform/sdl/sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "assets/embedded.h"

namespace delvaro::sdl {

namespace {

// Standard error sent to /dev/null for as long as it lives: a sound library that finds
// no device may write a screenful of its own complaints there, and the game's one line
// says all the player needs.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

void SdlSound::Open() {
    if (tried_) return;
    tried_ = true;
    for (int i = 0; i < SoundCueCount; ++i) {
        const SoundCue cue = static_cast<SoundCue>(i);
        const EmbeddedFile file = SoundWave(cue);
        SoundClip clip;
        if (!ReadWave(file.data, file.size, Mixer::Rate, &clip)) {
            std::snprintf(silence_, sizeof silence_,
                          "no sound: the built-in sound \"%.*s\" is damaged",
                          static_cast<int>(SoundCueName(cue).size()), SoundCueName(cue).data());
            SaySilence();
            return;
        }
        mixer_.SetClip(cue, clip);
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(Mixer::Rate);
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 23 ms a buffer
    want.callback = Fill;
    want.userdata = this;
    // SDL converts to whatever the device really takes.
    SDL_AudioSpec have{};
    bool started;
    {
        QuietStderr quiet;
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (started) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device_ == 0) {
        std::snprintf(silence_, sizeof silence_, "no sound: %s", SDL_GetError());
        SaySilence();
        if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (on_) SDL_PauseAudioDevice(device_, 0);
}

void SdlSound::SaySilence() {
    // Started muted, the game is silent as asked: the reason waits for the sound to be
    // switched on.
    if (!on_ || silence_[0] == '\0') return;
    std::fprintf(stderr, "delvaro: %s\n", silence_);
    silence_[0] = '\0';
}

void SdlSound::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device_ = 0;
}

void SdlSound::Fill(void* self, Uint8* stream, int length) {
    static_cast<SdlSound*>(self)->mixer_.Mix(reinterpret_cast<int16_t*>(stream),
                                             length / static_cast<int>(sizeof(int16_t)));
}

void SdlSound::SetOn(bool on) {
    if (on == on_) return;
    on_ = on;
    if (device_ == 0) {
        if (on) SaySilence();
        return;
    }
    if (!on) mixer_.StopAll();  // taken when the device runs again, before any mixing
    SDL_PauseAudioDevice(device_, on ? 0 : 1);
}

void SdlSound::Play(SoundCue cue) {
    if (!on_ || device_ == 0) return;
    const uint32_t bit = 1u << static_cast<int>(cue);
    if (cuedThisEvent_ & bit) return;
    cuedThisEvent_ |= bit;
    mixer_.Play(cue);
}

void SdlSound::StopAll() {
    if (device_ != 0) mixer_.StopAll();
}

}  // namespace delvaro::sdl
