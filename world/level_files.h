// Level files in the working directory: their names, how much of one is read, and what
// the player is told when one is refused.
#pragma once

#include <cstddef>
#include <cstdio>

#include "world/bmp_reader.h"

namespace delvaro {

// Enough for any 60 by 40 bitmap the reader accepts; a larger file cannot be a map.
constexpr size_t LevelFileCapacity = 1 << 20;

// "level" N ".bmp": the number in decimal without leading zeros, no directory.
struct LevelFileName {
    char text[32];
    explicit LevelFileName(int number) { std::snprintf(text, sizeof text, "level%d.bmp", number); }
    const char* c_str() const { return text; }
};

// The message for a file that did not load as a level.
inline const char* RefusalMessage(BmpStatus status) {
    return status == BmpStatus::WrongSize ? "Рисунок должен иметь размеры 60х40"
                                          : "Не удается загрузить файл";
}

}  // namespace delvaro
