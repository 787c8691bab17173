// The object-table operations: add, remove by position, find.
#include "world/world_state.h"

namespace delvaro {

uint64_t EmptyGridHash() {
    // Computed on the first call and kept, so later calls skip the pass over 2400 cells.
    static const uint64_t hash = [] {
        uint64_t h = 0;
        for (int i = 0; i < GridCells; ++i) h ^= CellKey(i, Empty);
        return h;
    }();
    return hash;
}

void ObjectTable::Clear() {
    for (Slot& s : Slots) s = Slot{-1, -1};
    High = 0;
}

int ObjectTable::Add(int32_t x, int32_t y) {
    for (int i = 0; i < High; ++i) {
        // Freed slots are reused before High grows: with 0 to 2 taken and 1 removed, the next Add
        // returns 1.
        if (Slots[i].X == -1) {
            Slots[i] = Slot{x, y};
            return i;
        }
    }
    if (High == SlotCapacity) return -1;
    Slots[High] = Slot{x, y};
    return High++;
}

int ObjectTable::Remove(int32_t x, int32_t y) {
    int i = Find(x, y);
    // High stays put, so the other objects keep their slot numbers and their per-slot bytes still
    // match.
    if (i >= 0) Slots[i].X = -1;
    return i;
}

int ObjectTable::Find(int32_t x, int32_t y) const {
    for (int i = 0; i < High; ++i)
        if (Slots[i].X == x && Slots[i].Y == y) return i;
    return -1;
}

int ObjectTable::Count() const {
    int n = 0;
    for (const Slot& s : Slots)
        if (s.X >= 0) ++n;
    return n;
}

}  // namespace delvaro
