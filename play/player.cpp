// The arrow keys: walk, dig, collect, push, throw (Ctrl) and eat (Shift), once per tick.
#include "ui/form.h"

namespace delvaro {

struct ArrowDirection {
    uint16_t key;
    int32_t dx, dy;  // towards the neighbour
    TilePos tile;    // the player facing that way
    bool sideways;   // Left and Right: can push, and use up the tick even when blocked
};

namespace {

constexpr ArrowDirection Directions[] = {
    {VK_LEFT, -CellSize, 0, TilePlayerLeft, true},
    {VK_RIGHT, CellSize, 0, TilePlayerRight, true},
    {VK_UP, 0, -CellSize, TilePlayerUp, false},
    {VK_DOWN, 0, CellSize, TilePlayerDown, false},
};

const ArrowDirection* DirectionOfKey(uint16_t key) {
    for (const ArrowDirection& d : Directions)
        if (d.key == key) return &d;
    return nullptr;
}

// The view jumps when the player walks onto every seventh column or row.
constexpr int32_t ViewJump = 7 * CellSize;
bool IsRecentringX(int32_t x) { return x > 0 && x < FieldWidth && x % ViewJump == 0; }
bool IsRecentringY(int32_t y) { return y > 0 && y < FieldHeight && y % ViewJump == 0; }

}  // namespace

// Takes what the cell at (x, y) of kind `kind` holds: a bomb crate, an extra life or a
// diamond; earth is only heard being dug. Collecting the last diamond may end the level,
// before the cell is touched.
LevelFlow TForm1::Collect(CellKind kind, int32_t x, int32_t y) {
    switch (kind) {
        case BombCrate:
            AddToCounter(Label14, BombsPerCrate);
            platform_.Cue(SoundCue::BombCrate);
            break;
        case ExtraLife:
            AddToCounter(Label4, 1);
            platform_.Cue(SoundCue::ExtraLife);
            break;
        case Earth: platform_.Cue(SoundCue::Dig); break;
        case Diamond:
            AddToCounter(Label2, -1);
            platform_.Cue(SoundCue::Diamond);
            if (win_check()) return LevelFlow::Ended;
            World.DiamondTable.Remove(x, y);
            break;
        default: break;
    }
    return LevelFlow::Continues;
}

void TForm1::ArrowKey(uint16_t Key, ShiftState Shift) {
    WorldState& w = World;

    // The player acts once between two ticks, and only while the clock runs.
    if (w.MovedThisTick == 1) return;
    if (!Timer1.Enabled) return;
    const ArrowDirection* d = DirectionOfKey(Key);
    if (d == nullptr) return;

    const int32_t nx = w.PlayerX + d->dx, ny = w.PlayerY + d->dy;  // the neighbour
    const CellKind N = w.CellAt(nx, ny);

    // The player faces the arrow's way; Left and Right use up the tick even when blocked.
    if (d->sideways) w.MovedThisTick = 1;

    if (InfoOf(N).blocksPlayer) {
        PushOrTurn(*d, nx, ny, N);
        return;
    }

    // Whatever else the neighbour holds, the player has acted.
    w.MovedThisTick = 1;
    if (Shift.Ctrl) {
        ThrowBomb(*d, nx, ny, N);
        return;
    }
    if (Shift.Shift) {
        EatNeighbour(*d, nx, ny, N);
        return;
    }
    Walk(*d, nx, ny, N);
}

// Blocked: push a stone or bomb with open space beyond it, or just turn.
void TForm1::PushOrTurn(const ArrowDirection& d, int32_t nx, int32_t ny, CellKind N) {
    WorldState& w = World;
    const int32_t bx = nx + d.dx, by = ny;  // the cell beyond
    if (!d.sideways || (N != Stone && N != Bomb) || w.CellAt(bx, by) != Empty) {
        DrawTile(d.tile, w.PlayerX, w.PlayerY);
        return;
    }
    platform_.Cue(SoundCue::Push);
    const bool stone = N == Stone;
    ObjectTable& table = stone ? w.StoneTable : w.BombTable;
    SetClock(false);
    // The object keeps its slot and its motion flag.
    int slot = table.Find(nx, ny);
    if (slot >= 0) {
        table.Slots[slot].X = bx;
        w.SetCell(bx, by, N);
        DrawTile(stone ? TileStone : TileBomb, bx, by);
    }
    SetClock(true);
    MoveOneCell(Player, d.tile, w.PlayerX, w.PlayerY, nx, ny);
    w.PlayerX = nx;  // a push never moves the view
}

// Ctrl: throw a bomb into the neighbouring earth or tunnel; the player stays and turns.
void TForm1::ThrowBomb(const ArrowDirection& d, int32_t nx, int32_t ny, CellKind N) {
    WorldState& w = World;
    const int bombs = ReadCounter(Label14);
    if (bombs > 0 && (N == Empty || N == Earth)) {
        WriteCounter(Label14, bombs - 1);
        platform_.Cue(SoundCue::BombThrown);
        SetClock(false);
        int slot = w.BombTable.Add(nx, ny);
        if (slot >= 0) {
            w.BombFalling[slot] = 0;
            w.SetCell(nx, ny, Bomb);
            DrawTile(TileBomb, nx, ny);
        }
        SetClock(true);
    }
    DrawTile(d.tile, World.PlayerX, World.PlayerY);
}

// Shift: eat the neighbouring cell; the player stays and turns.
void TForm1::EatNeighbour(const ArrowDirection& d, int32_t nx, int32_t ny, CellKind N) {
    if (InfoOf(N).edible) {
        // Earth holds nothing to collect.
        if (Collect(N, nx, ny) == LevelFlow::Ended) return;
        World.SetCell(nx, ny, Empty);
        DrawTile(TileBlack, nx, ny);
    }
    DrawTile(d.tile, World.PlayerX, World.PlayerY);
}

// Walk: dig, collect, or run into an enemy; onto every seventh column or row the view
// jumps after the step.
void TForm1::Walk(const ArrowDirection& d, int32_t nx, int32_t ny, CellKind N) {
    WorldState& w = World;
    const int32_t oldX = w.PlayerX, oldY = w.PlayerY;
    w.PlayerX = nx;
    w.PlayerY = ny;
    // Left and Right can only mark the column, Up and Down only the row.
    const bool recentre = d.sideways ? IsRecentringX(nx) : IsRecentringY(ny);
    w.MovedThisTick = 1;
    // Empty and earth hold nothing; the step itself digs the earth away.
    if (Collect(N, nx, ny) == LevelFlow::Ended) return;
    if (N == YellowEnemy || N == OliveEnemy) {
        // The step is never drawn; the level start that follows places the player anew.
        if (LoseLife("Вы натолкнулись на врага") == LevelFlow::Ended) return;
    }
    MoveOneCell(Player, d.tile, oldX, oldY, nx, ny);
    if (win_check()) return;

    if (recentre) {
        SetClock(false);
        if (d.sideways)
            CentreViewHorizontal();
        else
            CentreViewVertical();
        SetClock(true);
    }
}

}  // namespace delvaro
