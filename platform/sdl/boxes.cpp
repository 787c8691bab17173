// The modal boxes' look: grey dialog, raised frame, title bar, text, icon and buttons.
#include "platform/sdl/boxes.h"

namespace delvaro::sdl {

namespace {

// Lays out a modal box once, when the BoxView is built, and afterwards only paints it. The
// constructor renders the texts to masks, sizes the box around them and stores rectangles in
// window pixels. Draw and ButtonAt both work from those rectangles, so what is seen and what can
// be clicked agree. MoveDown shifts the finished layout and SetFocus changes which button Draw
// marks; neither measures anything again.
constexpr Colour Face = 0xD4D0C8;
constexpr Colour Light = 0xFFFFFF;
constexpr Colour Shadow = 0x808080;
constexpr Colour DarkShadow = 0x404040;
constexpr Colour Ink = 0x000000;
constexpr Colour TitleLeft = 0x0A246A;
constexpr Colour TitleRight = 0xA6CAF0;
constexpr Colour IconFill = 0x1E5AC8;
constexpr Colour IconRim = 0x0A246A;

constexpr int TextHeight = 12;  // character height of the box's text and buttons
constexpr int Frame = 3;        // raised border and the gap inside it
constexpr int TitleHeight = 18;
constexpr int Margin = 14;
constexpr int IconSize = 32;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 8;
constexpr int MinWidth = 220;

// Lines `s` pixels thick, the width of a pixel at the box's scale.
void HLine(const Target& t, int x, int y, int w, int s, Colour c) {
    Fill(t, t.Bounds(), IRect{x, y, w, s}, c);
}
void VLine(const Target& t, int x, int y, int h, int s, Colour c) {
    Fill(t, t.Bounds(), IRect{x, y, s, h}, c);
}

// A two-pixel raised edge: light above and left, shadow below and right.
void Raised(const Target& t, IRect r, Colour outerLight, Colour innerLight, int s) {
    // The light lines stop one thickness short, leaving the top right and bottom left corners to
    // the dark ones. With w = 75 and s = 1 the outer light covers columns 0 to 73 and the dark
    // edge is column 74; inside, light covers 1 to 72 and shadow is column 73.
    HLine(t, r.x, r.y, r.w - s, s, outerLight);
    VLine(t, r.x, r.y, r.h - s, s, outerLight);
    HLine(t, r.x, r.y + r.h - s, r.w, s, DarkShadow);
    VLine(t, r.x + r.w - s, r.y, r.h, s, DarkShadow);
    HLine(t, r.x + s, r.y + s, r.w - 3 * s, s, innerLight);
    VLine(t, r.x + s, r.y + s, r.h - 3 * s, s, innerLight);
    HLine(t, r.x + s, r.y + r.h - 2 * s, r.w - 2 * s, s, Shadow);
    VLine(t, r.x + r.w - 2 * s, r.y + s, r.h - 2 * s, s, Shadow);
}

// Colour of step i out of n, with weight 0 at i = 0 and 255 at i = n - 1; for i = 50 and n = 101
// the weight is 127. The early return avoids dividing by zero when n is 1.
Colour Lerp(Colour a, Colour b, int i, int n) {
    if (n <= 1) return a;
    return Mix(a, b, static_cast<unsigned>(i * 255 / (n - 1)));
}

}  // namespace

BoxView::BoxView(FontSet& fonts, BoxKind kind, std::string_view text, int windowWidth,
                 int windowHeight, int scale)
    : kind_(kind), scale_(scale < 1 ? 1 : scale) {
    // Every size is the unscaled one times the scale; the texts are drawn at the scaled
    // size by the font.
    const int s = scale_;
    const int textSize = TextHeight * s, frame = Frame * s, margin = Margin * s;
    const int iconSize = IconSize * s, buttonWidth = ButtonWidth * s;
    const int buttonGap = ButtonGap * s;
    fonts.Render("Delvaro", textSize, true, false, &caption_);
    lineSkip_ = fonts.LineSkip(textSize, false);
    int textWidth = 0;
    // The body runs at least once, so even an empty text gives one line, and a text ending in
    // "\r\n" gives an empty last line.
    while (true) {
        size_t br = text.find("\r\n");
        lines_.emplace_back();
        fonts.Render(text.substr(0, br), textSize, false, false, &lines_.back());
        if (lines_.back().width > textWidth) textWidth = lines_.back().width;
        if (br == std::string_view::npos) break;
        text.remove_prefix(br + 2);
    }
    const int textHeight = static_cast<int>(lines_.size()) * lineSkip_;

    const bool question = kind != BoxKind::Message;
    // The buttons of a Russian desktop's standard boxes.
    const char* names[3] = {question ? "Да" : "ОК", "Нет", "Отмена"};
    // The buttons take the first one, two or three names, and their index is the number ButtonAt
    // returns and SetFocus takes.
    buttons_.resize(kind == BoxKind::QuestionWithCancel ? 3 : question ? 2 : 1);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i].text = names[i];
        fonts.Render(names[i], textSize, false, false, &buttons_[i].label);
    }
    if (question) fonts.Render("?", 24 * s, true, false, &questionMark_);

    const int iconPart = question ? iconSize + margin : 0;
    const int n = ButtonCount();
    const int buttonsWidth = n * buttonWidth + (n - 1) * buttonGap;
    int w = 2 * frame + 2 * margin + iconPart + textWidth;
    // The width is the largest of four needs: text, button row, caption and minimum. At scale 1
    // three buttons take 3 * 75 + 2 * 8 = 241, so the box is at least 6 + 28 + 241 = 275 wide,
    // above the minimum of 220.
    if (w < 2 * frame + 2 * margin + buttonsWidth) w = 2 * frame + 2 * margin + buttonsWidth;
    if (w < caption_.width + 60 * s) w = caption_.width + 60 * s;
    if (w < MinWidth * s) w = MinWidth * s;
    // A question is at least as tall as its icon. At scale 1 with one line of text lower than 32,
    // clientTop is 22, buttonsTop 22 + 14 + 32 + 16 = 84 and the height 84 + 35 + 3 = 122.
    const int contentHeight = question && textHeight < iconSize ? iconSize : textHeight;
    const int clientTop = frame + (TitleHeight + 1) * s;
    const int buttonsTop = clientTop + margin + contentHeight + 16 * s;
    const int h = buttonsTop + (ButtonHeight + 12) * s + frame;

    // A box larger than the window gets a negative corner: 300 wide in a window of 200 starts at x
    // = -50.
    bounds_ = IRect{(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
    const int ox = bounds_.x, oy = bounds_.y;
    titleBar_ = IRect{ox + frame, oy + frame, w - 2 * frame, TitleHeight * s};
    iconLeft_ = ox + frame + margin;
    iconTop_ = oy + clientTop + margin + (contentHeight - iconSize) / 2;
    textLeft_ = ox + frame + margin + iconPart;
    // Icon and text are each centred in the content height, so a short text sits level with the
    // middle of the icon.
    textTop_ = oy + clientTop + margin + (contentHeight - textHeight) / 2;
    int bx = ox + (w - buttonsWidth) / 2;
    for (Button& b : buttons_) {
        b.box = IRect{bx, oy + buttonsTop, buttonWidth, ButtonHeight * s};
        bx += buttonWidth + buttonGap;
    }
}

// Every stored vertical position has to move here; one added to the layout and left out would stay
// behind when the box moves.
void BoxView::MoveDown(int dy) {
    bounds_.y += dy;
    titleBar_.y += dy;
    iconTop_ += dy;
    textTop_ += dy;
    for (Button& b : buttons_) b.box.y += dy;
}

void BoxView::SetFocus(int button) {
    // An index out of range keeps the old focus, so the -1 that ButtonAt returns for a miss
    // changes nothing.
    if (button >= 0 && button < ButtonCount()) focus_ = button;
}

int BoxView::ButtonAt(int x, int y) const {
    for (int i = 0; i < ButtonCount(); ++i) {
        const IRect& r = buttons_[i].box;
        // The right and bottom edges are exclusive: a button at x = 10, 75 wide, covers 10 to 84.
        if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return i;
    }
    return -1;
}

void BoxView::DrawButton(const Target& t, const Button& b, bool focused) const {
    const int s = scale_;
    // Only this copy shrinks to make room for the focus ring. The label and the dots are placed
    // from b.box, so the label does not shift when focus changes.
    IRect r = b.box;
    Fill(t, t.Bounds(), r, Face);
    if (focused) {
        // The focused button is the default one: a black ring around its edge.
        HLine(t, r.x, r.y, r.w, s, Ink);
        HLine(t, r.x, r.y + r.h - s, r.w, s, Ink);
        VLine(t, r.x, r.y, r.h, s, Ink);
        VLine(t, r.x + r.w - s, r.y, r.h, s, Ink);
        r = IRect{r.x + s, r.y + s, r.w - 2 * s, r.h - 2 * s};
    }
    Raised(t, r, Light, Face, s);
    Blend(t, t.Bounds(), b.label, b.box.x + (b.box.w - b.label.width) / 2,
          b.box.y + (b.box.h - b.label.height) / 2, Ink);
    if (focused) {
        // A dotted focus rectangle inside the edge.
        IRect f{b.box.x + 4 * s, b.box.y + 4 * s, b.box.w - 8 * s, b.box.h - 8 * s};
        // Dots of side s stand 2 * s apart: at scale 1 a button 75 wide has f.w = 67, with dots at
        // 0, 2, ... 66.
        for (int x = 0; x < f.w; x += 2 * s) {
            Fill(t, t.Bounds(), IRect{f.x + x, f.y, s, s}, Ink);
            Fill(t, t.Bounds(), IRect{f.x + x, f.y + f.h - s, s, s}, Ink);
        }
        for (int y = 0; y < f.h; y += 2 * s) {
            Fill(t, t.Bounds(), IRect{f.x, f.y + y, s, s}, Ink);
            Fill(t, t.Bounds(), IRect{f.x + f.w - s, f.y + y, s, s}, Ink);
        }
    }
}

void BoxView::DrawQuestionIcon(const Target& t, int left, int top) const {
    // A filled disc with a darker rim, smoothed by sampling each pixel 4 by 4.
    const int size = IconSize * scale_;
    // At scale 1 the centre is 16, the outer radius 15.5 and the inner 14, which leaves a rim 1.5
    // pixels wide.
    const float c = size / 2.0f, outer = c - 0.5f * scale_, inner = outer - 1.5f * scale_;
    IRect clip = t.Bounds();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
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
            // The pixel is written straight through Row, without Fill's clip, so a position
            // outside the target must be skipped before its address is formed.
            IRect p = Intersect(clip, IRect{px, py, 1, 1});
            if (IsEmpty(p)) continue;
            uint32_t& dst = t.Row(py)[px];
            // Two blends in this order: background towards rim by the share of samples in the
            // disc, then towards the fill by the share in the inner disc. With 8 of 16 samples in
            // the disc and none in the inner one, the rim's weight is 127 and the second blend has
            // weight 0.
            Colour rim = Mix(dst & 0xFFFFFF, IconRim, static_cast<unsigned>(inDisc * 255 / 16));
            dst = Mix(rim, IconFill, static_cast<unsigned>(inFill * 255 / 16));
        }
    }
    Blend(t, clip, questionMark_, left + (size - questionMark_.width) / 2,
          top + (size - questionMark_.height) / 2, Light);
}

void BoxView::Draw(const Target& t) const {
    const IRect b = bounds_;
    Fill(t, t.Bounds(), b, Face);
    // The two light colours are swapped compared with a button: the box's outermost top and left
    // lines have the face colour and the white lies inside them.
    Raised(t, b, Face, Light, scale_);
    for (int x = 0; x < titleBar_.w; ++x)
        Fill(t, t.Bounds(), IRect{titleBar_.x + x, titleBar_.y, 1, titleBar_.h},
             Lerp(TitleLeft, TitleRight, x, titleBar_.w));
    // Clipped to the title bar, so the caption cannot spill onto the frame.
    Blend(t, titleBar_, caption_, titleBar_.x + 5 * scale_,
          titleBar_.y + (titleBar_.h - caption_.height) / 2, Light);

    if (kind_ != BoxKind::Message) DrawQuestionIcon(t, iconLeft_, iconTop_);
    int y = textTop_;
    for (const Mask& line : lines_) {
        Blend(t, b, line, textLeft_, y, Ink);
        y += lineSkip_;
    }
    for (int i = 0; i < ButtonCount(); ++i) DrawButton(t, buttons_[i], i == focus_);
}

}  // namespace delvaro::sdl
