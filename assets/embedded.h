// The files built into the program: tile atlas, title picture, the fifteen maps, the sounds
// and the levels' winning runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sound_cue.h"

namespace delvaro {

// The built-in levels are numbered 1 to 15.
constexpr int BuiltInLevels = 15;

struct EmbeddedFile {
    const uint8_t* data;
    size_t size;
};

EmbeddedFile AtlasBitmap();            // the 64,854-byte 24-bit tile atlas
EmbeddedFile TitleJpeg();              // the 400 by 300 progressive JPEG title picture
EmbeddedFile LevelBitmap(int n);       // built-in map n (1 to BuiltInLevels), 1,398 bytes each
EmbeddedFile SoundWave(SoundCue cue);  // the cue's 22,050 Hz mono 16-bit WAV file
// Built-in level n's winning run, a script of play (assets/levels/runs/levelN.sim);
// {nullptr, 0} for a level without one.
EmbeddedFile WinningRun(int n);

}  // namespace delvaro
