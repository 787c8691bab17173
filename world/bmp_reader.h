// A small, strict reader for Windows bitmap files that are level maps.
//
// Level files come from outside the program, so every header field, offset, palette
// index, row and RLE step is checked against the bytes actually present.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/map_picture.h"

namespace delvaro {

enum class BmpStatus {
    Ok,          // a 60 by 40 picture, decoded into the map
    WrongSize,   // the header is sound but the picture is not 60 by 40
    Unreadable,  // not a bitmap this reader accepts, or damaged
};

struct BmpInfo {
    int32_t Width = 0;
    int32_t Height = 0;  // always positive here; rows may have been stored top-down
};

// Decodes `data` (the whole file, or its first `length` bytes when `fileSize` is larger)
// into `map`. `info` receives the declared size whenever the header could be read.
BmpStatus ReadMapBitmap(const uint8_t* data, size_t length, uint64_t fileSize, MapPicture& map,
                        BmpInfo* info = nullptr);

}  // namespace delvaro
