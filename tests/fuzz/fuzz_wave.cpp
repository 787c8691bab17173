// libFuzzer entry for the sound files' reader: the samples it finds lie inside the bytes.
#include <cstdint>

#include "platform/sound/wave_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace delvaro;
    SoundClip clip;
    if (!ReadWave(data, size, 22050, &clip)) return 0;
    fuzz::Check(clip.frames > 0);
    fuzz::Check(clip.samples >= data && clip.samples + 2 * uint64_t{clip.frames} <= data + size);
    // Every sample is read, so that a sanitizer sees any that is not there.
    int64_t sum = 0;
    for (uint32_t i = 0; i < clip.frames; ++i) sum += clip.Sample(i);
    fuzz::Check(sum >= -32768 * int64_t{clip.frames} && sum <= 32767 * int64_t{clip.frames});
    return 0;
}
