// The modal boxes drawn inside the game window: their layout and their drawing.
//
// The plain message has one button, "ОК"; the question has an icon and two, "Да" and "Нет".
// The platform runs their key loop.
#pragma once

#include <string_view>
#include <vector>

#include "platform/sdl/fonts.h"
#include "platform/sdl/raster.h"

namespace delvaro::sdl {

// A question with Cancel has three buttons: Да, Нет and Отмена.
enum class BoxKind { Message, Question, QuestionWithCancel };

class BoxView {
public:
    // Lays the box out centred on a window of the given size in real pixels, every
    // part of it `scale` times its plain size. The text's lines are separated by "\r\n".
    BoxView(FontSet& fonts, BoxKind kind, std::string_view text, int windowWidth, int windowHeight,
            int scale = 1);

    IRect Bounds() const { return bounds_; }
    // The whole box moved down by `dy` (up when negative).
    void MoveDown(int dy);
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    // The focused button: 0 is OK or Yes, 1 is No, 2 is Cancel.
    int Focus() const { return focus_; }
    // A button's text and its rectangle in window coordinates.
    std::string_view ButtonText(int button) const { return buttons_[button].text; }
    IRect ButtonBounds(int button) const { return buttons_[button].box; }
    void SetFocus(int button);
    // The button under a window position, or -1.
    int ButtonAt(int x, int y) const;

    void Draw(const Target& target) const;

private:
    struct Button {
        IRect box;  // window coordinates
        std::string_view text;
        Mask label;
    };
    void DrawButton(const Target& t, const Button& b, bool focused) const;
    void DrawQuestionIcon(const Target& t, int left, int top) const;

    BoxKind kind_;
    int scale_;
    IRect bounds_{};
    IRect titleBar_{};
    Mask caption_;
    std::vector<Mask> lines_;
    int textLeft_ = 0, textTop_ = 0, lineSkip_ = 0;
    int iconLeft_ = 0, iconTop_ = 0;
    Mask questionMark_;
    std::vector<Button> buttons_;
    int focus_ = 0;
};

}  // namespace delvaro::sdl
