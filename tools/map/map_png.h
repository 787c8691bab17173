// delvaro-map png: a level map drawn with the atlas tiles, as the game shows it at the
// level's start, written as a 1800 by 1200 PNG picture.
#pragma once

#include <cstdint>
#include <vector>

#include "world/map_picture.h"

namespace delvaro {

constexpr int MapPictureWidth = 1800;   // 60 cells of 30 pixels
constexpr int MapPictureHeight = 1200;  // 40 cells of 30 pixels

// The tile the level start draws for each cell of `map` (the first start as the player
// facing down, a second start and unknown colours as black, no start: the player at
// (1,1)), into MapPictureWidth * MapPictureHeight 0x00RRGGBB pixels, row-major from the
// top. `atlas` is the 120 by 180 tile atlas in the same layout.
void DrawMapPicture(const MapPicture& map, const uint32_t* atlas, std::vector<uint32_t>& pixels);

// The whole command: reads FILE (a bitmap the game reads, or the text form), draws it
// and writes OUT as a PNG. Returns the exit status (cli::ExitDone, or the kind of failure with a
// line on stderr).
int MapToPng(const char* file, const char* out);

}  // namespace delvaro
