// MapPicture: a level map as 60 by 40 RGB pixels, and the cell kind of each colour.
#pragma once

#include "world/cell_kinds.h"

namespace delvaro {

// The map's pixel (x, y), x from the left and y from the top, is the cell in column x,
// row y.
struct MapPicture {
    Colour Pixels[GridRows][GridColumns];

    Colour At(int x, int y) const { return Pixels[y][x]; }
    void Set(int x, int y, Colour c) { Pixels[y][x] = c; }
};

// The cell kind a map colour stands for; exact match only. Any colour outside the table
// gives Empty and *known (when given) false.
CellKind KindOfColour(Colour colour, bool* known = nullptr);

// The map colour of a cell kind.
Colour ColourOfKind(CellKind kind);

}  // namespace delvaro
