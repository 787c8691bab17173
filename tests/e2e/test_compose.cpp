// The SDL layer's picture without a display: frames composed in memory with the real font.
//
// Also the layout that font gives the window, and the boxes' drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/boxes.h"
#include "platform/sdl/compose.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/scale.h"
#include "ui/form.h"

namespace delvaro::sdl {
namespace {

// Frames start out filled with this, so a pixel still magenta afterwards was not painted. The
// tests count it both ways: zero proves that an area was covered completely, and the frame's size
// less a rectangle's proves that painting stayed inside that rectangle.
constexpr Colour Magenta = 0xFF00FF;

// A platform that measures text with the real font and does nothing else.
class FontPlatform : public Platform {
public:
    // A logical screen of w by h, shown at `scale`.
    FontPlatform(FontSet& fonts, int w, int h, int scale = 1)
        : fonts_(fonts), w_(w), h_(h), scale_(scale) {}
    int ScreenWidth() override { return w_; }
    int ScreenHeight() override { return h_; }
    // The form's layout rests on this measurement, so it is made at the screen's scale. At scale 2
    // a label is as wide as its text at twice the height, halved and rounded up, which
    // TheLayoutIsThatOfTheLogicalScreen checks.
    int TextWidth(std::string_view line, int charHeight) override {
        return fonts_.LogicalWidth(line, charHeight, scale_);
    }
    void ClockChanged(bool) override {}
    void ShowMessage(std::string_view) override {}
    bool AskYesNo(std::string_view) override { return false; }
    void RepaintNow() override {}
    void SetPointerVisible(bool) override {}
    void RequestQuit() override {}
    // Files are reported missing and reads fail, so a form built on this platform gets no file
    // contents through it and the frames depend on the form and the font alone.
    bool FileExists(const char*) override { return false; }
    bool ReadFile(const char*, uint8_t*, size_t, size_t*, uint64_t*) override { return false; }

private:
    // Held by reference, so the font set must outlive the platform. In ComposeTest the order of
    // the members sees to that.
    FontSet& fonts_;
    int w_, h_, scale_;
};

// An in-memory picture with the Target that composing draws into. The target points into the
// frame's own vector, so a frame may be returned or moved, which keeps the buffer, but a copy's
// target would still point at the first frame's pixels.
struct Frame {
    Frame(int w, int h, Colour fill = Magenta) : pixels(static_cast<size_t>(w) * h, fill) {
        target = Target{pixels.data(), w, w, h};
    }
    // Coordinates are not checked. An x past the right edge lands in the next row, so rectangles
    // given to Count must lie inside the frame.
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * target.width + x]; }
    // Pixels of exactly `colour` inside r, and their bounding box.
    int Count(Colour colour, IRect r, IRect* box = nullptr) const {
        int n = 0, x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (At(x, y) == colour) {
                    ++n;
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // The far edges are inclusive, so matches at x 3 and x 7 give a width of 5. Without a
        // match the extremes still hold their starting values, which is why the empty box is
        // written out explicitly.
        if (box != nullptr) *box = n ? IRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1} : IRect{0, 0, 0, 0};
        return n;
    }
    // Saved as a PPM in $DELVARO_FRAME_DIR, when it is set, to look at.
    void Save(const char* name) const {
        // With the variable unset, or a file that cannot be opened, Save returns quietly and the
        // test's outcome is unaffected. A directory "out" and the name "title" give
        // "out/title.ppm".
        const char* dir = std::getenv("DELVARO_FRAME_DIR");
        if (dir == nullptr) return;
        std::string path = std::string(dir) + "/" + name + ".ppm";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return;
        std::fprintf(f, "P6\n%d %d\n255\n", target.width, target.height);
        for (uint32_t p : pixels) {
            // PPM wants red, green, blue in that order. 0x123456 is written as the bytes 12 34 56,
            // and the casts drop whatever lies above the low 24 bits.
            unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                    static_cast<unsigned char>(p >> 8),
                                    static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
    std::vector<uint32_t> pixels;
    Target target;
};

class ComposeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure returns before the form is built, and GoogleTest then skips the test's
        // body, so no test reaches a null form.
        ASSERT_TRUE(fonts.Open(&error)) << error;
        Make(1024, 768);
    }
    void Make(int w, int h, int scale = 1) {
        // The form was built on a reference to the current platform, so it goes first, before the
        // assignment below destroys that platform. Calling Make again therefore starts from a
        // fresh form, and changes made to the former one are lost.
        form.reset();
        platform = std::make_unique<FontPlatform>(fonts, w, h, scale);
        form = std::make_unique<TForm1>(*platform);
        form->FormCreate();
    }
    // The frame has the form's logical size, so the compositor passed in should work at scale 1.
    // ComposeScaled serves the others.
    Frame Compose(Compositor& c, Colour fill = Magenta) {
        Frame frame(form->Width, form->Height, fill);
        c.Compose(*form, frame.target, IRect{0, 0, form->Width, form->Height});
        return frame;
    }
    Frame Compose() { return Compose(compositor); }
    // The whole form composed at a scale into a frame of real pixels.
    Frame ComposeScaled(Compositor& c) {
        // The frame is counted in real pixels while the area handed to Compose stays logical: at
        // scale 2 an area of 1920 by 1080 fills a frame of 3840 by 2160.
        Frame frame(form->Width * c.Scale(), form->Height * c.Scale());
        c.Compose(*form, frame.target, IRect{0, 0, form->Width, form->Height});
        return frame;
    }

    // Members are destroyed in reverse order: form, platform, compositor, then fonts. Each goes
    // before what it was built on, so keep this order when adding one.
    FontSet fonts;
    // One compositor serves all the plain Compose() calls of a test, so anything it keeps from one
    // frame to the next is exercised too.
    Compositor compositor{fonts};
    std::unique_ptr<FontPlatform> platform;
    std::unique_ptr<TForm1> form;
};

TEST_F(ComposeTest, TheFontGivesThirteenPixelLinesAndTheTitleScreenLayout) {
    EXPECT_EQ(fonts.LineSkip(11), 13);
    EXPECT_EQ(form->Label8.Top, 84);
    EXPECT_EQ(form->Panel2.Height, 120);
    // The title picture is 400 by 300. Across, (1024 - 400) / 2 = 312. Down, the 41 rows of the
    // head-up display, the 120 of the help panel and the picture's 300 are taken from 768, and
    // half of the remaining 307 is 153 in whole numbers.
    EXPECT_EQ(form->image2.Left, 312);
    EXPECT_EQ(form->image2.Top, 153);
    EXPECT_EQ(form->Label9.Height, 24);
    EXPECT_GT(form->Label9.Width, 90);
    EXPECT_LT(form->Label9.Width, 140);
    // The help text fits the screen.
    EXPECT_GE(form->Label8.Left, 0);
    EXPECT_LE(form->Label8.Left + form->Label8.Width, 1024);
}

TEST_F(ComposeTest, TheTitleScreenShowsThePictureUnchangedOnBlack) {
    Frame f = Compose();
    f.Save("title");
    ASSERT_NE(form->image2.Pixels, nullptr);
    int wrong = 0;
    // Rows 41 to 647 lie between the head-up display and the help panel, which starts at 768 - 120
    // = 648. Screen pixel (312, 153) must be the picture's first, and whatever surrounds the
    // picture in this band must be black.
    for (int y = 41; y < 648; ++y)
        for (int x = 0; x < 1024; ++x) {
            bool inTitle = x >= 312 && x < 712 && y >= 153 && y < 453;
            uint32_t want = inTitle ? form->TitlePicture[(y - 153) * TitleWidth + (x - 312)] : 0;
            if (f.At(x, y) != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(f.Count(ClWhite, IRect{0, 0, 1024, 41}), 200);      // the head-up display
    EXPECT_GT(f.Count(ClWhite, IRect{0, 648, 1024, 120}), 1000);  // the help panel
    EXPECT_EQ(f.Count(Magenta, IRect{0, 0, 1024, 768}), 0);
}

TEST_F(ComposeTest, FixedWidthLabelsCentreTheirTextAndFittedOnesStartAtTheLeft) {
    Frame f = Compose();
    IRect box;
    ASSERT_GT(f.Count(ClLime, form->ScreenRect(form->Label4), &box), 0);
    // The box is 33 wide from x 64, so its ink should centre on 80.5. The tolerance is there
    // because the ink of a text seldom fills its measured width evenly.
    EXPECT_NEAR(box.x + box.w / 2.0, 64 + 33 / 2.0, 1.5);
    // This box starts 39 pixels from the right edge, at 985, and ends at 1018, 6 pixels short of
    // it. The ink's centre is expected near 1001.5.
    ASSERT_GT(f.Count(ClOlive, IRect{985, 20, 33, 13}, &box), 0);
    EXPECT_NEAR(box.x + box.w / 2.0, 1024 - 39 + 33 / 2.0, 1.5);
    EXPECT_LE(box.x + box.w, 1024 - 6);
    ASSERT_GT(f.Count(ClWhite, form->ScreenRect(form->Label3), &box), 0);
    EXPECT_LE(box.x - form->Label3.Left, 1);
    // "Управление" in its 209-wide box at the help panel's top.
    ASSERT_GT(f.Count(ClWhite, IRect{0, 648, 1024, 20}, &box), 0);
    EXPECT_NEAR(box.x + box.w / 2.0, 512, 2);
}

TEST_F(ComposeTest, UnderlinedLabelsCarryALineUnderTheText) {
    Frame f = Compose();
    IRect r = form->ScreenRect(form->Label6);
    int longest = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        IRect box;
        // The box of a one-row area is as wide as the stretch from the row's first white pixel to
        // its last. A row without white gives 0 and cannot raise the maximum.
        f.Count(ClWhite, IRect{r.x, y, r.w, 1}, &box);
        longest = std::max(longest, box.w);
    }
    // "Осталось" underlined: one row runs nearly the whole text.
    EXPECT_GE(longest, fonts.Width("Осталось", 11) - 2);
}

TEST_F(ComposeTest, ThePanelsLieAboveThePlayFieldAndTakeTheirLabelsWhenHidden) {
    // One flat colour makes the field recognisable wherever it shows. Moved to -100, -100 it
    // reaches under both panels, so its absence there shows that the panels cover it, and not that
    // it ends short of them.
    for (uint32_t& p : form->PlayField) p = 0x123456;
    form->Image1.Pixels = form->PlayField;
    form->Image1.Left = -100;
    form->Image1.Top = -100;
    form->SetImageVisible(form->image2, false);
    Frame f = Compose();
    EXPECT_EQ(f.At(500, 45), 0x123456u);
    EXPECT_EQ(f.At(500, 1), 0u);
    EXPECT_EQ(f.At(5, 700), 0u);
    EXPECT_EQ(f.Count(0x123456, IRect{0, 0, 1024, 41}), 0);

    form->SetPanelVisible(form->Panel2, false);
    Frame g = Compose();
    // All 727 rows below the head-up display must be field. A label of the hidden panel that was
    // still drawn would take pixels from this count, so the exact number also proves that the
    // labels went with their panel.
    EXPECT_EQ(g.Count(0x123456, IRect{0, 41, 1024, 727}), 1024 * 727);
    EXPECT_EQ(g.Count(0x123456, IRect{0, 0, 1024, 41}), 0);
}

TEST_F(ComposeTest, TheGaugeFillsInProportionToItsProgress) {
    form->SetImageVisible(form->image2, false);
    TGauge& g = form->Gauge1;
    g.Left = 100;
    g.Top = 100;
    g.MinValue = 0;
    g.MaxValue = 60;
    g.Visible = true;
    // `blue` is the filled part of a gauge 108 pixels wide: 15 of 0..60 gives 108 * 15 / 60 = 27,
    // and 15 of 10..20 gives 54. Progress outside the range is held to its ends, so 99 fills the
    // gauge and 5 under a minimum of 10 leaves it empty. The range 7..7 has no length and must
    // show as empty.
    struct Case {
        int min, max, progress, blue;
    } cases[] = {{0, 60, 15, 27},  {0, 60, 0, 0},  {0, 60, 60, 108}, {0, 60, 99, 108},
                 {10, 20, 15, 54}, {10, 20, 5, 0}, {7, 7, 7, 0}};
    for (const Case& c : cases) {
        g.MinValue = c.min;
        g.MaxValue = c.max;
        g.Progress = c.progress;
        Frame f = Compose();
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.progress);
        EXPECT_EQ(f.Count(ClBlue, IRect{100, 100, c.blue, 9}), c.blue * 9);
        EXPECT_EQ(f.Count(ClAqua, IRect{100 + c.blue, 100, 108 - c.blue, 9}), (108 - c.blue) * 9);
        // Counted over the whole screen, this shows that no blue lies outside the filled part.
        EXPECT_EQ(f.Count(ClBlue, IRect{0, 0, 1024, 768}), c.blue * 9);
    }
    g.Visible = false;
    Frame f = Compose();
    EXPECT_EQ(f.Count(ClAqua, IRect{100, 100, 108, 9}) + f.Count(ClBlue, IRect{100, 100, 108, 9}),
              0);
}

TEST_F(ComposeTest, TheLoadingCaptionIsWhiteOnBlueOverItsWholeBox) {
    form->SetImageVisible(form->image2, false);
    form->MoveLabel(form->Label9, (1024 - form->Label9.Width) / 2, (768 - form->Label9.Height) / 2);
    form->SetLabelVisible(form->Label9, true);
    form->Gauge1.Left = form->Label9.Left;
    form->Gauge1.Top = form->Label9.Top + form->Label9.Height + 10;
    form->Gauge1.MaxValue = 60;
    form->Gauge1.Progress = 20;
    form->SetGaugeVisible(true);
    Frame f = Compose();
    f.Save("loading");
    IRect r = form->ScreenRect(form->Label9);
    // The caption's own background has to cover the box completely; a black pixel here would be
    // the form showing through.
    EXPECT_EQ(f.Count(ClBlack, r), 0);
    EXPECT_GT(f.Count(ClWhite, r), 100);
    EXPECT_GT(f.Count(ClBlue, r), r.w * r.h / 2);
    // Nothing of it outside its box.
    EXPECT_EQ(f.Count(ClBlue, IRect{0, r.y - 20, 1024, 20}), 0);
    // Only white is looked for below the caption. The gauge starts 10 pixels under it and is a
    // third full, so blue is expected there.
    EXPECT_EQ(f.Count(ClWhite, IRect{0, r.y + r.h, 1024, 30}), 0);
}

TEST_F(ComposeTest, ANewTextOrStyleIsRenderedAfresh) {
    // This first frame matters: it has the shared compositor render the old text and the
    // underline, so that the next one would show them if it reused them wrongly.
    Frame before = Compose();
    form->SetLabelText(form->Label7, "Уровень 12");
    form->Label7.Left = (1024 - form->Label7.Width) / 2;
    form->Label6.Underline = false;
    Frame cached = Compose();
    Compositor fresh(fonts);
    Frame reference = Compose(fresh);
    // A compositor that never saw the old label must produce the same picture. The comparison with
    // `before` then makes sure that the changes were visible at all, as otherwise the match would
    // prove nothing.
    EXPECT_TRUE(cached.pixels == reference.pixels);
    EXPECT_FALSE(cached.pixels == before.pixels);
}

TEST_F(ComposeTest, OnlyTheGivenAreaIsPainted) {
    Frame f(1024, 768);
    IRect area{5, 3, 40, 12};  // across "Жизни:"
    compositor.Compose(*form, f.target, area);
    // Of the 786432 pixels, 40 * 12 = 480 may change. The next check shows that all of those did.
    EXPECT_EQ(f.Count(Magenta, IRect{0, 0, 1024, 768}), 1024 * 768 - area.w * area.h);
    EXPECT_EQ(f.Count(Magenta, area), 0);
    EXPECT_GT(f.Count(ClWhite, area), 10);
    // The same pixels as a whole frame has there.
    Frame whole = Compose();
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) ASSERT_EQ(f.At(x, y), whole.At(x, y));
}

TEST_F(ComposeTest, LayoutHoldsOnAWideScreen) {
    Make(1920, 1080);
    Frame f = Compose();
    f.Save("wide");
    EXPECT_EQ(form->image2.Left, 760);
    // The same sum as on the small screen: 1080 - 41 - 120 - 300 leaves 619, and half of it is
    // 309.
    EXPECT_EQ(form->image2.Top, (1080 - 41 - 120 - 300) / 2);
    IRect box;
    ASSERT_GT(f.Count(ClOlive, IRect{1920 - 39, 20, 33, 13}, &box), 0);
    EXPECT_LE(box.x + box.w, 1920 - 6);
    EXPECT_GT(f.Count(ClWhite, IRect{0, 1080 - 120, 1920, 120}), 1000);
}

TEST_F(ComposeTest, ABoxHoldsItsLongestLineAndPaintsOnlyItself) {
    // The second line is the longer one on purpose, so a box sized by its first line alone would
    // fail the width check below.
    const char* text =
        "Обнаружены внешние уровни!!!\r\nНачать игру с ними? Строка подлиннее первой, для ширины";
    BoxView box(fonts, BoxKind::Question, text, 1024, 768);
    Frame f(1024, 768);
    box.Draw(f.target);
    f.Save("box");
    IRect b = box.Bounds();
    EXPECT_EQ(b.x, (1024 - b.w) / 2);
    EXPECT_EQ(b.y, (768 - b.h) / 2);
    EXPECT_EQ(f.Count(Magenta, b), 0);
    EXPECT_EQ(f.Count(Magenta, IRect{0, 0, 1024, 768}), 1024 * 768 - b.w * b.h);
    // The black ink of the text and buttons keeps clear of the frame on the right.
    IRect ink;
    // The search leaves out 4 pixels at the left, right and bottom and 22 at the top, so that
    // black belonging to the box's edges is not taken for ink.
    ASSERT_GT(f.Count(ClBlack, IRect{b.x + 4, b.y + 22, b.w - 8, b.h - 26}, &ink), 0);
    EXPECT_LE(ink.x + ink.w, b.x + b.w - 10);
    EXPECT_GE(b.w,
              fonts.Width("Начать игру с ними? Строка подлиннее первой, для ширины", 12, false));
    EXPECT_EQ(box.Focus(), 0);
    EXPECT_EQ(box.ButtonCount(), 2);
}

// Solid pixels of a rendered line: each lands as exactly the ink's colour.
int SolidPixels(const Mask& m) {
    return static_cast<int>(std::count(m.alpha.begin(), m.alpha.end(), uint8_t{255}));
}

TEST_F(ComposeTest, TheBoxesButtonsSpeakRussian) {
    struct Case {
        BoxKind kind;
        std::vector<std::string> texts;
    } cases[] = {{BoxKind::Question, {"Да", "Нет"}},
                 {BoxKind::Message, {"ОК"}},
                 {BoxKind::QuestionWithCancel, {"Да", "Нет", "Отмена"}}};
    for (const Case& c : cases) {
        BoxView box(fonts, c.kind, "Начать новую игру?", 1024, 768);
        // Fatal because the loop below indexes the expected texts by the box's own button count.
        ASSERT_EQ(box.ButtonCount(), static_cast<int>(c.texts.size()));
        Frame f(1024, 768);
        box.Draw(f.target);
        f.Save(c.kind == BoxKind::Question             ? "box-question"
               : c.kind == BoxKind::QuestionWithCancel ? "box-question-cancel"
                                                       : "box-message");
        for (int i = 0; i < box.ButtonCount(); ++i) {
            SCOPED_TRACE(c.texts[i]);
            EXPECT_EQ(box.ButtonText(i), c.texts[i]);
            if (i > 0) {
                const IRect before = box.ButtonBounds(i - 1), b = box.ButtonBounds(i);
                // x + w is the first column after a button, so a strict comparison demands at
                // least one free column between neighbours.
                EXPECT_GT(b.x, before.x + before.w) << "the buttons stand side by side";
                EXPECT_LE(b.x + b.w, box.Bounds().x + box.Bounds().w) << "inside the box";
            }
            // Inside the focus ring and the dotted rectangle only the label is black, and
            // it is the label's text: every solid pixel of it and nothing else.
            Mask label;
            fonts.Render(c.texts[i], 12, false, false, &label);
            IRect b = box.ButtonBounds(i);
            EXPECT_EQ(f.Count(ClBlack, IRect{b.x + 5, b.y + 5, b.w - 10, b.h - 10}),
                      SolidPixels(label));
        }
    }
}

TEST(Scale, TheLargestWholeNumberLeavingSixteenHundredByNineHundred) {
    // A request of 0 leaves the choice to the screen. 3840 by 2160 gives 2, as halves are 1920 by
    // 1080 while thirds would be only 1280 wide. 20000 by 9000 would allow 10 but stops at 8. A
    // request of 9 is out of range and falls back to the automatic 2. On 4 by 3 a request of 8
    // comes down to 3, which still leaves one logical row.
    struct Case {
        int w, h, requested, scale;
    } cases[] = {
        {1024, 768, 0, 1},
        {1920, 1080, 0, 1},
        {2560, 1440, 0, 1},
        {3199, 1800, 0, 1},
        {3200, 1799, 0, 1},
        {3200, 1800, 0, 2},
        {3840, 2160, 0, 2},
        {3840, 2400, 0, 2},
        {5120, 2880, 0, 3},
        {7680, 4320, 0, 4},
        {20000, 9000, 0, 8},
        // --scale wins over the screen, within 1 to 8.
        {3840, 2160, 1, 1},
        {3840, 2160, 3, 3},
        {1024, 768, 8, 8},
        {3840, 2160, 9, 2},
        // Never a logical screen without pixels.
        {4, 3, 8, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseScale(c.w, c.h, c.requested), c.scale)
            << c.w << "x" << c.h << " asking " << c.requested;
}

// The largest --scale the game takes: what leaves 1280 by 720, and 1 on smaller screens.
TEST(Scale, TheLargestAPlayerMayAskLeavesTwelveEightyBySevenTwenty) {
    // Both sides have to fit: 3840 by 1440 would allow 3 across but only 2 down, so the answer is
    // 2. One pixel short of 2560 or 1440 drops it to 1. 800 by 600 fits not even once and still
    // gives 1, and the upper end is 8.
    struct Case {
        int w, h, largest;
    } cases[] = {
        {800, 600, 1},   {1024, 768, 1},  {1920, 1080, 1},  {2559, 1440, 1},
        {2560, 1439, 1}, {2560, 1440, 2}, {3840, 2160, 3},  {3840, 1440, 2},
        {5120, 2880, 4}, {7680, 4320, 6}, {20000, 9000, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LargestFittingScale(c.w, c.h), c.largest) << c.w << "x" << c.h;
        // The scale chosen by itself is never refused.
        EXPECT_LE(ChooseScale(c.w, c.h, 0), LargestFittingScale(c.w, c.h)) << c.w << "x" << c.h;
    }
}

TEST(FrameAreas, SmallChangesStaySeparateAndAMovedFieldBecomesOneRectangle) {
    const IRect whole{0, 0, 1920, 1080};
    // `all` is what damage.All must read after FrameAreas. In the clipping case a 30 by 30 cell at
    // -10, -5 keeps 20 by 25 pixels. In the field case both places reach past the window, and what
    // encloses their visible parts runs from x 690 to 1920 and from y 600 to 1080, hence 1230 by
    // 480.
    struct Case {
        const char* what;
        std::vector<IRect> damage;
        std::vector<IRect> areas;
        bool all;
    } cases[] = {
        {"two cells and a counter",
         {{100, 100, 30, 30}, {700, 400, 30, 30}, {1817, 20, 33, 13}},
         {{100, 100, 30, 30}, {700, 400, 30, 30}, {1817, 20, 33, 13}},
         false},
        {"clipped to the window, and one outside it dropped",
         {{-10, -5, 30, 30}, {1900, 1070, 40, 40}, {2000, 0, 10, 10}},
         {{0, 0, 20, 25}, {1900, 1070, 20, 10}},
         false},
        {"the field's old and new place, overlapping",
         {{900, 600, 1800, 1200}, {690, 600, 1800, 1200}},
         {{690, 600, 1230, 480}},
         false},
        {"adding up to the window", {{0, 0, 1920, 600}, {0, 500, 1920, 580}}, {whole}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageList damage;
        damage.Clear();
        for (const IRect& r : c.damage) damage.Add(r);
        IRect areas[DamageList::Capacity];
        const int n = FrameAreas(damage, whole, areas);
        // Fatal since the loop indexes the expected areas up to n. Areas are compared position by
        // position, so their order is part of what is checked.
        ASSERT_EQ(n, static_cast<int>(c.areas.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(areas[i].x, c.areas[i].x);
            EXPECT_EQ(areas[i].y, c.areas[i].y);
            EXPECT_EQ(areas[i].w, c.areas[i].w);
            EXPECT_EQ(areas[i].h, c.areas[i].h);
        }
        EXPECT_EQ(damage.All, c.all);
    }
}

// The three counters carry their tiles, shrunk, at the left of their boxes: a diamond, a
// yellow enemy and an olive one, each pixel the mean of three by three of the atlas tile.
TEST_F(ComposeTest, TheCountersCarryTheTilesOfWhatTheyCount) {
    // These tiles, the digit colours and the counters further down are matched by index, so the
    // three arrays must keep the same order.
    const TilePos tiles[3] = {TileDiamond, TileYellowDown, TileOliveDown};
    const Colour digits[3] = {ClAqua, ClYellow, ClOlive};
    for (int w : {1024, 1920}) {
        Make(w, 768);
        form->WriteCounter(form->Label2, 25);
        form->WriteCounter(form->Label10, 92);
        form->WriteCounter(form->Label11, 7);
        Frame f = Compose();
        if (w == 1024) f.Save("counters");
        const TLabel* counters[3] = {&form->Label2, &form->Label10, &form->Label11};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("counter " + std::to_string(i) + " at width " + std::to_string(w));
            // A tile starts 2 pixels left of its counter's box and, shrunk from 30 by 30, takes 10
            // by 10 pixels.
            const int left = counters[i]->Left - 2, top = 21;
            int wrong = 0;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) {
                    int sum[3] = {0, 0, 0};
                    for (int dy = 0; dy < 3; ++dy)
                        for (int dx = 0; dx < 3; ++dx) {
                            uint32_t p = form->TileAtlas[(tiles[i].y + 3 * y + dy) * AtlasWidth +
                                                         tiles[i].x + 3 * x + dx];
                            for (int c = 0; c < 3; ++c) sum[c] += (p >> (16 - 8 * c)) & 0xFF;
                        }
                    // Adding 4 before dividing by 9 rounds to the nearest whole: a sum of 13 gives
                    // 1 and a sum of 14 gives 2. The three channels are averaged separately and
                    // then packed again as red, green, blue.
                    const uint32_t want = static_cast<uint32_t>((sum[0] + 4) / 9) << 16 |
                                          static_cast<uint32_t>((sum[1] + 4) / 9) << 8 |
                                          static_cast<uint32_t>((sum[2] + 4) / 9);
                    if (f.At(left + x, top + y) != want) ++wrong;
                }
            EXPECT_EQ(wrong, 0);
            // The number stays in its colour in the box's middle, clear of the tile.
            const IRect r = form->ScreenRect(*counters[i]);
            IRect box;
            // The search starts just after the tile's last column and ends at the box's right
            // edge, so a tile pixel that happens to have the digits' colour is not counted.
            ASSERT_GT(f.Count(digits[i], IRect{left + 10, r.y, r.x + r.w - left - 10, r.h}, &box),
                      4);
            EXPECT_GE(box.x, left + 11);
            EXPECT_NEAR(box.x + box.w / 2.0, counters[i]->Left + 33 / 2.0, 1.5);
        }
    }
}

// P, M and V have their lines in the help, between the arrows and the commands, and the
// designed lines stay where they were.
TEST_F(ComposeTest, TheHelpNamesTheExtraKeysBetweenTheDesignedOnes) {
    for (int w : {1024, 1920}) {
        Make(w, 768);
        const TForm1& fm = *form;
        EXPECT_EQ(fm.Label12.Top, 27);
        EXPECT_EQ(fm.Label5.Top, 27);
        EXPECT_EQ(fm.Label8.Top, 84);
        EXPECT_EQ(fm.Panel2.Height, 120);
        EXPECT_EQ(fm.Label12.Left, fm.Label8.Left);
        EXPECT_EQ(fm.Label5.Left + fm.Label5.Width, fm.Label8.Left + fm.Label8.Width);
        const IRect extra = fm.ScreenRect(fm.KeyExtras);
        const IRect arrows = fm.ScreenRect(fm.Label12), commands = fm.ScreenRect(fm.Label5);
        const IRect below = fm.ScreenRect(fm.Label8);
        EXPECT_EQ(extra.h, 3 * 13);
        EXPECT_EQ(extra.y, commands.y);
        EXPECT_GE(extra.x, arrows.x + arrows.w + 8);
        EXPECT_LE(extra.x + extra.w + 8, commands.x);
        // Three lines of 13 pixels starting at 27 end at 66, which leaves room above Label8 at 84.
        EXPECT_LE(extra.y + extra.h, below.y);
        EXPECT_NE(std::string(fm.KeyExtras.Text).find("P---"), std::string::npos);
        EXPECT_NE(std::string(fm.KeyExtras.Text).find("M---"), std::string::npos);
        EXPECT_NE(std::string(fm.KeyExtras.Text).find("V---"), std::string::npos);
        Frame f = Compose();
        if (w == 1024) f.Save("help");
        // White ink on each of its three lines, as in the designed lines beside it.
        for (int line = 0; line < 3; ++line)
            EXPECT_GT(f.Count(ClWhite, IRect{extra.x, extra.y + 13 * line, extra.w, 13}), 20)
                << "line " << line;
        EXPECT_GT(f.Count(ClWhite, arrows), 100);
        EXPECT_GT(f.Count(ClWhite, commands), 100);
    }
}

// "Пауза" in white on blue over the play field, and nothing of it once hidden.
TEST_F(ComposeTest, PauseStandsWhiteOnBlueOverThePlayField) {
    for (uint32_t& p : form->PlayField) p = 0x123456;
    form->Image1.Pixels = form->PlayField;
    form->SetImageVisible(form->image2, false);
    form->SetPanelVisible(form->Panel2, false);
    // The player in the middle of the screen.
    form->World.PlayerX = 512 - form->Image1.Left;
    form->World.PlayerY = 384 - form->Image1.Top;
    // Taken before the notice is shown, this frame establishes that the picture has no blue of its
    // own. The blue counted later can then only come from the notice.
    Frame hidden = Compose();
    EXPECT_EQ(hidden.Count(ClBlue, IRect{0, 0, 1024, 768}), 0);
    form->ShowPauseNotice(true);
    const IRect r = form->ScreenRect(form->PauseNotice);
    Frame shown = Compose();
    shown.Save("pause");
    EXPECT_GT(r.y, 41);
    EXPECT_LT(r.y + r.h, 384 - 30);  // clear of the player at the middle
    EXPECT_NEAR(r.x + r.w / 2.0, 512, 1);
    const int blue = shown.Count(ClBlue, r), white = shown.Count(ClWhite, r);
    EXPECT_GT(white, 80);
    EXPECT_GT(blue, r.w * r.h / 2);
    EXPECT_EQ(shown.Count(ClBlue, IRect{0, 0, 1024, 768}), blue);
    // Exactly the notice's rectangle is missing from the field, so the notice covers its whole box
    // and touches nothing around it.
    EXPECT_EQ(shown.Count(0x123456, IRect{0, 41, 1024, 727}), 1024 * 727 - r.w * r.h);
}

// At scale 2 on a 3840 by 2160 screen the window lays out on 1920 by 1080.
class ScaledComposeTest : public ComposeTest {
protected:
    void SetUp() override {
        ComposeTest::SetUp();
        // Replaces the 1024 by 768 form of the base SetUp. The platform's scale must equal that of
        // `scaled`, because labels are measured with the one and drawn with the other. The
        // inherited `compositor` stays at scale 1, so these tests compose through ComposeScaled.
        Make(3840 / 2, 2160 / 2, 2);
    }
    Compositor scaled{fonts, 2};
};

TEST_F(ScaledComposeTest, TheLayoutIsThatOfTheLogicalScreen) {
    EXPECT_EQ(form->Width, 1920);
    EXPECT_EQ(form->Height, 1080);
    EXPECT_EQ(form->Label8.Top, 84);
    EXPECT_EQ(form->Panel2.Height, 120);
    EXPECT_EQ(form->image2.Left, 760);
    EXPECT_EQ(form->image2.Top, (1080 - 41 - 120 - 300) / 2);
    EXPECT_EQ(form->Label11.Left, 1920 - 39);
    // A label is as wide as its text drawn at twice the size, halved and rounded up.
    EXPECT_EQ(form->Label3.Width, (fonts.Width("Жизни:", 22) + 1) / 2);
    EXPECT_EQ(form->Label7.Left, (1920 - form->Label7.Width) / 2);
}

TEST_F(ScaledComposeTest, PicturesArePixelsRepeatedTwoByTwo) {
    Frame f = ComposeScaled(scaled);
    f.Save("title-scale2");
    ASSERT_EQ(f.target.width, 3840);
    int wrong = 0;
    const int left = 2 * form->image2.Left, top = 2 * form->image2.Top;
    for (int y = 0; y < 2 * TitleHeight; ++y)
        for (int x = 0; x < 2 * TitleWidth; ++x)
            if (f.At(left + x, top + y) != form->TitlePicture[(y / 2) * TitleWidth + x / 2])
                ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(f.Count(Magenta, f.target.Bounds()), 0);
}

TEST_F(ScaledComposeTest, ATileOnThePlayFieldIsPixelExactAtTwiceItsSize) {
    form->SetImageVisible(form->image2, false);
    form->SetPanelVisible(form->Panel2, false);
    form->DrawTile(TileStone, 150, 120);
    form->DrawTile(TilePlayerRight, 180, 120);
    // An odd corner: the field's pixels land on even real pixels all the same.
    form->MoveImage(form->Image1, 101, 207);
    Frame f = ComposeScaled(scaled);
    f.Save("tile-scale2");
    const struct {
        TilePos tile;
        int x, y;
    } drawn[] = {{TileStone, 150, 120}, {TilePlayerRight, 180, 120}};
    for (const auto& d : drawn) {
        int wrong = 0;
        // The field's corner and the tile's place in it are added in logical pixels and doubled
        // last: the stone at 150, 120 starts at 2 * 251 = 502, 2 * 327 = 654.
        const int left = 2 * (101 + d.x), top = 2 * (207 + d.y);
        for (int y = 0; y < 2 * CellSize; ++y)
            for (int x = 0; x < 2 * CellSize; ++x) {
                uint32_t want = form->TileAtlas[(d.tile.y + y / 2) * AtlasWidth + d.tile.x + x / 2];
                if (f.At(left + x, top + y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "tile at " << d.x << "," << d.y;
    }
    // Black beside the field and above it, below the head-up display.
    EXPECT_EQ(f.Count(ClBlack, IRect{0, 82, 202, 2160 - 82}), 202 * (2160 - 82));
    EXPECT_EQ(f.Count(ClBlack, IRect{0, 82, 3840, 414 - 82}), 3840 * (414 - 82));
    EXPECT_EQ(f.Count(Magenta, f.target.Bounds()), 0);
}

TEST_F(ScaledComposeTest, TextsAreDrawnByTheFontAtTwiceTheSizeNotEnlarged) {
    Frame f = ComposeScaled(scaled);
    f.Save("hud-scale2");
    // "Жизни:" on the black panel: its solid pixels are those of the 22-pixel face.
    Mask big;
    fonts.Render("Жизни:", 22, true, false, &big);
    IRect r = Scaled(form->ScreenRect(form->Label3), 2);
    EXPECT_EQ(f.Count(ClWhite, r), SolidPixels(big));
    // An enlarged 11-pixel text would be made of 2 by 2 squares; the font's is not.
    int mixed = 0;
    // r comes from doubling, so its corner is even and these steps of two follow the grid an
    // enlarged text would be made of. Such a text would leave `mixed` at 0.
    for (int y = r.y; y + 1 < r.y + r.h; y += 2)
        for (int x = r.x; x + 1 < r.x + r.w; x += 2)
            if (f.At(x, y) != f.At(x + 1, y) || f.At(x, y) != f.At(x, y + 1)) ++mixed;
    EXPECT_GT(mixed, 20);
    // Nothing of the text falls outside its label.
    IRect ink;
    ASSERT_GT(f.Count(ClWhite, IRect{0, 0, 400, 82}, &ink), 0);
    EXPECT_GE(ink.x, r.x);
    EXPECT_LE(ink.x + ink.w,
              2 * (form->Label13.Left + std::max(form->Label3.Width, form->Label13.Width)));
}

TEST_F(ScaledComposeTest, OnlyTheGivenAreaIsPaintedAtTwiceItsSize) {
    Frame f(3840, 2160);
    IRect area{5, 3, 40, 12};  // across "Жизни:", in logical pixels
    scaled.Compose(*form, f.target, area);
    // The logical area doubled on all four values. It holds 1920 real pixels, and the rest of the
    // frame must stay magenta.
    const IRect real{10, 6, 80, 24};
    EXPECT_EQ(f.Count(Magenta, f.target.Bounds()), 3840 * 2160 - real.w * real.h);
    EXPECT_EQ(f.Count(Magenta, real), 0);
    Frame whole = ComposeScaled(scaled);
    for (int y = real.y; y < real.y + real.h; ++y)
        for (int x = real.x; x < real.x + real.w; ++x) ASSERT_EQ(f.At(x, y), whole.At(x, y));
}

TEST_F(ScaledComposeTest, TheGaugeAndTheLoadingCaptionKeepTheirShapes) {
    form->SetImageVisible(form->image2, false);
    form->MoveLabel(form->Label9, 900, 500);
    form->SetLabelVisible(form->Label9, true);
    form->Gauge1.Left = 900;
    form->Gauge1.Top = 540;
    form->Gauge1.MaxValue = 60;
    form->Gauge1.Progress = 15;
    form->SetGaugeVisible(true);
    Frame f = ComposeScaled(scaled);
    // A progress of 15 in 60 fills 27 of 108 logical columns. Doubled both ways, that is 54 by 18
    // blue pixels, followed by 162 by 18 in aqua.
    EXPECT_EQ(f.Count(ClBlue, IRect{1800, 1080, 216, 18}), 2 * 27 * 2 * 9);
    EXPECT_EQ(f.Count(ClAqua, IRect{1800, 1080, 216, 18}), 2 * 81 * 2 * 9);
    IRect r = Scaled(form->ScreenRect(form->Label9), 2);
    EXPECT_EQ(f.Count(ClBlack, r), 0);
    EXPECT_GT(f.Count(ClWhite, r), 400);
    EXPECT_EQ(f.Count(ClBlue, IRect{r.x, r.y - 4, r.w, 4}), 0);
}

TEST_F(ScaledComposeTest, TheBoxesGrowWithTheScale) {
    BoxView plain(fonts, BoxKind::Question, "Выйти из игры?", 3840, 2160);
    // Unlike the form, a box is given the real screen size together with the scale, and its bounds
    // come back in real pixels.
    BoxView box(fonts, BoxKind::Question, "Выйти из игры?", 3840, 2160, 2);
    IRect b = box.Bounds();
    // Not exactly double, because text widths at 24 pixels need not be twice those at 12.
    EXPECT_NEAR(b.w, 2 * plain.Bounds().w, 8);
    EXPECT_NEAR(b.h, 2 * plain.Bounds().h, 8);
    EXPECT_EQ(b.x, (3840 - b.w) / 2);
    EXPECT_EQ(box.ButtonBounds(1).w, 150);
    Frame f(3840, 2160);
    box.Draw(f.target);
    f.Save("box-scale2");
    EXPECT_EQ(f.Count(Magenta, b), 0);
    Mask label;
    fonts.Render("Нет", 24, false, false, &label);
    IRect n = box.ButtonBounds(1);
    // The inset of 10 is the 5 of the unscaled buttons doubled, enough to pass the focus ring and
    // the dotted rectangle.
    EXPECT_EQ(f.Count(ClBlack, IRect{n.x + 10, n.y + 10, n.w - 20, n.h - 20}), SolidPixels(label));
    // The mouse finds the buttons in real pixels.
    EXPECT_EQ(box.ButtonAt(n.x + n.w - 1, n.y + n.h - 1), 1);
    EXPECT_EQ(box.ButtonAt(n.x + n.w, n.y), -1);
}

}  // namespace
}  // namespace delvaro::sdl
