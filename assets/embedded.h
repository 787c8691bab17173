// The pictures built into the program: tile atlas, title picture and the fifteen maps.
#pragma once

#include <cstddef>
#include <cstdint>

namespace delvaro {

// The built-in levels are numbered 1 to 15.
constexpr int BuiltInLevels = 15;

struct EmbeddedFile {
    const uint8_t* data;
    size_t size;
};

EmbeddedFile AtlasBitmap();        // the 64,854-byte 24-bit tile atlas
EmbeddedFile TitleJpeg();          // the 400 by 300 progressive JPEG title picture
EmbeddedFile LevelBitmap(int n);   // built-in map n (1 to BuiltInLevels), 1,398 bytes each

}  // namespace delvaro
