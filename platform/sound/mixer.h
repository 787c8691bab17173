// Mixer: a few voices of the game's sounds summed by hand into one buffer of samples.
//
// Two threads meet here and never wait for each other. The game's thread asks for a
// sound (or for silence) through a small queue without locks; the audio thread drains
// the queue and mixes at the start of every buffer it fills. Mixing allocates nothing.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sound/wave_file.h"
#include "world/sound_cue.h"

namespace delvaro {

class Mixer {
public:
    static constexpr uint32_t Rate = 22050;  // frames a second, mono
    static constexpr int VoiceCount = 6;
    static constexpr uint32_t QueueCapacity = 64;

    // Before the audio thread starts: the sound of a cue.
    void SetClip(SoundCue cue, SoundClip clip);

    // The game's thread (one thread only). False when the request could not be queued;
    // the sound is then simply not heard.
    bool Play(SoundCue cue);
    bool StopAll();

    // The audio thread: takes the queued requests, then writes `frames` samples, the sum
    // of every playing voice clamped to the 16-bit range.
    void Mix(int16_t* out, int frames);

    // The audio thread, and tests: voices playing now.
    int ActiveVoices() const;

private:
    struct Request {
        bool stop;
        SoundCue cue;
    };
    struct Voice {
        bool playing = false;
        SoundCue cue = SoundCue::Landing;
        uint32_t position = 0;
    };

    bool Post(Request request);
    void Start(SoundCue cue, uint32_t* startedNow);

    SoundClip clips_[SoundCueCount];
    Voice voices_[VoiceCount];
    Request queue_[QueueCapacity];
    std::atomic<uint32_t> head_{0};  // written by the game's thread
    std::atomic<uint32_t> tail_{0};  // written by the audio thread
};

}  // namespace delvaro
