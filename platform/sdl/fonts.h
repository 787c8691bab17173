// The labels' typeface: finding it, measuring and rendering lines of UTF-8 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <SDL_ttf.h>

#include "platform/sdl/raster.h"

namespace delvaro::sdl {

class FontSet {
public:
    FontSet() = default;
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;
    ~FontSet();

    // Finds the faces. False, with the reason in `error`, when there is no bold
    // sans-serif face that has Cyrillic letters.
    bool Open(std::string* error);

    // Width in pixels of one line at the given character height (the em size).
    int Width(std::string_view line, int charHeight, bool bold = true);
    // Width of a bold line drawn at `scale` times the character height, in pixels of the
    // unscaled layout: rounded up, so that the scaled text fits its scaled label.
    int LogicalWidth(std::string_view line, int charHeight, int scale);
    // Distance from one line to the next at that height.
    int LineSkip(int charHeight, bool bold = true);
    // One line's coverage; an empty line gives an empty mask.
    void Render(std::string_view line, int charHeight, bool bold, bool underline, Mask* out);

    const std::string& BoldPath() const { return bold_.path; }

private:
    struct Face {
        std::string path;
        long index = 0;
        bool synthetic = false;  // a regular face made bold by the renderer
    };
    struct Sized {
        int size;
        bool bold;
        TTF_Font* font;
    };
    TTF_Font* Get(int charHeight, bool bold);
    static bool Usable(const Face& face);

    bool started_ = false;
    Face bold_, regular_;
    std::vector<Sized> open_;
};

}  // namespace delvaro::sdl
