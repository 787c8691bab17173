// The level editor's behaviour: layout, painting by mouse and keys, the panel's facts,
// saving, leaving, playing and the solver.
#include "editor/editor.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "editor/map_file.h"
#include "world/map_text.h"

namespace delvaro::editor {

namespace {

// The whole map's size in logical pixels. Centring, the scroll limits and the pointer test all
// measure against these two, so they agree on where the map ends.
constexpr int FieldPixelsWide = GridColumns * Editor::Cell;
constexpr int FieldPixelsHigh = GridRows * Editor::Cell;

// The palette in the order the legend is listed.
constexpr CellKind Palette[Editor::PaletteSize] = {HardWall,  Earth,       Empty,      Stone,
                                                   Diamond,   Bomb,        SoftWall,   BombCrate,
                                                   ExtraLife, YellowEnemy, OliveEnemy, Player};

std::string CellText(MapCell c) {
    return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
}

// The first few cells of a list, and how many more there are.
std::string FewCells(const std::vector<MapCell>& cells, size_t from = 0) {
    // Shows at most three cells. With five cells and from = 0 it gives three and then the
    // ellipsis, because 5 - 0 > 3. The sizes are unsigned, so `from` must not exceed cells.size();
    // the caller that passes 1 has checked for more than one start.
    std::string out;
    size_t shown = 0;
    for (size_t i = from; i < cells.size() && shown < 3; ++i, ++shown)
        out += (shown ? " " : "") + CellText(cells[i]);
    if (cells.size() - from > shown) out += " …";
    return out;
}

// The words are genitive plurals, to stand before a count in the overfull line. A kind without a
// case here is called olive enemies, so a new kind with a limited table needs its own case.
const char* TableWord(CellKind kind) {
    switch (kind) {
        case Bomb: return "бомб";
        case Stone: return "камней";
        case Diamond: return "алмазов";
        case YellowEnemy: return "жёлтых врагов";
        default: return "оливковых врагов";
    }
}

std::string Left(int diamonds, int enemies) {
    return "осталось алмазов " + std::to_string(diamonds) + ", врагов " + std::to_string(enemies);
}

MouseEvent::Button None = MouseEvent::Button::None;

}  // namespace

// The row is not checked: it must lie between 0 and PaletteSize - 1.
CellKind Editor::PaletteKind(int row) { return Palette[row]; }

// A kind outside the palette has the empty string for a name.
const char* Editor::KindName(CellKind kind) {
    switch (kind) {
        case HardWall: return "стена";
        case Earth: return "земля";
        case Empty: return "пусто";
        case Stone: return "камень";
        case Diamond: return "алмаз";
        case Bomb: return "бомба";
        case SoftWall: return "мягкая стена";
        case BombCrate: return "ящик бомб";
        case ExtraLife: return "жизнь";
        case YellowEnemy: return "жёлтый враг";
        case OliveEnemy: return "оливковый враг";
        case Player: return "старт";
        default: return "";
    }
}

// A map without a start leaves the cursor at its initial (1,1). Scrolling to the cursor waits for
// SetScreen, which knows the real window size.
Editor::Editor(EditorHost& host, std::string path, const MapPicture& map, bool existed)
    : host_(host), path_(std::move(path)), model_(map), existed_(existed) {
    if (!existed_) note_ = "Новый файл: сохраните его клавишами Ctrl+S";
    // The cursor starts on the start, and the view shows it.
    if (!model_.Facts().starts.empty()) cursor_ = model_.Facts().starts[0];
}

// Scroll(0, 0) first brings the old offsets within the new size's limits. ShowCursor measures from
// MapLeft and MapTop, so with a stale offset it could find the cursor in view and then lose it
// when the offset is clamped.
void Editor::SetScreen(int width, int height) {
    width_ = width;
    height_ = height;
    Scroll(0, 0);
    ShowCursor();
    Changed();
}

// The map gets what the panel leaves: 1024 wide gives 1024 - 360 = 664. A window narrower than the
// panel gives an empty view, in which CellAt finds no cell.
IRect Editor::MapView() const { return IRect{0, 0, std::max(0, width_ - PanelWidth), height_}; }

// A map that fits is centred and scrollX_ plays no part; otherwise the offset shifts it left.
// MapTop does the same for the height.
int Editor::MapLeft() const {
    const IRect v = MapView();
    return v.w >= FieldPixelsWide ? v.x + (v.w - FieldPixelsWide) / 2 : v.x - scrollX_;
}

int Editor::MapTop() const {
    const IRect v = MapView();
    return v.h >= FieldPixelsHigh ? v.y + (v.h - FieldPixelsHigh) / 2 : v.y - scrollY_;
}

// MouseInput tests clicks against these same rectangles. Row 2 starts at y = 40 + 2 * 34 = 108 and
// is 360 - 16 = 344 wide.
IRect Editor::PaletteRow(int row) const {
    const IRect p = Panel();
    return IRect{p.x + 8, p.y + PaletteTop + row * PaletteRowHeight, p.w - 16, PaletteRowHeight};
}

bool Editor::CellAt(int x, int y, MapCell* cell) const {
    const IRect v = MapView();
    // A scrolled map reaches beyond the view, so without this test a click on the panel could hit
    // a cell lying underneath it.
    if (x < v.x || y < v.y || x >= v.x + v.w || y >= v.y + v.h) return false;
    const int dx = x - MapLeft(), dy = y - MapTop();
    // This rejects the margins round a centred map. Negative offsets must go before the division,
    // which truncates towards zero: -5 / 30 would give cell 0.
    if (dx < 0 || dy < 0 || dx >= FieldPixelsWide || dy >= FieldPixelsHigh) return false;
    *cell = MapCell{dx / Cell, dy / Cell};
    return true;
}

// *cell is written only when the result is true; otherwise the caller's value stays.
bool Editor::Hover(MapCell* cell) const {
    if (hover_) *cell = hoverCell_;
    return hover_;
}

// The corners come in the order of the drag, the pressed cell first, so `a` may lie right of or
// below `b`.
bool Editor::PendingRect(MapCell* a, MapCell* b) const {
    if (dragButton_ == None || !dragRect_) return false;
    *a = dragFrom_;
    *b = dragLast_;
    return true;
}

// A new file counts as unsaved even before its first edit, the same test Leave uses before it
// asks.
std::string Editor::Title() const {
    return path_ + (model_.Modified() || !existed_ ? " (не сохранён)" : "");
}

std::string Editor::RunPath() const {
    // A dot counts as the start of an ending only after the last slash: "maps/first.bmp" gives
    // "maps/first.sim", but "maps.d/first" gives "maps.d/first.sim".
    const size_t slash = path_.rfind('/');
    const size_t dot = path_.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path_.substr(0, dot) + ".sim";
    return path_ + ".sim";
}

// The offsets stay between 0 and the part of the map that does not fit. When the map fits, that
// limit is 0, which agrees with the centring in MapLeft and MapTop.
void Editor::Scroll(int dx, int dy) {
    const IRect v = MapView();
    scrollX_ = std::clamp(scrollX_ + dx, 0, std::max(0, FieldPixelsWide - v.w));
    scrollY_ = std::clamp(scrollY_ + dy, 0, std::max(0, FieldPixelsHigh - v.h));
    Changed();
}

// Scrolls just enough to show the cursor's cell whole.
void Editor::ShowCursor() {
    // Each difference is how far the cell sticks out, negative to the left or top. In an
    // unscrolled view 664 wide on a wider map, column 22 covers 660 to 690, so dx is 690 - 664 =
    // 26.
    const IRect v = MapView();
    const int left = MapLeft() + cursor_.x * Cell, top = MapTop() + cursor_.y * Cell;
    int dx = 0, dy = 0;
    if (left < v.x) dx = left - v.x;
    if (left + Cell > v.x + v.w) dx = left + Cell - (v.x + v.w);
    if (top < v.y) dy = top - v.y;
    if (top + Cell > v.y + v.h) dy = top + Cell - (v.y + v.h);
    Scroll(dx, dy);
}

// This only changes the selected kind; the space key or the mouse does the painting.
void Editor::Typed(char c) {
    for (CellKind kind : Palette)
        if (LegendOfKind(kind) == c) {
            selected_ = kind;
            Changed();
        }
}

void Editor::EndDrag() {
    if (dragButton_ == None) return;
    // A rectangle not yet let go is dropped; a line keeps what it painted.
    model_.EndStroke();
    // With no button recorded, a release that arrives late no longer matches in MouseInput and is
    // ignored.
    dragButton_ = None;
    dragRect_ = false;
    Changed();
}

void Editor::Key(EditKey key, bool shift) {
    (void)shift;
    // Every key but the cursor's ends a stroke under way: a box or the game may take
    // the button's release.
    if (key != EditKey::Left && key != EditKey::Right && key != EditKey::Up && key != EditKey::Down)
        EndDrag();
    switch (key) {
        case EditKey::Left:
        case EditKey::Right:
        case EditKey::Up:
        case EditKey::Down: {
            const int dx = key == EditKey::Left ? -1 : key == EditKey::Right ? 1 : 0;
            const int dy = key == EditKey::Up ? -1 : key == EditKey::Down ? 1 : 0;
            cursor_.x = std::clamp(cursor_.x + dx, 0, GridColumns - 1);
            cursor_.y = std::clamp(cursor_.y + dy, 0, GridRows - 1);
            ShowCursor();
            break;
        }
        case EditKey::Space:
            if (!model_.Paint(cursor_.x, cursor_.y, selected_))
                note_ = "Кольцо стены по краю не закрашивается";
            Changed();
            break;
        case EditKey::Undo:
            if (dragButton_ == None && model_.Undo()) Changed();
            break;
        case EditKey::Redo:
            if (dragButton_ == None && model_.Redo()) Changed();
            break;
        case EditKey::Save: Save(); break;
        case EditKey::Play:
            if (dragButton_ != None) break;
            {
                // The game gets the map as it stands on screen, saved or not.
                const std::vector<uint8_t> bitmap = EncodeMap4Bit(model_.Map());
                host_.PlayMap(bitmap);
            }
            Changed();
            break;
        case EditKey::Solve:
            // The version and a copy of the map are kept beside the run: InfoLines compares the
            // version to mark an outdated result, and F6 plays the copy. Poll then shows the new
            // report without waiting for the next regular call.
            solver_.Start(model_.Map(), SolverSeconds);
            solvedVersion_ = model_.Version();
            solvedMap_ = model_.Map();
            Poll();
            Changed();
            break;
        case EditKey::Watch:
            if (report_.state != SolverReport::State::Won || dragButton_ != None) {
                note_ = "Нечего смотреть: сначала F9 должен найти выигрыш";
            } else {
                // The steps were found on solvedMap_, so that is the map played; on a map edited
                // since, the same keys could lead elsewhere.
                host_.WatchRun(EncodeMap4Bit(solvedMap_), report_.steps);
            }
            Changed();
            break;
        case EditKey::SaveRun: {
            if (report_.state != SolverReport::State::Won) {
                note_ = "Нечего сохранять: сначала F9 должен найти выигрыш";
            } else {
                std::string error;
                // The condition runs SaveFileWhole before either text is built, so `error` is read
                // only after the attempt.
                note_ = SaveFileWhole(RunPath(), report_.script, &error)
                            ? "Выигрыш сохранён в " + RunPath()
                            : "Не удалось сохранить " + RunPath() + ": " + error;
            }
            Changed();
            break;
        }
        case EditKey::Escape:
            // While the solver runs, Esc only stops it, and a second Esc leaves. Poll fetches the
            // report at once so that the panel shows the stop.
            if (solver_.Running()) {
                solver_.Stop();
                Poll();
                Changed();
                break;
            }
            Leave();
            break;
    }
}

// Unlike Esc, closing stops a running solver and goes straight on to leaving. If the question is
// then cancelled, the editor stays open with the solver stopped.
void Editor::CloseRequested() {
    EndDrag();
    solver_.Stop();
    Leave();
}

bool Editor::Save() {
    std::string error;
    if (!SaveMapFile(path_, model_.Map(), &error)) {
        note_ = "Не удалось сохранить: " + error;
        Changed();
        host_.ShowMessage("Не удалось сохранить " + path_ + ":\r\n" + error);
        return false;
    }
    // These two lines clear both conditions that Title and Leave test. A failed save returns
    // before them, so the map still counts as unsaved.
    model_.MarkSaved();
    existed_ = true;
    note_ = "Сохранено в " + path_;
    Changed();
    return true;
}

void Editor::Leave() {
    if (model_.Modified() || !existed_) {
        const int answer = host_.AskYesNoCancel("Сохранить изменения?");
        Changed();
        // Cancel stays in the editor, and so does a Yes whose save fails, so the edits are not
        // lost. Only No leaves without saving.
        if (answer == 2) return;
        if (answer == 0 && !Save()) return;
    }
    solver_.Stop();
    host_.Leave();
}

void Editor::MouseInput(const MouseEvent& e) {
    MapCell cell{0, 0};
    const bool overMap = CellAt(e.x, e.y, &cell);
    // The hover is updated before the action is looked at, so it follows the pointer during a drag
    // too.
    if (hover_ != overMap || !(hoverCell_ == cell)) Changed();
    hover_ = overMap;
    if (overMap) hoverCell_ = cell;

    switch (e.action) {
        case MouseEvent::Action::Press: {
            // The same button again: its release went astray (a box took it).
            if (dragButton_ == e.button) EndDrag();
            if (dragButton_ != None) break;  // a second button during a stroke
            if (!overMap) {
                if (e.button != MouseEvent::Button::Left) break;
                for (int row = 0; row < PaletteSize; ++row) {
                    const IRect r = PaletteRow(row);
                    if (e.x >= r.x && e.y >= r.y && e.x < r.x + r.w && e.y < r.y + r.h) {
                        selected_ = Palette[row];
                        Changed();
                    }
                }
                break;
            }
            if (e.button != MouseEvent::Button::Left && e.button != MouseEvent::Button::Right)
                break;
            // From here until the release or EndDrag a stroke is under way; both call EndStroke to
            // match the BeginStroke below.
            dragButton_ = e.button;
            dragRect_ = e.shift;
            dragFrom_ = dragLast_ = cell;
            cursor_ = cell;
            model_.BeginStroke();
            // The first cell is painted here because DragTo does nothing while the pointer stays
            // in the cell it started from; a plain click would otherwise paint nothing. A
            // rectangle waits for the release.
            if (!dragRect_)
                model_.Paint(cell.x, cell.y,
                             e.button == MouseEvent::Button::Left ? selected_ : Earth);
            Changed();
            break;
        }
        case MouseEvent::Action::Move:
            if (dragButton_ != None) DragTo(e.x, e.y);
            break;
        case MouseEvent::Action::Release: {
            if (e.button != dragButton_) break;
            // The release may lie in another cell than the last move, so the stroke is first
            // brought up to it. The fill comes before EndStroke to belong to the same stroke.
            DragTo(e.x, e.y);
            if (dragRect_)
                model_.FillRect(dragFrom_.x, dragFrom_.y, dragLast_.x, dragLast_.y,
                                dragButton_ == MouseEvent::Button::Left ? selected_ : Earth);
            model_.EndStroke();
            dragButton_ = None;
            dragRect_ = false;
            Changed();
            break;
        }
        case MouseEvent::Action::Wheel:
            // One unit of e.wheel moves three cells, 90 pixels. A positive value lowers the
            // offset, towards the map's top, or its left side with Shift.
            if (e.shift)
                Scroll(-e.wheel * 3 * Cell, 0);
            else
                Scroll(0, -e.wheel * 3 * Cell);
            break;
    }
}

void Editor::DragTo(int x, int y) {
    // Past the map's edge a stroke goes on along the edge.
    auto cellOf = [](int offset, int cells) {
        // Offset 95 gives cell 3, a negative offset cell 0, and one past the end the last cell.
        return std::clamp(offset < 0 ? -1 : offset / Cell, 0, cells - 1);
    };
    const MapCell to{cellOf(x - MapLeft(), GridColumns), cellOf(y - MapTop(), GridRows)};
    if (to == dragLast_) return;
    // Moves can skip cells when the pointer is fast, so a line is drawn from the last cell reached
    // instead of painting only the new one.
    if (!dragRect_)
        model_.PaintLine(dragLast_.x, dragLast_.y, to.x, to.y,
                         dragButton_ == MouseEvent::Button::Left ? selected_ : Earth);
    dragLast_ = to;
    cursor_ = to;
    Changed();
}

bool Editor::Poll() {
    bool changed = false;
    report_ = solver_.Report(&changed);
    if (changed) Changed();
    return changed;
}

// The lines are built anew at each call from the model's facts, the last polled report and the
// note, so nothing here has to be kept up to date.
std::vector<PanelLine> Editor::InfoLines() const {
    std::vector<PanelLine> lines;
    const MapFacts& f = model_.Facts();
    auto add = [&](std::string text, Colour colour = ClWhite) {
        lines.push_back(PanelLine{std::move(text), colour});
    };
    add("Врагов рядом с пустотой: " + std::to_string(f.awakeEnemies));
    MapCell c{0, 0};
    add(Hover(&c) ? "Клетка " + CellText(c) : "Курсор " + CellText(cursor_), ClSilver);
    add("");
    // The problems delvaro-map check reports.
    std::vector<std::string> problems;
    // The problems are gathered before any is added, because the heading depends on whether there
    // are any.
    if (!f.ringGaps.empty())
        problems.push_back("кольцо стены разорвано в " + std::to_string(f.ringGaps.size()) +
                           " кл.: " + FewCells(f.ringGaps));
    if (f.starts.empty()) problems.push_back("нет старта: игрок встанет в (1,1)");
    // The first start is the one that counts, so the list of surplus ones begins at index 1.
    if (f.starts.size() > 1)
        problems.push_back("стартов " + std::to_string(f.starts.size()) +
                           ", лишние будут пусто: " + FewCells(f.starts, 1));
    if (!f.unknown.empty())
        problems.push_back(std::to_string(f.unknown.size()) +
                           " кл. чужих цветов (пусто): " + FewCells(f.unknown));
    for (CellKind kind : f.overfull)
        problems.push_back(std::string(TableWord(kind)) + " " + std::to_string(f.counts[kind]) +
                           ", больше " + std::to_string(SlotCapacity));
    if (problems.empty()) {
        add("Проблем нет", ClLime);
    } else {
        add("Проблемы:", ClRed);
        for (std::string& p : problems) add("  " + p, ClYellow);
    }
    add("");
    // The solver.
    using S = SolverReport::State;
    const SolverReport& r = report_;
    // Seconds are cut, not rounded: 59.9 shows as 59.
    switch (r.state) {
        case S::Idle: add("F9 — можно ли выиграть?", ClSilver); break;
        case S::Running:
            add("Решатель: " + std::to_string(static_cast<int>(r.seconds)) + " с, состояний " +
                    std::to_string(r.states),
                ClAqua);
            add("  " + Left(r.diamondsLeft, r.enemiesLeft) + " (Esc — стоп)", ClAqua);
            break;
        case S::Won:
            add("Выиграно: " + std::to_string(r.ticks) + " тиков, найдено за " +
                    std::to_string(static_cast<int>(r.seconds)) + " с",
                ClLime);
            add("  F6 — посмотреть, Ctrl+R — сохранить как .sim", ClLime);
            break;
        case S::NotWon:
            add("Не выиграно за " + std::to_string(static_cast<int>(r.seconds)) + " с", ClYellow);
            add("  " + Left(r.diamondsLeft, r.enemiesLeft), ClYellow);
            break;
        case S::Stopped:
            add("Решатель остановлен за " + std::to_string(static_cast<int>(r.seconds)) + " с",
                ClYellow);
            add("  " + Left(r.diamondsLeft, r.enemiesLeft), ClYellow);
            break;
        case S::Refused: add("Игра не принимает карту: " + r.reason, ClRed); break;
    }
    // The result stays on the panel after an edit, so this line says that it describes the map as
    // it was when F9 was pressed.
    if (r.state != S::Idle && model_.Version() != solvedVersion_)
        add("  (о карте до последних изменений)", ClSilver);
    // The note is never cleared, only replaced, so the last message stays until another action
    // sets a new one.
    if (!note_.empty()) add(note_, ClAqua);
    add("");
    for (const char* help :
         {"ЛКМ — рисовать, ПКМ — земля", "тянуть — линия,", "Shift+тянуть — прямоугольник",
          "стрелки и пробел — курсор", "колесо — прокрутка (Shift — вбок)",
          "Ctrl+Z / Ctrl+Y — отмена / возврат", "Ctrl+S — сохранить, F5 — играть",
          "F9 — решатель, Esc — выход"})
        add(help, ClSilver);
    return lines;
}

}  // namespace delvaro::editor
