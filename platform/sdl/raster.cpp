// Drawing into XRGB8888 pixel memory: fills, picture copies and masked text.
#include "platform/sdl/raster.h"

#include <cstring>

namespace delvaro::sdl {

void Fill(const Target& t, IRect clip, IRect area, Colour colour) {
    IRect r = Intersect(Intersect(clip, t.Bounds()), area);
    if (IsEmpty(r)) return;
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* row = t.Row(y) + r.x;
        for (int x = 0; x < r.w; ++x) row[x] = colour;
    }
}

void CopyPicture(const Target& t, IRect clip, const uint32_t* pixels, int pixelsWidth,
                 int pixelsHeight, int left, int top) {
    if (pixels == nullptr) return;
    IRect r = Intersect(Intersect(clip, t.Bounds()), IRect{left, top, pixelsWidth, pixelsHeight});
    if (IsEmpty(r)) return;
    const size_t bytes = static_cast<size_t>(r.w) * sizeof(uint32_t);
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* from =
            pixels + static_cast<std::ptrdiff_t>(y - top) * pixelsWidth + (r.x - left);
        std::memcpy(t.Row(y) + r.x, from, bytes);
    }
}

void Blend(const Target& t, IRect clip, const Mask& mask, int left, int top, Colour colour) {
    IRect r = Intersect(Intersect(clip, t.Bounds()), IRect{left, top, mask.width, mask.height});
    if (IsEmpty(r)) return;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint8_t* a = mask.alpha.data() + static_cast<size_t>(y - top) * mask.width +
                           (r.x - left);
        uint32_t* row = t.Row(y) + r.x;
        for (int x = 0; x < r.w; ++x) {
            unsigned cover = a[x];
            if (cover == 0) continue;
            row[x] = cover == 255 ? colour : Mix(row[x] & 0xFFFFFF, colour, cover);
        }
    }
}

}  // namespace delvaro::sdl
