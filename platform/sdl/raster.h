// Drawing into XRGB8888 pixel memory: rectangles, fills, row copies and text coverage masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/controls.h"

namespace delvaro::sdl {

// A block of XRGB8888 pixels: `pitch` pixels from one row to the next.
struct Target {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;

    IRect Bounds() const { return IRect{0, 0, width, height}; }
    uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
};

// 8-bit coverage, as a rendered line of text leaves it: 0 nothing, 255 solid.
struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // width * height, row-major
};

inline bool IsEmpty(const IRect& r) { return r.w <= 0 || r.h <= 0; }

inline IRect Intersect(const IRect& a, const IRect& b) {
    int x0 = a.x > b.x ? a.x : b.x;
    int y0 = a.y > b.y ? a.y : b.y;
    int x1 = (a.x + a.w) < (b.x + b.w) ? (a.x + a.w) : (b.x + b.w);
    int y1 = (a.y + a.h) < (b.y + b.h) ? (a.y + a.h) : (b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return IRect{x0, y0, 0, 0};
    return IRect{x0, y0, x1 - x0, y1 - y0};
}

// Paints `area` (clipped to `clip` and the target) in one colour.
void Fill(const Target& t, IRect clip, IRect area, Colour colour);

// Copies a picture whose top-left corner lands at (left, top), only inside `clip`. At a
// scale above 1 every pixel of the picture becomes a square of scale by scale pixels.
void CopyPicture(const Target& t, IRect clip, const uint32_t* pixels, int pixelsWidth,
                 int pixelsHeight, int left, int top, int scale = 1);

// Lays `colour` over the target through a coverage mask placed at (left, top).
void Blend(const Target& t, IRect clip, const Mask& mask, int left, int top, Colour colour);

// Mixes two colours: coverage 0 gives `under`, 255 gives `over`.
inline Colour Mix(Colour under, Colour over, unsigned a) {
    unsigned na = 255 - a;
    unsigned r = (((over >> 16) & 0xFF) * a + ((under >> 16) & 0xFF) * na + 127) / 255;
    unsigned g = (((over >> 8) & 0xFF) * a + ((under >> 8) & 0xFF) * na + 127) / 255;
    unsigned b = ((over & 0xFF) * a + (under & 0xFF) * na + 127) / 255;
    return (r << 16) | (g << 8) | b;
}

}  // namespace delvaro::sdl
