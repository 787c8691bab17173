// Benchmarks of the sound mixer: one audio buffer of 512 frames mixed from the built-in sounds.
#include <benchmark/benchmark.h>

#include "assets/embedded.h"
#include "platform/sound/mixer.h"

namespace delvaro {
namespace {

// ARG voices keep playing: each buffer starts the sounds that ended in the last one. A
// buffer is 23.2 ms of sound, so its mixing time over 23.2 ms is the audio thread's share
// of one core.
void BM_MixBuffer(benchmark::State& state) {
    Mixer m;
    for (int i = 0; i < SoundCueCount; ++i) {
        const SoundCue cue = static_cast<SoundCue>(i);
        const EmbeddedFile f = SoundWave(cue);
        SoundClip clip;
        if (!ReadWave(f.data, f.size, Mixer::Rate, &clip)) {
            state.SkipWithError("a built-in sound does not read");
            return;
        }
        m.SetClip(cue, clip);
    }
    const int voices = static_cast<int>(state.range(0));
    int16_t buffer[512];
    for (auto _ : state) {
        for (int v = m.ActiveVoices(); v < voices; ++v) m.Play(static_cast<SoundCue>(v));
        m.Mix(buffer, 512);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_MixBuffer)->Arg(0)->Arg(1)->Arg(Mixer::VoiceCount);

}  // namespace
}  // namespace delvaro

BENCHMARK_MAIN();
