// Access to the pictures, sounds and winning runs that the build embeds from assets/.
#include "assets/embedded.h"

namespace delvaro {

namespace embedded {
#define DELVARO_EMBEDDED(name)   \
    extern const uint8_t name[]; \
    extern const size_t name##_size;
DELVARO_EMBEDDED(atlas_bmp)
DELVARO_EMBEDDED(title_jpg)
DELVARO_EMBEDDED(level1_bmp)
DELVARO_EMBEDDED(level2_bmp)
DELVARO_EMBEDDED(level3_bmp)
DELVARO_EMBEDDED(level4_bmp)
DELVARO_EMBEDDED(level5_bmp)
DELVARO_EMBEDDED(level6_bmp)
DELVARO_EMBEDDED(level7_bmp)
DELVARO_EMBEDDED(level8_bmp)
DELVARO_EMBEDDED(level9_bmp)
DELVARO_EMBEDDED(level10_bmp)
DELVARO_EMBEDDED(level11_bmp)
DELVARO_EMBEDDED(level12_bmp)
DELVARO_EMBEDDED(level13_bmp)
DELVARO_EMBEDDED(level14_bmp)
DELVARO_EMBEDDED(level15_bmp)
DELVARO_EMBEDDED(sound_landing_wav)
DELVARO_EMBEDDED(sound_blast_wav)
DELVARO_EMBEDDED(sound_enemy_killed_wav)
DELVARO_EMBEDDED(sound_diamond_wav)
DELVARO_EMBEDDED(sound_bomb_crate_wav)
DELVARO_EMBEDDED(sound_extra_life_wav)
DELVARO_EMBEDDED(sound_bomb_thrown_wav)
DELVARO_EMBEDDED(sound_push_wav)
DELVARO_EMBEDDED(sound_dig_wav)
DELVARO_EMBEDDED(sound_life_lost_wav)
DELVARO_EMBEDDED(sound_level_won_wav)
DELVARO_EMBEDDED(sound_game_won_wav)
DELVARO_EMBEDDED(sound_game_lost_wav)
#undef DELVARO_EMBEDDED
// The winning runs that assets/levels/runs holds, listed by the build.
extern const int winning_run_count;
extern const int winning_run_numbers[];
extern const uint8_t* const winning_run_data[];
extern const size_t winning_run_sizes[];
}  // namespace embedded

EmbeddedFile AtlasBitmap() { return {embedded::atlas_bmp, embedded::atlas_bmp_size}; }
EmbeddedFile TitleJpeg() { return {embedded::title_jpg, embedded::title_jpg_size}; }

EmbeddedFile LevelBitmap(int n) {
    using namespace embedded;
    static const EmbeddedFile maps[BuiltInLevels] = {
        {level1_bmp, level1_bmp_size},   {level2_bmp, level2_bmp_size},
        {level3_bmp, level3_bmp_size},   {level4_bmp, level4_bmp_size},
        {level5_bmp, level5_bmp_size},   {level6_bmp, level6_bmp_size},
        {level7_bmp, level7_bmp_size},   {level8_bmp, level8_bmp_size},
        {level9_bmp, level9_bmp_size},   {level10_bmp, level10_bmp_size},
        {level11_bmp, level11_bmp_size}, {level12_bmp, level12_bmp_size},
        {level13_bmp, level13_bmp_size}, {level14_bmp, level14_bmp_size},
        {level15_bmp, level15_bmp_size},
    };
    if (n < 1 || n > BuiltInLevels) return {nullptr, 0};
    return maps[n - 1];
}

EmbeddedFile SoundWave(SoundCue cue) {
    using namespace embedded;
    // In the order of SoundCue.
    static const EmbeddedFile sounds[SoundCueCount] = {
        {sound_landing_wav, sound_landing_wav_size},
        {sound_blast_wav, sound_blast_wav_size},
        {sound_enemy_killed_wav, sound_enemy_killed_wav_size},
        {sound_diamond_wav, sound_diamond_wav_size},
        {sound_bomb_crate_wav, sound_bomb_crate_wav_size},
        {sound_extra_life_wav, sound_extra_life_wav_size},
        {sound_bomb_thrown_wav, sound_bomb_thrown_wav_size},
        {sound_push_wav, sound_push_wav_size},
        {sound_dig_wav, sound_dig_wav_size},
        {sound_life_lost_wav, sound_life_lost_wav_size},
        {sound_level_won_wav, sound_level_won_wav_size},
        {sound_game_won_wav, sound_game_won_wav_size},
        {sound_game_lost_wav, sound_game_lost_wav_size},
    };
    const int i = static_cast<int>(cue);
    if (i < 0 || i >= SoundCueCount) return {nullptr, 0};
    return sounds[i];
}

EmbeddedFile WinningRun(int n) {
    using namespace embedded;
    for (int i = 0; i < winning_run_count; ++i)
        if (winning_run_numbers[i] == n) return {winning_run_data[i], winning_run_sizes[i]};
    return {nullptr, 0};
}

}  // namespace delvaro
