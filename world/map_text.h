// The text form of a level map (40 lines of 60 legend characters) and the two bitmap
// encodings the game writes: the 1,398-byte 16-colour form of the built-in maps and
// plain 24-bit colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/map_picture.h"

namespace delvaro {

// Legend character of a kind: # : . o * b = B + Y V P.
char LegendOfKind(CellKind kind);
// The colour a legend character stands for; false when the character is not in the legend.
bool ColourOfLegend(char c, Colour* colour);

// `bytes` as they can be shown in a one-line message: printable ASCII and whole UTF-8
// characters as they are, a backslash doubled, and every other byte (NUL, a control
// character, a byte that is no part of a UTF-8 character) as \xNN.
std::string EscapeForMessage(std::string_view bytes);

// Parses the text form. On failure returns false and sets *error to a message naming
// the line ("line 12: expected 60 characters, found 59") and, for a character outside
// the legend, its column counted from 1 ("line 3: column 7: 'x' is not in the legend").
bool ParseMapText(std::string_view text, MapPicture& map, std::string* error);
// The text form: 40 lines of 60 characters, each ending in "\n"; colours outside the
// table are written as '?'.
std::string MapToText(const MapPicture& map);

// The 1,398-byte 4-bit form, byte for byte the layout of the built-in maps. Colours
// outside the 16-colour palette are written as black.
std::vector<uint8_t> EncodeMap4Bit(const MapPicture& map);
// An uncompressed 24-bit bitmap of the map, bottom-up rows.
std::vector<uint8_t> EncodeMap24Bit(const MapPicture& map);

// The words of a line of a script or a plan, split at spaces and tabs.
std::vector<std::string_view> SplitWords(std::string_view line);
// A decimal number of digits only, from `low` to `high`; false (VALUE untouched) otherwise.
bool ParseNumber(std::string_view word, int32_t low, int32_t high, int32_t* value);

}  // namespace delvaro
