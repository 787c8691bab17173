// The level editor's model: strokes, lines, rectangles, undo and redo, the guarded ring
// and the single start.
#include "editor/model.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace delvaro::editor {

// Holds the map being edited and the history that moves it back and forth. Painting ends in Set,
// which notes a cell's old and new colour in the open stroke; EndStroke hands that stroke to Push,
// and Undo and Redo move whole strokes between done_ and undone_. Paint, PaintLine and FillRect
// open a stroke only when none is open, so nested calls join the outer one. Changes only mark the
// facts stale, and Facts rebuilds them when asked.
MapPicture NewMap() {
    MapPicture map;
    for (int y = 0; y < GridRows; ++y)
        for (int x = 0; x < GridColumns; ++x)
            map.Set(x, y, ColourOfKind(OnRing(x, y) ? HardWall : Earth));
    map.Set(1, 1, ColourOfKind(Player));
    return map;
}

EditorModel::EditorModel(const MapPicture& map) : map_(map) {}

void EditorModel::BeginStroke() {
    if (inStroke_) EndStroke();
    inStroke_ = true;
    current_.clear();
}

void EditorModel::EndStroke() {
    if (!inStroke_) return;
    inStroke_ = false;
    if (!current_.empty()) Push(std::move(current_));
    current_.clear();
}

// The test must come before the push: saved at 2 strokes, with one undone, a new stroke brings the
// count back to 2, and another map would pass for the saved one.
void EditorModel::Push(Stroke&& stroke) {
    // The saved map was among the strokes undone: no way leads back to it now.
    if (savedAt_ > static_cast<long>(done_.size())) savedAt_ = -1;
    done_.push_back(std::move(stroke));
    undone_.clear();
}

void EditorModel::Set(int x, int y, Colour c) {
    const Colour before = map_.At(x, y);
    if (before == c) return;
    map_.Set(x, y, c);
    current_.push_back(Change{x, y, before, c});
    factsStale_ = true;
    ++version_;
}

bool EditorModel::Paint(int x, int y, CellKind kind) {
    if (x < 0 || y < 0 || x >= GridColumns || y >= GridRows) return false;
    if (OnRing(x, y) && kind != HardWall) return false;
    const bool own = !inStroke_;
    if (own) BeginStroke();
    // Set marks the facts stale without rebuilding them, so the list of starts holds still while
    // it is walked. Calling Facts inside the loop would replace it.
    if (kind == Player) {
        // One start: every other one becomes earth (a map read from a file may hold many).
        for (const MapCell& s : Facts().starts)
            if (s.x != x || s.y != y) Set(s.x, s.y, ColourOfKind(LeftBehindByStart));
    }
    Set(x, y, ColourOfKind(kind));
    if (own) EndStroke();
    return true;
}

void EditorModel::PaintLine(int x0, int y0, int x1, int y1, CellKind kind) {
    const bool own = !inStroke_;
    if (own) BeginStroke();
    // Bresenham's walk: each step moves to the neighbouring cell nearest the line.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    // From (0, 0) to (3, 1), dx is 3, dy is -1 and err starts at 2; the cells are (0, 0), (1, 0),
    // (2, 1) and (3, 1). Cells that Paint refuses are passed over and the walk goes on.
    while (true) {
        Paint(x, y, kind);
        if (x == x1 && y == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (own) EndStroke();
}

void EditorModel::FillRect(int x0, int y0, int x1, int y1, CellKind kind) {
    const bool own = !inStroke_;
    if (own) BeginStroke();
    if (kind == Player) {
        Paint(x1, y1, kind);
    } else {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Paint(x, y, kind);
    }
    if (own) EndStroke();
}

bool EditorModel::Undo() {
    if (inStroke_) EndStroke();
    if (done_.empty()) return false;
    Stroke s = std::move(done_.back());
    done_.pop_back();
    // Backwards, because a stroke may change a cell twice: earth to A, then A to B, must end at
    // earth, not at A.
    for (auto it = s.rbegin(); it != s.rend(); ++it) map_.Set(it->x, it->y, it->before);
    undone_.push_back(std::move(s));
    factsStale_ = true;
    ++version_;
    return true;
}

bool EditorModel::Redo() {
    if (inStroke_) EndStroke();
    if (undone_.empty()) return false;
    Stroke s = std::move(undone_.back());
    undone_.pop_back();
    for (const Change& c : s) map_.Set(c.x, c.y, c.after);
    done_.push_back(std::move(s));
    factsStale_ = true;
    ++version_;
    return true;
}

const MapFacts& EditorModel::Facts() const {
    if (factsStale_) {
        facts_ = FactsOfMap(map_);
        factsStale_ = false;
    }
    return facts_;
}

}  // namespace delvaro::editor
