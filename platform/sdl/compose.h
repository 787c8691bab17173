// Composing the window's picture from the form's controls, in their stacking order.
#pragma once

#include <string>
#include <vector>

#include "platform/sdl/fonts.h"
#include "platform/sdl/raster.h"
#include "platform/sdl/scale.h"
#include "ui/form.h"

namespace delvaro::sdl {

// The rectangles of logical pixels a frame composes for the damage list, clipped to
// `whole`, into `areas` (room for DamageList::Capacity); returns how many. The whole
// window, with damage.All set, when the rectangles add up to it; their bounding box
// when they add up to more than it (the play field's old and new place when the view
// moves).
int FrameAreas(DamageList& damage, IRect whole, IRect* areas);

class Compositor {
public:
    explicit Compositor(FontSet& fonts, int scale = 1) : fonts_(fonts), scale_(scale) {}

    // Real pixels a logical pixel of the form is shown as, across and down.
    void SetScale(int scale);
    int Scale() const { return scale_; }

    // Paints `area` of the window, a rectangle of the form's logical pixels, as the form
    // shows it now: black, the pictures, the loading caption and gauge, then the two
    // panels with their labels on top. The target holds real pixels: pictures and fills
    // are enlarged by repeating pixels, texts are drawn by the font at the scaled size.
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

    void DrawImage(const TForm1& form, const TImage& image, const Target& t, IRect area);
    void DrawGauge(const TForm1& form, const TGauge& g, const Target& t, IRect area);

    FontSet& fonts_;
    int scale_;
    std::vector<RenderedText> cache_;
};

}  // namespace delvaro::sdl
