// Decoding the built-in pictures into XRGB8888 pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/atlas_file.h"

namespace delvaro {

constexpr int TitleWidth = 400;
constexpr int TitleHeight = 300;

// A JPEG of exactly 400 by 300 into 400 * 300 pixels. False, never an exit, on any
// error or warning (a damaged or truncated picture).
bool DecodeTitleJpeg(const uint8_t* data, size_t size, uint32_t* pixels);

}  // namespace delvaro
