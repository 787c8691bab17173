// Composing the window's picture from the form's controls, in their stacking order.
#pragma once

#include <string>
#include <vector>

#include "platform/sdl/fonts.h"
#include "platform/sdl/raster.h"
#include "ui/form.h"

namespace delvaro::sdl {

class Compositor {
public:
    explicit Compositor(FontSet& fonts) : fonts_(fonts) {}

    // Paints `area` of the window as the form shows it now: black, the pictures, the
    // loading caption and gauge, then the two panels with their labels on top.
    void Compose(const TForm1& form, const Target& target, IRect area);

private:
    // A label's text as last rendered, one coverage mask per line.
    struct RenderedText {
        const TLabel* label = nullptr;
        std::string text;
        int charHeight = 0;
        bool bold = false, underline = false;
        std::vector<Mask> lines;
        // Rows of the first line's topmost ink and of the last line's lowest ink.
        int firstInk = 0, lastInk = -1;
    };
    const RenderedText& TextOf(const TLabel& label);
    void DrawLabel(const TForm1& form, const TLabel& label, const Target& target, IRect clip);
    void DrawPanel(const TForm1& form, const TPanel& panel, LabelParent parent,
                   const Target& target, IRect area);

    FontSet& fonts_;
    std::vector<RenderedText> cache_;
};

}  // namespace delvaro::sdl
