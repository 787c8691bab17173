// Level files in the working directory: their names, how much of one is read, and what
// the player is told when one is refused.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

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

// Whether a tool reads the file `name` holding `bytes` as a bitmap rather than the text
// form: it starts as a bitmap does, or its name ends in ".bmp" (a damaged bitmap is
// still one, and is refused as one).
inline bool ReadAsBitmap(std::string_view name, std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return true;
    if (name.size() < 4) return false;
    const std::string_view ext = name.substr(name.size() - 4);
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return ext[0] == '.' && lower(ext[1]) == 'b' && lower(ext[2]) == 'm' && lower(ext[3]) == 'p';
}

// The message for a file that did not load as a level.
inline const char* RefusalMessage(BmpStatus status) {
    return status == BmpStatus::WrongSize ? "Рисунок должен иметь размеры 60х40"
                                          : "Не удается загрузить файл";
}

}  // namespace delvaro
