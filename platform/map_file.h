// A level map read from a file, the one way delvaro-map, delvaro-solve and the editor read
// one: a bitmap as the game reads a level file, or the text form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/bmp_reader.h"
#include "world/map_picture.h"

namespace delvaro {

// Which forms a reader takes: only a bitmap, only the text form, or either, told apart by
// the file's first bytes and its name (see ReadAsBitmap).
enum class MapForm { Bitmap, Text, Either };

// Why the game refuses a bitmap that ReadMapBitmap did not read, ending in the game's own
// words: "wrong size: 61x40, a level map is 60x40 (the game says "...")".
std::string BitmapRefusal(BmpStatus status, const BmpInfo& info);

// Reads the map in the file `path` (at most LevelFileCapacity bytes, as the game reads a
// level file). A bitmap's bytes also go to `bitmap` when it is given, and its declared
// size to `info`. False, with the reason in `reason` (without the file's name), when the
// file cannot be read or holds no map of the form asked for.
bool ReadMapFile(const char* path, MapForm form, MapPicture* map, std::string* reason,
                 std::vector<uint8_t>* bitmap = nullptr, BmpInfo* info = nullptr);

}  // namespace delvaro
