// Timer1Timer: one tick of the game clock, and the falling-object pass it runs for
// bombs, then diamonds, then stones.
#include "ui/form.h"

namespace delvaro {

void TForm1::Timer1Timer() {
    WorldState& w = World;

    // The player may act once more before the next tick.
    w.MovedThisTick = 0;

    // Bombs, then diamonds, then stones fall, roll or land.
    if (FallingPass(w.BombTable, w.BombFalling, Bomb, TileBomb, TileBomb, "") == LevelFlow::Ended)
        return;
    if (FallingPass(w.DiamondTable, w.DiamondFalling, Diamond, TileDiamond, TileDiamondCrush,
                    "На голову упал алмаз") == LevelFlow::Ended)
        return;
    if (FallingPass(w.StoneTable, w.StoneFalling, Stone, TileStone, TileStoneCrush,
                    "На голову упал камень") == LevelFlow::Ended)
        return;

    // Detonation: the queue that is current now goes off, slot by slot. The blasts it
    // sets off wait in the other queue for the next tick.
    ObjectTable& queue = w.CurrentBlastQueue();
    bool heard = false;  // however many bombs go off in a tick, they are heard as one blast
    for (int i = 0; i < queue.High; ++i) {
        if (queue.Slots[i].X < 0) continue;
        if (!heard) platform_.Cue(SoundCue::Blast);
        heard = true;
        const bool stoppedEarly = exploy(queue.Slots[i].X, queue.Slots[i].Y);
        queue.Slots[i].X = -1;
        if (stoppedEarly) return;
    }

    // Yellow enemies, then olive ones.
    if (EnemyPhase(EnemyKind::Yellow)) return;
    if (EnemyPhase(EnemyKind::Olive)) return;

    // This tick's chain reactions go off in the next one.
    w.BlastPhase ^= 1;
}

void TForm1::MoveObject(ObjectTable& table, uint8_t* falling, int slot, CellKind kind, int32_t x,
                        int32_t y, int32_t nx, int32_t ny, TilePos tile) {
    table.Slots[slot] = Slot{nx, ny};
    falling[slot] = 1;
    MoveOneCell(kind, tile, x, y, nx, ny);
}

LevelFlow TForm1::FallingPass(ObjectTable& table, uint8_t* falling, CellKind kind, TilePos tile,
                              TilePos crushTile, std::string_view cause) {
    WorldState& w = World;
    // What changed around an object since this table's last pass began, or since this
    // pass began: an object at rest that found nothing to do then, with nothing changed
    // below it or beside it, would find nothing to do now either.
    const int which = kind == Bomb      ? FallingBombs
                      : kind == Diamond ? FallingDiamonds
                                        : FallingStones;
    uint64_t* changed = w.ChangedRows[which];
    uint64_t before[GridColumns];
    for (int c = 0; c < GridColumns; ++c) {
        before[c] = changed[c];
        changed[c] = 0;
    }
    uint16_t* restingAt = w.RestingAt[which];
    for (int slot = 0; slot < table.High; ++slot) {
        if (table.Slots[slot].X < 0) continue;
        const int32_t x = table.Slots[slot].X, y = table.Slots[slot].Y;
        if (restingAt[slot] != 0 && falling[slot] == 0 && InGrid(x, y)) {
            const int column = x / CellSize, row = y / CellSize;
            if (restingAt[slot] == column * GridRows + row + 1 && SkipSettled) {
                uint64_t around = before[column] | changed[column];
                if (column > 0) around |= before[column - 1] | changed[column - 1];
                if (column + 1 < GridColumns) around |= before[column + 1] | changed[column + 1];
                if (((around >> row) & 3) == 0) continue;
            }
        }
        restingAt[slot] = 0;
        const CellKind below = w.CellAt(x, y + CellSize);

        // Fall.
        if (below == Empty) {
            MoveObject(table, falling, slot, kind, x, y, x, y + CellSize, tile);
            continue;
        }

        // Impact: a moving object meets whatever is below it.
        if (falling[slot] == 1) {
            if (kind == Bomb) {
                // A bomb explodes on anything it lands on, in this same tick.
                w.CurrentBlastQueue().Add(x, y);
                continue;
            }
            if (InfoOf(below).struck) {
                switch (below) {
                    case YellowEnemy:
                    case OliveEnemy: {
                        const EnemyKindInfo& enemy = EnemyOfCell(below);
                        AddToCounter(this->*enemy.counter, -1);
                        platform_.Cue(SoundCue::EnemyKilled);
                        if (win_check()) return LevelFlow::Ended;
                        (w.*enemy.table).Remove(x, y + CellSize);
                        MoveObject(table, falling, slot, kind, x, y, x, y + CellSize, crushTile);
                        break;
                    }
                    case ExtraLife:
                        MoveObject(table, falling, slot, kind, x, y, x, y + CellSize, tile);
                        break;
                    case Bomb:
                    case BombCrate:
                        // The object stays where it is, inside the blast it set off.
                        w.CurrentBlastQueue().Add(x, y + CellSize);
                        table.Remove(x, y);
                        break;
                    default:  // Player
                        return LoseLife(cause);
                }
                continue;
            }
            // Anything else below: it has landed, and may roll off at once.
            platform_.Cue(SoundCue::Landing);
        }

        // Roll or rest: right before left, only into an open side with open space below it.
        if (InfoOf(below).rolledOff) {
            if (w.CellAt(x + CellSize, y) == Empty &&
                w.CellAt(x + CellSize, y + CellSize) == Empty) {
                MoveObject(table, falling, slot, kind, x, y, x + CellSize, y, tile);
                continue;
            }
            if (w.CellAt(x - CellSize, y) == Empty &&
                w.CellAt(x - CellSize, y + CellSize) == Empty) {
                MoveObject(table, falling, slot, kind, x, y, x - CellSize, y, tile);
                continue;
            }
        }
        falling[slot] = 0;
        if (InGrid(x, y)) restingAt[slot] = static_cast<uint16_t>(CellIndex(x, y) + 1);
    }
    return LevelFlow::Continues;
}

}  // namespace delvaro
