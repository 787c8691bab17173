// The level editor's model: the map being made, painted in strokes that undo and redo as
// one, with the ring of hard wall guarded, one start only, and the map's facts kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/map_facts.h"
#include "world/map_picture.h"

namespace delvaro::editor {

// Earth inside the ring of hard wall, the start at (1, 1): a map that does not exist yet.
MapPicture NewMap();

// What the kind a stroke paints over the start becomes when the start moves away.
constexpr CellKind LeftBehindByStart = Earth;

class EditorModel {
public:
    EditorModel() : EditorModel(NewMap()) {}
    explicit EditorModel(const MapPicture& map);

    const MapPicture& Map() const { return map_; }
    CellKind KindAt(int x, int y) const { return KindOfColour(map_.At(x, y)); }

    // A stroke: every cell painted between BeginStroke and EndStroke undoes as one. A
    // stroke that changed nothing leaves no step to undo. Painting outside a stroke makes
    // a stroke of its own.
    void BeginStroke();
    void EndStroke();
    bool InStroke() const { return inStroke_; }

    // Paints one cell. Refused (false) outside the grid and on the ring, where only hard
    // wall may go. Painting the start moves it: the old start becomes earth.
    bool Paint(int x, int y, CellKind kind);
    // Every cell of the line from (x0, y0) to (x1, y1), both ends included.
    void PaintLine(int x0, int y0, int x1, int y1, CellKind kind);
    // Every cell of the rectangle with these two corners. The start, which is one cell,
    // goes to the second corner only.
    void FillRect(int x0, int y0, int x1, int y1, CellKind kind);

    bool CanUndo() const { return !done_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    // The last stroke taken back, or put back again. False when there is none.
    bool Undo();
    bool Redo();

    // True when the map differs from the one last saved (or opened).
    bool Modified() const { return savedAt_ != static_cast<long>(done_.size()); }
    void MarkSaved() { savedAt_ = static_cast<long>(done_.size()); }

    // Goes up with every change of the map, undo and redo included.
    uint64_t Version() const { return version_; }

    // The counts, the starts, the ring and the tables, as they are now.
    const MapFacts& Facts() const;

private:
    struct Change {
        int x, y;
        Colour before, after;
    };
    using Stroke = std::vector<Change>;

    void Set(int x, int y, Colour c);
    void Push(Stroke&& stroke);

    MapPicture map_;
    bool inStroke_ = false;
    Stroke current_;
    std::vector<Stroke> done_, undone_;
    // The number of strokes done when the map was saved; -1 once that map can no longer
    // be reached by undo and redo.
    long savedAt_ = 0;
    uint64_t version_ = 0;
    mutable MapFacts facts_;
    mutable bool factsStale_ = true;
};

}  // namespace delvaro::editor
