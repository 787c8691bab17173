// The two ways the play field follows the player, and where a box keeps clear of the player.
#pragma once

#include <cstdint>

#include "ui/controls.h"

namespace delvaro {

// How the play field is placed under the window. Centred puts the player's cell at the
// window's centre at every recentring, whatever shows beyond the field's edges; Edges
// recentres at the same moments but holds the field at its edges, and shows it whole
// and centred along a side where it fits.
enum class ViewKind : uint8_t { Centred, Edges };

// Along one side of the window, the room from `start` to `end` (the window below the
// head-up display, say): where the edge-held view puts the field `field` pixels long
// whose centred corner would be `centred`.
constexpr int32_t HeldAtEdges(int32_t centred, int32_t field, int32_t start, int32_t end) {
    const int32_t room = end - start;
    if (field <= room) return start + (room - field) / 2;
    if (centred > start) return start;
    if (centred + field < end) return end - field;
    return centred;
}

// The top of a box `height` high on a window `windowHeight` high that keeps clear of
// `avoid`: centred in the room above it or the room below it, whichever is larger, and
// as close to the middle of that room as it fits; on the window in any case.
constexpr int BoxTopAwayFrom(IRect avoid, int height, int windowHeight) {
    const int above = avoid.y;
    const int below = windowHeight - (avoid.y + avoid.h);
    int top = above >= below ? (above - height) / 2 : avoid.y + avoid.h + (below - height) / 2;
    if (top + height > windowHeight) top = windowHeight - height;
    if (top < 0) top = 0;
    return top;
}

}  // namespace delvaro
