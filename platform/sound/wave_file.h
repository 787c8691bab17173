// Reading the game's own WAV files: 16-bit mono PCM at the mixer's rate, used in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace delvaro {

// A sound ready to play: little-endian 16-bit samples, one a frame, inside the file's bytes.
struct SoundClip {
    const uint8_t* samples = nullptr;
    uint32_t frames = 0;

    int16_t Sample(uint32_t i) const {
        return static_cast<int16_t>(samples[2 * i] | (samples[2 * i + 1] << 8));
    }
};

// Finds the samples of a RIFF WAVE file of 16-bit mono PCM at `rate` frames a second.
// False when the bytes are not such a file, or hold no samples.
bool ReadWave(const uint8_t* data, size_t size, uint32_t rate, SoundClip* clip);

}  // namespace delvaro
