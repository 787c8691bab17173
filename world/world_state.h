// WorldState: the one record that holds a game in progress (grid, object tables, flags).
#pragma once

#include <cstdint>

namespace delvaro {

constexpr int CellSize = 30;
constexpr int GridColumns = 60;
constexpr int GridRows = 40;
constexpr int GridCells = GridColumns * GridRows;   // 2400
constexpr int FieldWidth = GridColumns * CellSize;  // 1800
constexpr int FieldHeight = GridRows * CellSize;    // 1200
// The 58 by 38 interior of a walled map: no table ever needs more slots.
constexpr int SlotCapacity = 2204;

// The byte value of a grid cell. The values are fixed: level maps and tiles rely on them.
enum CellKind : uint8_t {
    Empty = 0,
    Player = 1,
    Earth = 2,
    YellowEnemy = 3,
    OliveEnemy = 4,
    Stone = 5,
    Bomb = 6,
    Diamond = 7,
    HardWall = 8,
    SoftWall = 9,
    BombCrate = 10,
    ExtraLife = 11,
};

// Enemy headings, coded as on a numeric keypad.
constexpr uint8_t HeadingDown = 2;
constexpr uint8_t HeadingLeft = 4;
constexpr uint8_t HeadingRight = 6;
constexpr uint8_t HeadingUp = 8;

struct Slot {
    int32_t X;
    int32_t Y;
};

// A rectangle in pixels; Right and Bottom are exclusive.
struct TRect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
};

// A fixed table of positions; a slot whose X is -1 (any negative X) is free.
// High is one past the highest slot used since the table was last cleared: every slot
// from High up is free, so a pass over the table stops there.
struct ObjectTable {
    Slot Slots[SlotCapacity];
    int32_t High;

    // Every slot to (-1, -1).
    void Clear();
    // The first free slot from 0 upward receives (x, y). Returns the slot, or -1 when
    // the table is full (the object then goes unrecorded, silently).
    int Add(int32_t x, int32_t y);
    // The first slot holding exactly (x, y) is freed (X := -1, Y kept). Returns the
    // slot, or -1 when none matches.
    int Remove(int32_t x, int32_t y);
    // The first slot holding exactly (x, y), or -1.
    int Find(int32_t x, int32_t y) const;
    bool Used(int slot) const { return Slots[slot].X >= 0; }

    int Count() const;
};

// True when (x, y) names a cell of the 60 by 40 grid.
inline bool InGrid(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < FieldWidth && y < FieldHeight;
}

// Grid index of the cell at play-field pixel (x, y): column-major, as a level is scanned.
inline int CellIndex(int32_t x, int32_t y) { return (x / CellSize) * GridRows + (y / CellSize); }

struct WorldState {
    uint8_t Grid[GridCells];

    ObjectTable BombTable;
    ObjectTable DiamondTable;
    ObjectTable StoneTable;
    ObjectTable YellowEnemyTable;
    ObjectTable OliveEnemyTable;
    ObjectTable BlastQueueA;
    ObjectTable BlastQueueB;

    // Motion flags: 1 when the object fell or rolled at its last visit.
    uint8_t BombFalling[SlotCapacity];
    uint8_t DiamondFalling[SlotCapacity];
    uint8_t StoneFalling[SlotCapacity];
    // The direction each enemy will try next.
    uint8_t YellowHeading[SlotCapacity];
    uint8_t OliveHeading[SlotCapacity];

    // 1: BlastQueueA is current; 0: BlastQueueB is.
    uint8_t BlastPhase;
    int32_t PlayerX;
    int32_t PlayerY;
    int32_t LevelNumber;
    uint8_t MovedThisTick;
    uint8_t GameHalted;
    uint8_t ExternalLevels;

    // The drawing registers every rule draws through.
    TRect TileSource;
    TRect TileTarget;

    // Cells outside the grid behave as HardWall for every rule, so a map without
    // its wall ring can never make a rule look or write past the edge.
    CellKind CellAt(int32_t x, int32_t y) const {
        return InGrid(x, y) ? static_cast<CellKind>(Grid[CellIndex(x, y)]) : HardWall;
    }
    // Writes outside the grid are dropped.
    void SetCell(int32_t x, int32_t y, CellKind kind) {
        if (InGrid(x, y)) Grid[CellIndex(x, y)] = kind;
    }

    ObjectTable& CurrentBlastQueue() { return BlastPhase == 1 ? BlastQueueA : BlastQueueB; }
    ObjectTable& OtherBlastQueue() { return BlastPhase == 1 ? BlastQueueB : BlastQueueA; }
};

}  // namespace delvaro
