// The level editor: the map on screen beside a panel of the twelve kinds and the map's
// facts, painted with the mouse or a keyboard cursor, saved, played and solved. This is
// the editor's whole behaviour; the window system only draws it and feeds it input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model.h"
#include "editor/solver_job.h"
#include "platform/platform.h"
#include "ui/controls.h"

namespace delvaro::editor {

// The keys the editor reads besides the legend letters.
enum class EditKey : uint8_t {
    Left,
    Right,
    Up,
    Down,
    Space,    // paint at the cursor
    Escape,   // stop the solver, or leave
    Play,     // F5
    Solve,    // F9
    Undo,     // Ctrl+Z
    Redo,     // Ctrl+Y (or Ctrl+Shift+Z)
    Save,     // Ctrl+S
    SaveRun,  // Ctrl+R: the solver's winning run as a .sim
    Watch,    // F6: the solver's winning run played in the game
};

// What the editor asks of the program around it.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    // A question with the buttons Да (0), Нет (1) and Отмена (2).
    virtual int AskYesNoCancel(std::string_view question) = 0;
    virtual void ShowMessage(std::string_view text) = 0;
    // Plays the map in the game as external level 1 would play, with a new game's
    // lives and bombs, until the player presses Esc.
    virtual void PlayMap(const std::vector<uint8_t>& bitmap) = 0;
    // The same, with the run's keys pressed one a tick instead of the player's.
    virtual void WatchRun(const std::vector<uint8_t>& bitmap,
                          const std::vector<RunStep>& steps) = 0;
    // The editor is done: the program ends.
    virtual void Leave() = 0;
};

struct PanelLine {
    std::string text;
    Colour colour = ClWhite;
};

class Editor final : public MouseReceiver {
public:
    static constexpr int Cell = 30;
    static constexpr int PanelWidth = 360;
    static constexpr int PaletteTop = 40;
    static constexpr int PaletteRowHeight = 34;
    static constexpr int LineHeight = 16;
    // How long the solver may look before it says the map was not won.
    static constexpr double SolverSeconds = 120;

    // `existed` false: the file is new, and the map is the new map.
    Editor(EditorHost& host, std::string path, const MapPicture& map, bool existed);

    // The logical screen the editor is laid out on.
    void SetScreen(int width, int height);

    void Key(EditKey key, bool shift = false);
    // A typed character: a legend letter chooses its kind; anything else is ignored.
    void Typed(char c);
    void MouseInput(const MouseEvent& e) override;
    // The window is being closed: as Esc when the solver is not running.
    void CloseRequested();

    // Reads the solver's progress; true when the panel changed.
    bool Poll();
    bool SolverRunning() const { return solver_.Running(); }
    // True once since the last call when anything on screen changed.
    bool TakeRedraw() {
        const bool r = redraw_;
        redraw_ = false;
        return r;
    }

    // ---- what is drawn -----------------------------------------------------
    const EditorModel& Model() const { return model_; }
    CellKind Selected() const { return selected_; }
    MapCell Cursor() const { return cursor_; }
    // The area of the screen that shows the map, and the screen position of cell (0, 0).
    IRect MapView() const;
    int MapLeft() const;
    int MapTop() const;
    IRect Panel() const { return IRect{width_ - PanelWidth, 0, PanelWidth, height_}; }
    // The palette: its kinds in the legend's order, and each row's rectangle.
    static constexpr int PaletteSize = 12;
    static CellKind PaletteKind(int row);
    static const char* KindName(CellKind kind);
    IRect PaletteRow(int row) const;
    // The cell under the pointer, when it is over the map.
    bool Hover(MapCell* cell) const;
    // The rectangle a Shift+drag would fill, while one is under way.
    bool PendingRect(MapCell* a, MapCell* b) const;
    // The panel's text below the palette, top to bottom.
    std::vector<PanelLine> InfoLines() const;
    const std::string& Path() const { return path_; }
    // The file's name, and whether what is on screen is not saved in it.
    std::string Title() const;
    // Where the winning run is saved: the map's name with ".sim" for its ending.
    std::string RunPath() const;

    // The map's cell at a screen position; false when it is not over the map.
    bool CellAt(int x, int y, MapCell* cell) const;

private:
    bool Save();
    void Leave();
    void Scroll(int dx, int dy);
    // The stroke under way reaches the cell under (x, y), or the nearest edge cell.
    void DragTo(int x, int y);
    void EndDrag();
    void ShowCursor();
    void Changed() { redraw_ = true; }

    EditorHost& host_;
    std::string path_;
    EditorModel model_;
    bool existed_;
    SolverJob solver_;
    SolverReport report_;
    uint64_t solvedVersion_ = 0;  // the map's version the solver was given
    MapPicture solvedMap_{};      // and the map itself
    int width_ = 1024, height_ = 768;
    int scrollX_ = 0, scrollY_ = 0;
    CellKind selected_ = Earth;
    MapCell cursor_{1, 1};
    // The stroke under way with a button held.
    MouseEvent::Button dragButton_ = MouseEvent::Button::None;
    bool dragRect_ = false;
    MapCell dragFrom_{0, 0}, dragLast_{0, 0};
    bool hover_ = false;
    MapCell hoverCell_{0, 0};
    std::string note_;
    bool redraw_ = true;
};

}  // namespace delvaro::editor
