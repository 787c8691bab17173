// The editor's map file: read by its name's ending (".bmp" a bitmap, anything else the
// text form), and saved whole or not at all in the same form.
#pragma once

#include <string>

#include "world/map_picture.h"

namespace delvaro::editor {

enum class MapFormat { Bitmap, Text };

// ".bmp" in any case is a bitmap; every other name holds the text form.
MapFormat FormatOfName(const std::string& path);

// Reads the map. A file that does not exist gives a new map (NewMap) and *existed false;
// a file that cannot be read or is not a map gives false and the reason.
bool LoadMapFile(const std::string& path, MapPicture* map, bool* existed, std::string* error);

// The bytes the map is saved as: the 16-colour bitmap of the built-in levels, or the text.
std::string EncodeMapFile(const MapPicture& map, MapFormat format);

// Writes `bytes` into a new file beside `path` and renames it over `path`, so that the
// file holds either its old bytes or all the new ones. False, with the reason, when any
// step fails; the new file is then removed and the old one left as it was.
bool SaveFileWhole(const std::string& path, const std::string& bytes, std::string* error);

// The map saved in the form its name says.
bool SaveMapFile(const std::string& path, const MapPicture& map, std::string* error);

}  // namespace delvaro::editor
