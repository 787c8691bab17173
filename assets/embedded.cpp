// Access to the pictures, sounds and winning runs that the build embeds from assets/.
#include "assets/embedded.h"

namespace delvaro {

namespace embedded {
extern const uint8_t atlas_bmp[];
extern const size_t atlas_bmp_size;
extern const uint8_t title_jpg[];
extern const size_t title_jpg_size;
// The lists the build makes: the built-in levels by number, the sounds by their cue's
// place in SoundCue, the winning runs that assets/levels/runs holds by their level.
#define DELVARO_EMBEDDED_LIST(table)            \
    extern const int table##_count;             \
    extern const int table##_numbers[];         \
    extern const uint8_t* const table##_data[]; \
    extern const size_t table##_sizes[];
DELVARO_EMBEDDED_LIST(level)
DELVARO_EMBEDDED_LIST(sound)
DELVARO_EMBEDDED_LIST(winning_run)
#undef DELVARO_EMBEDDED_LIST

// Entry N of a list, or nothing.
EmbeddedFile Entry(int count, const int* numbers, const uint8_t* const* data, const size_t* sizes,
                   int n) {
    for (int i = 0; i < count; ++i)
        if (numbers[i] == n) return {data[i], sizes[i]};
    return {nullptr, 0};
}
}  // namespace embedded

EmbeddedFile AtlasBitmap() { return {embedded::atlas_bmp, embedded::atlas_bmp_size}; }
EmbeddedFile TitleJpeg() { return {embedded::title_jpg, embedded::title_jpg_size}; }

EmbeddedFile LevelBitmap(int n) {
    using namespace embedded;
    if (n < 1 || n > BuiltInLevels) return {nullptr, 0};
    return Entry(level_count, level_numbers, level_data, level_sizes, n);
}

EmbeddedFile SoundWave(SoundCue cue) {
    using namespace embedded;
    const int i = static_cast<int>(cue);
    if (i < 0 || i >= SoundCueCount) return {nullptr, 0};
    return Entry(sound_count, sound_numbers, sound_data, sound_sizes, i);
}

EmbeddedFile WinningRun(int n) {
    using namespace embedded;
    return Entry(winning_run_count, winning_run_numbers, winning_run_data, winning_run_sizes, n);
}

}  // namespace delvaro
