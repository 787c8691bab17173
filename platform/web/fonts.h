// The labels' typeface in the browser: DejaVu Sans, carried by the site, measured and
// rendered by the page's canvas into the same coverage masks the desktop draws with.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/sdl/raster.h"

namespace delvaro::web {

class FontSet {
public:
    FontSet() = default;
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Width in pixels of one line at the given character height (the em size).
    int Width(std::string_view line, int charHeight, bool bold = true);
    // Width of a bold line drawn at `scale` times the character height, in pixels of the
    // unscaled layout: rounded up, so that the scaled text fits its scaled label.
    int LogicalWidth(std::string_view line, int charHeight, int scale);
    // Distance from one line to the next at that height.
    int LineSkip(int charHeight, bool bold = true);
    // One line's coverage, its top row at the face's ascent above the baseline; an empty
    // line gives an empty mask.
    void Render(std::string_view line, int charHeight, bool bold, bool underline, sdl::Mask* out);

private:
    // The page measures text slowly, and the game sets the same few texts again and again
    // (the counters at every change): the widths last measured are kept, without allocating.
    struct Measured {
        char text[40];
        uint8_t length;
        int16_t charHeight;  // 0 for an empty entry
        bool bold;
        int width;
    };
    static constexpr int Kept = 64;
    Measured measured_[Kept] = {};
    int nextEntry_ = 0;
};

}  // namespace delvaro::web
