// The window model's helpers: label texts and sizes, visibility, the clock, the counters.
#include <cstdio>
#include <cstdlib>

#include "ui/form.h"

namespace delvaro {

namespace {

// A control shown or hidden: its rectangle is redrawn when that changes anything.
template <typename Control>
void ShowControl(TForm1& f, Control& control, bool visible) {
    // An unchanged control adds no damage. Otherwise its rectangle is added for hiding as well as
    // showing, because what lies beneath has to be drawn again.
    if (control.Visible == visible) return;
    control.Visible = visible;
    f.Damage.Add(f.ScreenRect(control));
}

// A control moved or resized by `change`: where it was and where it is are redrawn.
template <typename Control, typename Change>
void Reshape(TForm1& f, Control& control, Change change) {
    // ScreenRect reads the control's current fields, so the old rectangle must be taken before
    // change() runs; afterwards it could no longer be found.
    f.Damage.Add(f.ScreenRect(control));
    change();
    f.Damage.Add(f.ScreenRect(control));
}

}  // namespace

TForm1::TForm1(Platform& platform) : platform_(platform) {}

void TForm1::SetLabelText(TLabel& label, std::string_view text) {
    Damage.Add(ScreenRect(label));
    // Text beyond 511 bytes is cut to leave room for the terminator. The text must not point into
    // label.Text itself, since memcpy does not allow overlap.
    size_t n = text.size() < TLabel::TextCapacity - 1 ? text.size() : TLabel::TextCapacity - 1;
    std::memcpy(label.Text, text.data(), n);
    label.Text[n] = '\0';
    // Lines break only at "\r\n"; the label is as wide as its longest line.
    int lines = 0, widest = 0;
    // Measures the stored copy, so a cut text gets the width of what is kept.
    std::string_view rest(label.Text, n);
    while (true) {
        // A trailing break counts as one more line: "A\r\n" gives 2 lines, 26 pixels high at a
        // LineHeight of 13. Empty text still counts as 1.
        size_t br = rest.find("\r\n");
        std::string_view line = rest.substr(0, br);
        int w = platform_.TextWidth(line, label.CharHeight);
        if (w > widest) widest = w;
        ++lines;
        if (br == std::string_view::npos) break;
        rest.remove_prefix(br + 2);
    }
    if (label.AutoSize) {
        label.Width = widest;
        label.Height = lines * label.LineHeight;
    }
    Damage.Add(ScreenRect(label));
}

void TForm1::MoveLabel(TLabel& label, int left, int top) {
    Reshape(*this, label, [&] {
        label.Left = left;
        label.Top = top;
    });
}

void TForm1::SetLabelVisible(TLabel& label, bool visible) { ShowControl(*this, label, visible); }

void TForm1::SetGaugeVisible(bool visible) { ShowControl(*this, Gauge1, visible); }

void TForm1::SetGaugeProgress(int progress) {
    if (Gauge1.Progress == progress) return;
    Gauge1.Progress = progress;
    // A hidden gauge only stores the value. For a visible one the damage goes in before
    // RepaintNow, so that the repaint finds it.
    if (Gauge1.Visible) {
        Damage.Add(ScreenRect(Gauge1));
        platform_.RepaintNow();  // the gauge shows each step of a level load at once
    }
}

void TForm1::MoveImage(TImage& image, int left, int top) {
    if (image.Left == left && image.Top == top) return;
    Reshape(*this, image, [&] {
        image.Left = left;
        image.Top = top;
    });
}

void TForm1::SetImageVisible(TImage& image, bool visible) { ShowControl(*this, image, visible); }

void TForm1::SetPanelHeight(TPanel& panel, int height) {
    // A bottom panel's top edge moves with its height: in a window 600 high, going from 41 to 100
    // moves it from 559 to 500.
    Reshape(*this, panel, [&] { panel.Height = height; });
}

void TForm1::SetPanelVisible(TPanel& panel, bool visible) { ShowControl(*this, panel, visible); }

void TForm1::SetPointer(bool visible) { platform_.SetPointerVisible(visible); }

void TForm1::SetClock(bool on) {
    // Switching on a clock that already runs does not reach the platform, so it starts no fresh
    // interval.
    if (Timer1.Enabled == on) return;
    Timer1.Enabled = on;
    platform_.ClockChanged(on);
    if (on) ShowPauseNotice(false);
}

IRect TForm1::ScreenRect(const TPanel& panel) const {
    return IRect{0, panel.AlignBottom ? Height - panel.Height : 0, Width, panel.Height};
}

IRect TForm1::ScreenRect(const TLabel& label) const {
    int x = label.Left, y = label.Top;
    // Only y is shifted, because panels begin at x 0.
    if (label.Parent == LabelParent::Panel1) y += ScreenRect(Panel1).y;
    if (label.Parent == LabelParent::Panel2) y += ScreenRect(Panel2).y;
    return IRect{x, y, label.Width, label.Height};
}

IRect TForm1::ScreenRect(const TGauge& gauge) const {
    return IRect{gauge.Left, gauge.Top, gauge.Width, gauge.Height};
}

IRect TForm1::ScreenRect(const TImage& image) const {
    return IRect{image.Left, image.Top, image.Width, image.Height};
}

// Text that does not start with a number reads as 0.
int TForm1::ReadCounter(const TLabel& label) { return std::atoi(label.Text); }

void TForm1::WriteCounter(TLabel& label, int value) {
    // The longest int, "-2147483648", needs 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetLabelText(label, text);
}

}  // namespace delvaro
