// Decoding the built-in pictures into XRGB8888 pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace delvaro {

constexpr int TitleWidth = 400;
constexpr int TitleHeight = 300;

// The tile atlas file (24-bit, 120 by 180, bottom-up) into 120 * 180 pixels, row-major
// from the top. False when the bytes are not that file.
bool DecodeAtlas(const uint8_t* data, size_t size, uint32_t* pixels);

// A JPEG of exactly 400 by 300 into 400 * 300 pixels. False, never an exit, on any
// error or warning (a damaged or truncated picture).
bool DecodeTitleJpeg(const uint8_t* data, size_t size, uint32_t* pixels);

}  // namespace delvaro
