// The level maps' colours, as the cell kinds' table gives them.
#include "world/map_picture.h"

namespace delvaro {

CellKind KindOfColour(Colour colour, bool* known) {
    for (const CellKindInfo& e : CellKinds) {
        if (e.colour == colour) {
            if (known) *known = true;
            return e.kind;
        }
    }
    if (known) *known = false;
    return Empty;
}

Colour ColourOfKind(CellKind kind) { return InfoOf(kind).colour; }

}  // namespace delvaro
