// ReadWave: walks a WAV file's chunks for its format and its samples.
#include "platform/sound/wave_file.h"

#include <cstring>

namespace delvaro {

namespace {

// The top byte is widened to unsigned before its shift, because 128 or more shifted left by 24
// does not fit a signed int.
uint32_t Little32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool ReadWave(const uint8_t* data, size_t size, uint32_t rate, SoundClip* clip) {
    if (data == nullptr || size < 12) return false;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    bool formatOk = false;
    size_t at = 12;
    // `at` never passes `size` here, so the subtraction cannot wrap round; fewer than 8 bytes left
    // cannot hold another chunk's name and length.
    while (size - at >= 8) {
        const uint8_t* chunk = data + at;
        const uint32_t length = Little32(chunk + 4);
        const size_t body = at + 8;
        // Comparing with the bytes left, rather than adding `length` to `body`, keeps a huge
        // length from overflowing the sum.
        if (length > size - body) return false;  // a chunk that runs past the end
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return false;
            const uint8_t* f = data + body;
            formatOk = Little16(f) == 1 && Little16(f + 2) == 1 && Little32(f + 4) == rate &&
                       Little16(f + 12) == 2 && Little16(f + 14) == 16;
            if (!formatOk) return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!formatOk || length < 2) return false;
            clip->samples = data + body;
            // Whole samples only: 5 bytes of data give 2 frames, and the odd byte is ignored.
            clip->frames = length / 2;
            return true;
        }
        at = body + length + (length & 1);  // chunks are padded to an even length
        // An odd last chunk without its padding byte puts `at` one past the end, which would make
        // the loop's subtraction wrap.
        if (at > size) return false;
    }
    return false;
}

}  // namespace delvaro
