// Whole-number scaling: the scale a screen gets, and logical rectangles in real pixels.
//
// The window model lays out on a logical screen of the real one's size divided by the
// scale; each logical pixel is shown as a square of scale by scale real pixels.
#pragma once

#include "ui/controls.h"

namespace delvaro::sdl {

constexpr int MaxScale = 8;
// The smallest logical screen the automatic scale leaves.
constexpr int MinLogicalWidth = 1600;
constexpr int MinLogicalHeight = 900;

// The smallest logical screen the game's layout fits on; a scale chosen by the player
// may leave no less.
constexpr int FitWidth = 1280;
constexpr int FitHeight = 720;

// The largest scale that leaves a logical screen of FitWidth by FitHeight, and 1 on a
// screen smaller than that.
constexpr int LargestFittingScale(int realWidth, int realHeight) {
    const int across = realWidth / FitWidth, down = realHeight / FitHeight;
    int s = across < down ? across : down;
    if (s > MaxScale) s = MaxScale;
    return s < 1 ? 1 : s;
}

// `requested` (1 to MaxScale) when given, else the largest whole number that leaves a
// logical screen of at least MinLogicalWidth by MinLogicalHeight, and 1 below that.
// Never so large that the logical screen has no pixels.
constexpr int ChooseScale(int realWidth, int realHeight, int requested) {
    int s = requested;
    if (s < 1 || s > MaxScale) {
        const int across = realWidth / MinLogicalWidth, down = realHeight / MinLogicalHeight;
        s = across < down ? across : down;
    }
    if (s > MaxScale) s = MaxScale;
    if (s > realWidth) s = realWidth;
    if (s > realHeight) s = realHeight;
    return s < 1 ? 1 : s;
}

// A logical rectangle in real pixels.
constexpr IRect Scaled(IRect r, int scale) {
    return IRect{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
}

// The logical rectangle that covers a rectangle of real pixels (of non-negative corner).
constexpr IRect Covering(IRect real, int scale) {
    const int x = real.x / scale, y = real.y / scale;
    return IRect{x, y, (real.x + real.w + scale - 1) / scale - x,
                 (real.y + real.h + scale - 1) / scale - y};
}

}  // namespace delvaro::sdl
