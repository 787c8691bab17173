// The tile atlas file: one exact 24-bit bitmap, decoded for the game and for delvaro-map.
#pragma once

#include <cstddef>
#include <cstdint>

namespace delvaro {

// The tile atlas file (24-bit, 120 by 180, bottom-up) into 120 * 180 pixels, row-major
// from the top. False when the bytes are not that file, to the last header field.
bool DecodeAtlas(const uint8_t* data, size_t size, uint32_t* pixels);

}  // namespace delvaro
