// Drawing into XRGB8888 pixel memory: fills, picture copies and masked text.
#include "platform/sdl/raster.h"

#include <cstring>

namespace delvaro::sdl {

// Paints areas, pictures and text masks into a Target's pixels. Each function first cuts its
// rectangle to the clip and the target's bounds and returns if nothing is left, so the loops need
// no further checks. Source positions are then counted back from the uncut corner, which keeps a
// clipped picture or text in place.
void Fill(const Target& t, IRect clip, IRect area, Colour colour) {
    IRect r = Intersect(Intersect(clip, t.Bounds()), area);
    if (IsEmpty(r)) return;
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* row = t.Row(y) + r.x;
        for (int x = 0; x < r.w; ++x) row[x] = colour;
    }
}

void CopyPicture(const Target& t, IRect clip, const uint32_t* pixels, int pixelsWidth,
                 int pixelsHeight, int left, int top, int scale) {
    if (pixels == nullptr) return;
    IRect r = Intersect(Intersect(clip, t.Bounds()),
                        IRect{left, top, pixelsWidth * scale, pixelsHeight * scale});
    if (IsEmpty(r)) return;
    const size_t bytes = static_cast<size_t>(r.w) * sizeof(uint32_t);
    // Unscaled rows match the target's pixel for pixel, so each visible part is one memcpy.
    if (scale == 1) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            const uint32_t* from =
                pixels + static_cast<std::ptrdiff_t>(y - top) * pixelsWidth + (r.x - left);
            std::memcpy(t.Row(y) + r.x, from, bytes);
        }
        return;
    }
    // Each picture row is widened once; the rows below it that show it again copy that.
    const uint32_t* widened = nullptr;
    int widenedRow = -1;
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* to = t.Row(y) + r.x;
        const int row = (y - top) / scale;
        if (row == widenedRow) {
            std::memcpy(to, widened, bytes);
            continue;
        }
        const uint32_t* from = pixels + static_cast<std::ptrdiff_t>(row) * pixelsWidth;
        const int offset = r.x - left;  // real pixels into the picture
        // With scale 3 and 5 pixels cut off the left, column is 1 and the first run is 3 - 5 % 3 =
        // 1; full squares of 3 follow.
        int column = offset / scale;
        int run = scale - offset % scale;  // the first square may be cut by the clip
        for (int n = r.w; n > 0; run = scale) {
            // The last square may be cut by the right edge of the clip.
            if (run > n) run = n;
            const uint32_t p = from[column++];
            for (int i = 0; i < run; ++i) *to++ = p;
            n -= run;
        }
        // Points at the row just written in the target itself, so no extra buffer is needed.
        widened = t.Row(y) + r.x;
        widenedRow = row;
    }
}

void Blend(const Target& t, IRect clip, const Mask& mask, int left, int top, Colour colour) {
    IRect r = Intersect(Intersect(clip, t.Bounds()), IRect{left, top, mask.width, mask.height});
    if (IsEmpty(r)) return;
    for (int y = r.y; y < r.y + r.h; ++y) {
        // The mask is indexed from its own corner, so the cut-off rows and columns are skipped.
        const uint8_t* a =
            mask.alpha.data() + static_cast<size_t>(y - top) * mask.width + (r.x - left);
        uint32_t* row = t.Row(y) + r.x;
        for (int x = 0; x < r.w; ++x) {
            unsigned cover = a[x];
            if (cover == 0) continue;
            // Solid coverage takes the colour as it is; only the edges of letters need mixing with
            // what lies under them.
            row[x] = cover == 255 ? colour : Mix(row[x] & 0xFFFFFF, colour, cover);
        }
    }
}

}  // namespace delvaro::sdl
