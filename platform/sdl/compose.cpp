// Composing the window's picture: the controls drawn in stacking order into pixel memory.
#include "platform/sdl/compose.h"

#include <climits>
#include <initializer_list>
#include <utility>

namespace delvaro::sdl {

namespace {

// Every label of the form, in creation order.
template <typename Form, typename F>
void ForEachLabel(Form& f, F&& fn) {
    for (auto* l : {&f.Label9, &f.Label3, &f.Label4, &f.Label13, &f.Label14, &f.Label7, &f.Label6,
                    &f.Label2, &f.Label10, &f.Label11, &f.Label1, &f.Label12, &f.Label5, &f.Label8,
                    &f.PauseNotice, &f.KeyExtras, &f.ShowMeHelp})
        fn(*l);
}

// The first and last rows of a mask that hold any ink; -1 when it is blank.
std::pair<int, int> InkRows(const Mask& m) {
    int first = -1, last = -1;
    for (int y = 0; y < m.height; ++y) {
        const uint8_t* row = m.alpha.data() + static_cast<size_t>(y) * m.width;
        for (int x = 0; x < m.width; ++x)
            if (row[x] != 0) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    }
    return {first, last};
}

}  // namespace

int FrameAreas(DamageList& damage, IRect whole, IRect* areas) {
    int count = 0;
    if (!damage.All) {
        long long area = 0;
        int left = whole.w, top = whole.h, right = 0, bottom = 0;
        for (int i = 0; i < damage.Count; ++i) {
            IRect r = Intersect(damage.Rects[i], whole);
            if (IsEmpty(r)) continue;
            areas[count++] = r;
            area += static_cast<long long>(r.w) * r.h;
            if (r.x < left) left = r.x;
            if (r.y < top) top = r.y;
            if (r.x + r.w > right) right = r.x + r.w;
            if (r.y + r.h > bottom) bottom = r.y + r.h;
        }
        // Overlapping rectangles cost more than the one around them.
        if (area >= static_cast<long long>(whole.w) * whole.h) {
            damage.All = true;
        } else if (count > 1 && static_cast<long long>(right - left) * (bottom - top) <= area) {
            areas[0] = IRect{left, top, right - left, bottom - top};
            count = 1;
        }
    }
    if (damage.All) {
        areas[0] = whole;
        count = 1;
    }
    return count;
}

void Compositor::SetScale(int scale) {
    if (scale == scale_) return;
    scale_ = scale;
    cache_.clear();
}

void Compositor::DrawImage(const TForm1& form, const TImage& image, const Target& t, IRect area) {
    if (!image.Visible || image.Pixels == nullptr) return;
    IRect box = Intersect(area, Scaled(form.ScreenRect(image), scale_));
    CopyPicture(t, box, image.Pixels, image.PixelsWidth, image.PixelsHeight, image.Left * scale_,
                image.Top * scale_, scale_);
}

void Compositor::DrawGauge(const TForm1& form, const TGauge& g, const Target& t, IRect area) {
    if (!g.Visible) return;
    IRect box = form.ScreenRect(g);
    Fill(t, area, Scaled(box, scale_), g.BackColour);
    long long span = static_cast<long long>(g.MaxValue) - g.MinValue;
    if (span <= 0) return;
    long long done = static_cast<long long>(g.Progress) - g.MinValue;
    if (done < 0) done = 0;
    if (done > span) done = span;
    // The filled part is a whole number of logical pixels, as the form has it.
    int filled = static_cast<int>(done * box.w / span);
    Fill(t, area, Scaled(IRect{box.x, box.y, filled, box.h}, scale_), g.ForeColour);
}

const Compositor::RenderedText& Compositor::TextOf(const TLabel& label) {
    RenderedText* entry = nullptr;
    for (RenderedText& r : cache_)
        if (r.label == &label) entry = &r;
    if (entry == nullptr) {
        cache_.push_back(RenderedText{});
        entry = &cache_.back();
        entry->label = &label;
        entry->charHeight = -1;
    }
    std::string_view text = label.Caption();
    // The font draws the text at the scaled size itself, never enlarged afterwards.
    const int charHeight = label.CharHeight * scale_;
    if (entry->text == text && entry->charHeight == charHeight && entry->bold == label.Bold &&
        entry->underline == label.Underline)
        return *entry;

    entry->text.assign(text);
    entry->charHeight = charHeight;
    entry->bold = label.Bold;
    entry->underline = label.Underline;
    entry->lines.clear();
    // Lines break only at "\r\n", as the window model counts them.
    while (true) {
        size_t br = text.find("\r\n");
        entry->lines.emplace_back();
        fonts_.Render(text.substr(0, br), charHeight, label.Bold, label.Underline,
                      &entry->lines.back());
        if (br == std::string_view::npos) break;
        text.remove_prefix(br + 2);
    }
    entry->firstInk = INT_MAX;
    for (const Mask& m : entry->lines) {
        int top = InkRows(m).first;
        if (top >= 0 && top < entry->firstInk) entry->firstInk = top;
    }
    if (entry->firstInk == INT_MAX) entry->firstInk = 0;
    entry->lastInk = InkRows(entry->lines.back()).second;
    return *entry;
}

void Compositor::DrawLabel(const TForm1& form, const TLabel& label, const Target& t, IRect clip) {
    if (!label.Visible) return;
    IRect box = Scaled(form.ScreenRect(label), scale_);
    const int lineHeight = label.LineHeight * scale_;
    clip = Intersect(clip, box);
    if (IsEmpty(clip)) return;
    if (label.Opaque) Fill(t, clip, box, label.BackColour);
    const RenderedText& text = TextOf(label);
    // Some glyphs (the underscore) reach below the line's height; when the last line
    // would lose them at the label's bottom edge, the text moves up into the blank
    // rows the face keeps above its capitals.
    const int lastTop = (static_cast<int>(text.lines.size()) - 1) * lineHeight;
    int lift = text.lastInk - (box.h - 1 - lastTop);
    if (lift > text.firstInk) lift = text.firstInk;
    if (lift < 0) lift = 0;
    int y = box.y - lift;
    for (const Mask& line : text.lines) {
        // A fixed-width label centres each line; a fitted one starts it at the left.
        int x = label.AutoSize ? box.x : box.x + (box.w - line.width) / 2;
        Blend(t, clip, line, x, y, label.FontColour);
        y += lineHeight;
    }
}

void Compositor::DrawPanel(const TForm1& form, const TPanel& panel, LabelParent parent,
                           const Target& t, IRect area) {
    if (!panel.Visible) return;
    IRect box = Intersect(area, Scaled(form.ScreenRect(panel), scale_));
    if (IsEmpty(box)) return;
    Fill(t, box, box, panel.BackColour);
    // The counters' tiles lie under their digits.
    if (parent == LabelParent::Panel1)
        for (const TImage& tile : form.CounterTiles) DrawImage(form, tile, t, box);
    ForEachLabel(form, [&](const TLabel& l) {
        if (l.Parent == parent) DrawLabel(form, l, t, box);
    });
}

void Compositor::Compose(const TForm1& form, const Target& t, IRect area) {
    area = Intersect(Scaled(area, scale_), t.Bounds());
    if (IsEmpty(area)) return;
    // Black where the play field, a full picture, does not cover the area: painting
    // under it first would double the cost of a whole frame.
    const TImage& field = form.Image1;
    IRect hole{0, 0, 0, 0};
    if (field.Visible && field.Pixels != nullptr && field.PixelsWidth >= field.Width &&
        field.PixelsHeight >= field.Height)
        hole = Intersect(area, Scaled(form.ScreenRect(field), scale_));
    if (IsEmpty(hole)) {
        Fill(t, area, area, ClBlack);
    } else {
        const int areaBottom = area.y + area.h, holeBottom = hole.y + hole.h;
        Fill(t, area, IRect{area.x, area.y, area.w, hole.y - area.y}, ClBlack);
        Fill(t, area, IRect{area.x, holeBottom, area.w, areaBottom - holeBottom}, ClBlack);
        Fill(t, area, IRect{area.x, hole.y, hole.x - area.x, hole.h}, ClBlack);
        Fill(t, area, IRect{hole.x + hole.w, hole.y, area.x + area.w - hole.x - hole.w, hole.h},
             ClBlack);
    }
    DrawImage(form, form.Image1, t, area);
    DrawImage(form, form.image2, t, area);
    DrawImage(form, form.Image3, t, area);
    ForEachLabel(form, [&](const TLabel& l) {
        if (l.Parent == LabelParent::Form) DrawLabel(form, l, t, area);
    });
    DrawGauge(form, form.Gauge1, t, area);
    DrawPanel(form, form.Panel1, LabelParent::Panel1, t, area);
    DrawPanel(form, form.Panel2, LabelParent::Panel2, t, area);
}

}  // namespace delvaro::sdl
