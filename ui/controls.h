// The window model: labels, panels, pictures and the gauge as plain records, and the
// list of screen rectangles that changed since the platform last presented a frame.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "world/colours.h"

namespace delvaro {

struct IRect {
    int x, y, w, h;
};

// Screen rectangles to be presented. Overflow turns into "everything".
struct DamageList {
    static constexpr int Capacity = 256;
    IRect Rects[Capacity];
    int Count = 0;
    bool All = true;  // the first frame draws everything

    void Add(IRect r) {
        if (All || r.w <= 0 || r.h <= 0) return;
        if (Count == Capacity) {
            All = true;
            Count = 0;
            return;
        }
        Rects[Count++] = r;
    }
    void AddAll() {
        All = true;
        Count = 0;
    }
    void Clear() {
        All = false;
        Count = 0;
    }
    bool Empty() const { return !All && Count == 0; }
};

// Which control a label sits on; panel labels are positioned inside their panel.
enum class LabelParent : uint8_t { Form, Panel1, Panel2 };

// A label: text that either fits its width to the text (AutoSize) or centres the text in
// a fixed width. Multi-line text breaks only at "\r\n"; every line is LineHeight high.
struct TLabel {
    static constexpr int TextCapacity = 512;
    char Text[TextCapacity] = {};
    int Left = 0, Top = 0, Width = 0, Height = 13;
    bool AutoSize = true;  // width follows the text; otherwise text centred in Width
    bool Visible = true;
    Colour FontColour = ClWhite;
    int CharHeight = 11;  // 11 for the HUD and help, 21 for the loading caption
    int LineHeight = 13;
    bool Bold = true;
    bool Underline = false;
    bool Opaque = false;  // draws BackColour behind the text when true
    Colour BackColour = ClBlack;
    LabelParent Parent = LabelParent::Form;

    std::string_view Caption() const { return std::string_view(Text); }
};

// A panel docked to the top or bottom edge, the full width of the window; black.
struct TPanel {
    bool AlignBottom = false;
    int Height = 41;
    bool Visible = true;
    Colour BackColour = ClBlack;
};

// A picture of XRGB8888 pixels shown at a position; Pixels may be null (shows nothing).
struct TImage {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    const uint32_t* Pixels = nullptr;  // row-major, PixelsWidth per row
    int PixelsWidth = 0, PixelsHeight = 0;
};

// A horizontal progress bar without border or text.
struct TGauge {
    int Left = 0, Top = 0, Width = 108, Height = 9;
    bool Visible = false;
    int MinValue = 0, MaxValue = 100, Progress = 0;
    Colour BackColour = ClAqua;
    Colour ForeColour = ClBlue;
};

// The game clock: an on/off switch with a 150 ms interval.
struct TTimer {
    bool Enabled = false;
    int Interval = 150;
};

// Modifier keys held with a key press.
struct ShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// The virtual-key codes the game reacts to.
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_PAUSE = 19;
constexpr uint16_t VK_F2 = 113;
constexpr uint16_t VK_LEFT = 37;
constexpr uint16_t VK_UP = 38;
constexpr uint16_t VK_RIGHT = 39;
constexpr uint16_t VK_DOWN = 40;

}  // namespace delvaro
