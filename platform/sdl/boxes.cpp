// The modal boxes' look: grey dialog, raised frame, title bar, text, icon and buttons.
#include "platform/sdl/boxes.h"

namespace delvaro::sdl {

namespace {

constexpr Colour Face = 0xD4D0C8;
constexpr Colour Light = 0xFFFFFF;
constexpr Colour Shadow = 0x808080;
constexpr Colour DarkShadow = 0x404040;
constexpr Colour Ink = 0x000000;
constexpr Colour TitleLeft = 0x0A246A;
constexpr Colour TitleRight = 0xA6CAF0;
constexpr Colour IconFill = 0x1E5AC8;
constexpr Colour IconRim = 0x0A246A;

constexpr int TextHeight = 12;      // character height of the box's text and buttons
constexpr int Frame = 3;            // raised border and the gap inside it
constexpr int TitleHeight = 18;
constexpr int Margin = 14;
constexpr int IconSize = 32;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 8;
constexpr int MinWidth = 220;

void HLine(const Target& t, int x, int y, int w, Colour c) { Fill(t, t.Bounds(), IRect{x, y, w, 1}, c); }
void VLine(const Target& t, int x, int y, int h, Colour c) { Fill(t, t.Bounds(), IRect{x, y, 1, h}, c); }

// A two-pixel raised edge: light above and left, shadow below and right.
void Raised(const Target& t, IRect r, Colour outerLight, Colour innerLight) {
    HLine(t, r.x, r.y, r.w - 1, outerLight);
    VLine(t, r.x, r.y, r.h - 1, outerLight);
    HLine(t, r.x, r.y + r.h - 1, r.w, DarkShadow);
    VLine(t, r.x + r.w - 1, r.y, r.h, DarkShadow);
    HLine(t, r.x + 1, r.y + 1, r.w - 3, innerLight);
    VLine(t, r.x + 1, r.y + 1, r.h - 3, innerLight);
    HLine(t, r.x + 1, r.y + r.h - 2, r.w - 2, Shadow);
    VLine(t, r.x + r.w - 2, r.y + 1, r.h - 2, Shadow);
}

Colour Lerp(Colour a, Colour b, int i, int n) {
    if (n <= 1) return a;
    return Mix(a, b, static_cast<unsigned>(i * 255 / (n - 1)));
}

}  // namespace

BoxView::BoxView(FontSet& fonts, BoxKind kind, std::string_view text, int windowWidth,
                 int windowHeight)
    : kind_(kind) {
    fonts.Render("Delvaro", TextHeight, true, false, &caption_);
    lineSkip_ = fonts.LineSkip(TextHeight, false);
    int textWidth = 0;
    while (true) {
        size_t br = text.find("\r\n");
        lines_.emplace_back();
        fonts.Render(text.substr(0, br), TextHeight, false, false, &lines_.back());
        if (lines_.back().width > textWidth) textWidth = lines_.back().width;
        if (br == std::string_view::npos) break;
        text.remove_prefix(br + 2);
    }
    const int textHeight = static_cast<int>(lines_.size()) * lineSkip_;

    const bool question = kind == BoxKind::Question;
    // The buttons of a Russian desktop's standard boxes.
    const char* names[2] = {question ? "Да" : "ОК", "Нет"};
    buttons_.resize(question ? 2 : 1);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i].text = names[i];
        fonts.Render(names[i], TextHeight, false, false, &buttons_[i].label);
    }
    if (question) fonts.Render("?", 24, true, false, &questionMark_);

    const int iconPart = question ? IconSize + Margin : 0;
    const int n = ButtonCount();
    const int buttonsWidth = n * ButtonWidth + (n - 1) * ButtonGap;
    int w = 2 * Frame + 2 * Margin + iconPart + textWidth;
    if (w < 2 * Frame + 2 * Margin + buttonsWidth) w = 2 * Frame + 2 * Margin + buttonsWidth;
    if (w < caption_.width + 60) w = caption_.width + 60;
    if (w < MinWidth) w = MinWidth;
    const int contentHeight = question && textHeight < IconSize ? IconSize : textHeight;
    const int clientTop = Frame + TitleHeight + 1;
    const int buttonsTop = clientTop + Margin + contentHeight + 16;
    const int h = buttonsTop + ButtonHeight + 12 + Frame;

    bounds_ = IRect{(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
    const int ox = bounds_.x, oy = bounds_.y;
    titleBar_ = IRect{ox + Frame, oy + Frame, w - 2 * Frame, TitleHeight};
    iconLeft_ = ox + Frame + Margin;
    iconTop_ = oy + clientTop + Margin + (contentHeight - IconSize) / 2;
    textLeft_ = ox + Frame + Margin + iconPart;
    textTop_ = oy + clientTop + Margin + (contentHeight - textHeight) / 2;
    int bx = ox + (w - buttonsWidth) / 2;
    for (Button& b : buttons_) {
        b.box = IRect{bx, oy + buttonsTop, ButtonWidth, ButtonHeight};
        bx += ButtonWidth + ButtonGap;
    }
}

void BoxView::SetFocus(int button) {
    if (button >= 0 && button < ButtonCount()) focus_ = button;
}

int BoxView::ButtonAt(int x, int y) const {
    for (int i = 0; i < ButtonCount(); ++i) {
        const IRect& r = buttons_[i].box;
        if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return i;
    }
    return -1;
}

void BoxView::DrawButton(const Target& t, const Button& b, bool focused) const {
    IRect r = b.box;
    Fill(t, t.Bounds(), r, Face);
    if (focused) {
        // The focused button is the default one: a black ring around its edge.
        HLine(t, r.x, r.y, r.w, Ink);
        HLine(t, r.x, r.y + r.h - 1, r.w, Ink);
        VLine(t, r.x, r.y, r.h, Ink);
        VLine(t, r.x + r.w - 1, r.y, r.h, Ink);
        r = IRect{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    }
    Raised(t, r, Light, Face);
    Blend(t, t.Bounds(), b.label, b.box.x + (b.box.w - b.label.width) / 2,
          b.box.y + (b.box.h - b.label.height) / 2, Ink);
    if (focused) {
        // A dotted focus rectangle inside the edge.
        IRect f{b.box.x + 4, b.box.y + 4, b.box.w - 8, b.box.h - 8};
        for (int x = 0; x < f.w; x += 2) {
            Fill(t, t.Bounds(), IRect{f.x + x, f.y, 1, 1}, Ink);
            Fill(t, t.Bounds(), IRect{f.x + x, f.y + f.h - 1, 1, 1}, Ink);
        }
        for (int y = 0; y < f.h; y += 2) {
            Fill(t, t.Bounds(), IRect{f.x, f.y + y, 1, 1}, Ink);
            Fill(t, t.Bounds(), IRect{f.x + f.w - 1, f.y + y, 1, 1}, Ink);
        }
    }
}

void BoxView::DrawQuestionIcon(const Target& t, int left, int top) const {
    // A filled disc with a darker rim, smoothed by sampling each pixel 4 by 4.
    const float c = IconSize / 2.0f, outer = c - 0.5f, inner = outer - 1.5f;
    IRect clip = t.Bounds();
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            int inDisc = 0, inFill = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float dx = x + (sx + 0.5f) / 4 - c, dy = y + (sy + 0.5f) / 4 - c;
                    float d2 = dx * dx + dy * dy;
                    if (d2 <= outer * outer) ++inDisc;
                    if (d2 <= inner * inner) ++inFill;
                }
            if (inDisc == 0) continue;
            int px = left + x, py = top + y;
            IRect p = Intersect(clip, IRect{px, py, 1, 1});
            if (IsEmpty(p)) continue;
            uint32_t& dst = t.Row(py)[px];
            Colour rim = Mix(dst & 0xFFFFFF, IconRim, static_cast<unsigned>(inDisc * 255 / 16));
            dst = Mix(rim, IconFill, static_cast<unsigned>(inFill * 255 / 16));
        }
    }
    Blend(t, clip, questionMark_, left + (IconSize - questionMark_.width) / 2,
          top + (IconSize - questionMark_.height) / 2, Light);
}

void BoxView::Draw(const Target& t) const {
    const IRect b = bounds_;
    Fill(t, t.Bounds(), b, Face);
    Raised(t, b, Face, Light);
    for (int x = 0; x < titleBar_.w; ++x)
        Fill(t, t.Bounds(), IRect{titleBar_.x + x, titleBar_.y, 1, titleBar_.h},
             Lerp(TitleLeft, TitleRight, x, titleBar_.w));
    Blend(t, titleBar_, caption_, titleBar_.x + 5,
          titleBar_.y + (titleBar_.h - caption_.height) / 2, Light);

    if (kind_ == BoxKind::Question) DrawQuestionIcon(t, iconLeft_, iconTop_);
    int y = textTop_;
    for (const Mask& line : lines_) {
        Blend(t, b, line, textLeft_, y, Ink);
        y += lineSkip_;
    }
    for (int i = 0; i < ButtonCount(); ++i) DrawButton(t, buttons_[i], i == focus_);
}

}  // namespace delvaro::sdl
