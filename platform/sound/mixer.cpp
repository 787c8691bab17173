// Mixer: the request queue between the threads, starting and stealing voices, the sum.
#include "platform/sound/mixer.h"

namespace delvaro {

void Mixer::SetClip(SoundCue cue, SoundClip clip) { clips_[static_cast<int>(cue)] = clip; }

bool Mixer::Play(SoundCue cue) { return Post(Request{false, cue}); }

bool Mixer::StopAll() { return Post(Request{true, SoundCue::Landing}); }

bool Mixer::Post(Request request) {
    const uint32_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= QueueCapacity) return false;
    queue_[head % QueueCapacity] = request;
    head_.store(head + 1, std::memory_order_release);
    return true;
}

// A cue asked for twice before one buffer is mixed starts once: the repeats of one tick
// are one sound, not a louder one.
void Mixer::Start(SoundCue cue, uint32_t* startedNow) {
    const uint32_t bit = 1u << static_cast<int>(cue);
    if (*startedNow & bit) return;
    const SoundClip& clip = clips_[static_cast<int>(cue)];
    if (clip.frames == 0) return;
    *startedNow |= bit;
    // A free voice, or else the one that has played longest gives way.
    Voice* chosen = nullptr;
    for (Voice& v : voices_) {
        if (!v.playing) {
            chosen = &v;
            break;
        }
        if (chosen == nullptr || v.position > chosen->position) chosen = &v;
    }
    *chosen = Voice{true, cue, 0};
}

void Mixer::Mix(int16_t* out, int frames) {
    uint32_t startedNow = 0;
    const uint32_t head = head_.load(std::memory_order_acquire);
    for (uint32_t t = tail_.load(std::memory_order_relaxed); t != head; ++t) {
        const Request& r = queue_[t % QueueCapacity];
        if (r.stop) {
            for (Voice& v : voices_) v.playing = false;
            startedNow = 0;
        } else {
            Start(r.cue, &startedNow);
        }
    }
    tail_.store(head, std::memory_order_release);

    // The voices are summed in 32 bits and clamped once, a stretch of the buffer at a time.
    constexpr int Stretch = 256;
    int32_t sum[Stretch];
    for (int done = 0; done < frames; done += Stretch) {
        const int count = frames - done < Stretch ? frames - done : Stretch;
        for (int i = 0; i < count; ++i) sum[i] = 0;
        for (Voice& v : voices_) {
            if (!v.playing) continue;
            const SoundClip& clip = clips_[static_cast<int>(v.cue)];
            const uint32_t left = clip.frames - v.position;
            const int n = left < static_cast<uint32_t>(count) ? static_cast<int>(left) : count;
            for (int i = 0; i < n; ++i) sum[i] += clip.Sample(v.position + i);
            v.position += n;
            if (v.position >= clip.frames) v.playing = false;
        }
        for (int i = 0; i < count; ++i) {
            const int32_t s = sum[i] > 32767 ? 32767 : sum[i] < -32768 ? -32768 : sum[i];
            out[done + i] = static_cast<int16_t>(s);
        }
    }
}

int Mixer::ActiveVoices() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.playing ? 1 : 0;
    return n;
}

}  // namespace delvaro
