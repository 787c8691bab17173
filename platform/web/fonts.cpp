// The page's typeface measured and rendered through the canvas (library.js does the drawing).
#include "platform/web/fonts.h"

#include <cstdint>
#include <cstring>

extern "C" {
// Implemented in library.js.
int delvaro_text_measure(const char* text, int length, int size, int bold);
int delvaro_text_line_skip(int size, int bold);
// Renders a line into the page's scratch canvas; its size comes back through the pointers.
void delvaro_text_render(const char* text, int length, int size, int bold, int underline,
                         int* width, int* height);
// The coverage of the line last rendered, width * height bytes.
void delvaro_text_coverage(uint8_t* out);
}

namespace delvaro::web {

// Looks the line up among the kept widths first and asks the page only on a miss, storing the
// answer for next time. Height and weight are part of the match, since the same text differs in
// width with them.
int FontSet::Width(std::string_view line, int charHeight, bool bold) {
    if (line.empty()) return 0;
    if (charHeight < 1) charHeight = 1;
    // A text over 40 bytes or a height too big for the entry's int16_t is measured afresh on each
    // call.
    const bool keep = line.size() <= sizeof(Measured::text) && charHeight < INT16_MAX;
    if (keep)
        for (const Measured& m : measured_)
            if (m.charHeight == charHeight && m.bold == bold && m.length == line.size() &&
                std::memcmp(m.text, line.data(), line.size()) == 0)
                return m.width;
    const int width =
        delvaro_text_measure(line.data(), static_cast<int>(line.size()), charHeight, bold);
    if (keep) {
        Measured& m = measured_[nextEntry_];
        // The entries form a ring: after entry 63 comes 0, so the oldest stored width is
        // overwritten, however recently it was read.
        nextEntry_ = (nextEntry_ + 1) % Kept;
        std::memcpy(m.text, line.data(), line.size());
        m.length = static_cast<uint8_t>(line.size());
        m.charHeight = static_cast<int16_t>(charHeight);
        m.bold = bold;
        m.width = width;
    }
    return width;
}

int FontSet::LogicalWidth(std::string_view line, int charHeight, int scale) {
    if (scale <= 1) return Width(line, charHeight, true);
    // With scale 2, a scaled width of 101 gives (101 + 1) / 2 = 51, and 51 * 2 = 102 still holds
    // it.
    return (Width(line, charHeight * scale, true) + scale - 1) / scale;
}

int FontSet::LineSkip(int charHeight, bool bold) {
    if (charHeight < 1) charHeight = 1;
    return delvaro_text_line_skip(charHeight, bold);
}

void FontSet::Render(std::string_view line, int charHeight, bool bold, bool underline,
                     sdl::Mask* out) {
    // Emptied first, so that the early returns leave no trace of an earlier line in a reused mask.
    out->width = out->height = 0;
    out->alpha.clear();
    if (line.empty()) return;
    if (charHeight < 1) charHeight = 1;
    int w = 0, h = 0;
    delvaro_text_render(line.data(), static_cast<int>(line.size()), charHeight, bold, underline, &w,
                        &h);
    if (w <= 0 || h <= 0) return;
    out->width = w;
    out->height = h;
    out->alpha.resize(static_cast<size_t>(w) * h);
    // The page writes w * h bytes here, so the resize must come first, and no other render may
    // come in between.
    delvaro_text_coverage(out->alpha.data());
}

}  // namespace delvaro::web
