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

// A random-looking key for one cell holding one kind: the grid's running hash is the xor
// of the keys of every cell.
inline uint64_t CellKey(int index, uint8_t kind) {
    uint64_t z = ((static_cast<uint64_t>(index) << 4) | kind) * 0x9E3779B97F4A7C15ull;
    z ^= z >> 31;
    z *= 0xBF58476D1CE4E5B9ull;
    return z ^ (z >> 29);
}

// The running hash of a grid that is all Empty.
uint64_t EmptyGridHash();

// Which falling table a pass is over, for the bookkeeping below.
enum FallingKindIndex : int { FallingBombs = 0, FallingDiamonds = 1, FallingStones = 2 };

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

    // Bookkeeping that no rule reads, kept up by SetCell so that a pass can leave out
    // what cannot move and a search can tell states apart quickly:
    // the xor of CellKey over every cell;
    uint64_t GridHash;
    // for each falling table, the rows of each column that changed since its last pass
    // began (bit N is row N);
    uint64_t ChangedRows[3][GridColumns];
    // for each falling table's slot, one more than the cell index where its object last
    // found nothing to do at rest, or 0 when it must be looked at.
    uint16_t RestingAt[3][SlotCapacity];

    // Cells outside the grid behave as HardWall for every rule, so a map without
    // its wall ring can never make a rule look or write past the edge.
    CellKind CellAt(int32_t x, int32_t y) const {
        return InGrid(x, y) ? static_cast<CellKind>(Grid[CellIndex(x, y)]) : HardWall;
    }
    // Writes outside the grid are dropped.
    void SetCell(int32_t x, int32_t y, CellKind kind) {
        if (!InGrid(x, y)) return;
        const int column = x / CellSize, row = y / CellSize;
        const int index = column * GridRows + row;
        GridHash ^= CellKey(index, Grid[index]) ^ CellKey(index, kind);
        Grid[index] = kind;
        const uint64_t bit = uint64_t{1} << row;
        ChangedRows[FallingBombs][column] |= bit;
        ChangedRows[FallingDiamonds][column] |= bit;
        ChangedRows[FallingStones][column] |= bit;
    }

    ObjectTable& CurrentBlastQueue() { return BlastPhase == 1 ? BlastQueueA : BlastQueueB; }
    ObjectTable& OtherBlastQueue() { return BlastPhase == 1 ? BlastQueueB : BlastQueueA; }
};

// The seven object tables, in the one order every list of them uses (the wipe, the dump
// of the objects, the solver's snapshots): each with its name, its byte per slot (a
// falling object's motion flag, an enemy's heading, or none for a blast queue), what
// that byte is at a level's start, and for a falling table its row of RestingAt.
struct ObjectTableInfo {
    const char* name;
    ObjectTable WorldState::*table;
    uint8_t (WorldState::*perSlot)[SlotCapacity];
    uint8_t perSlotAtStart;
    int resting;  // FallingKindIndex, or -1 for a table that does not fall
};
inline constexpr ObjectTableInfo ObjectTables[] = {
    {"bomb", &WorldState::BombTable, &WorldState::BombFalling, 0, FallingBombs},
    {"diamond", &WorldState::DiamondTable, &WorldState::DiamondFalling, 0, FallingDiamonds},
    {"stone", &WorldState::StoneTable, &WorldState::StoneFalling, 0, FallingStones},
    {"yellow", &WorldState::YellowEnemyTable, &WorldState::YellowHeading, HeadingUp, -1},
    {"olive", &WorldState::OliveEnemyTable, &WorldState::OliveHeading, HeadingUp, -1},
    {"blastA", &WorldState::BlastQueueA, nullptr, 0, -1},
    {"blastB", &WorldState::BlastQueueB, nullptr, 0, -1},
};
// A table's byte per slot in W, or nullptr.
inline uint8_t* PerSlotOf(WorldState& w, const ObjectTableInfo& info) {
    return info.perSlot ? (w.*info.perSlot) : nullptr;
}
inline const uint8_t* PerSlotOf(const WorldState& w, const ObjectTableInfo& info) {
    return info.perSlot ? (w.*info.perSlot) : nullptr;
}

}  // namespace delvaro
