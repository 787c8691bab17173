// EnemyPhase: every enemy of one kind steps on, turns when blocked, or catches the player.
#include "ui/form.h"

namespace delvaro {

namespace {

// The heading a blocked enemy tries next, in its kind's order of turns.
uint8_t NextHeading(const EnemyKindInfo& enemy, uint8_t heading) {
    for (int i = 0; i < 3; ++i)
        if (enemy.turns[i] == heading) return enemy.turns[i + 1];
    return enemy.turns[0];
}

}  // namespace

bool TForm1::EnemyPhase(EnemyKind kind) {
    WorldState& w = World;
    const EnemyKindInfo& enemy = InfoOf(kind);
    ObjectTable& table = w.*enemy.table;
    uint8_t* heading = w.*enemy.heading;
    const CellKind cellKind = enemy.cell;
    const int tileRow = enemy.tileRow;

    for (int slot = 0; slot < table.High; ++slot) {
        if (table.Slots[slot].X < 0) continue;
        const int32_t x = table.Slots[slot].X, y = table.Slots[slot].Y;
        const uint8_t h = heading[slot];
        int32_t tx = x, ty = y;
        switch (h) {
            case HeadingDown: ty += CellSize; break;
            case HeadingLeft: tx -= CellSize; break;
            case HeadingRight: tx += CellSize; break;
            default: ty -= CellSize; break;  // up
        }
        const TilePos facing{FacingColumn(h), tileRow};
        const CellKind target = w.CellAt(tx, ty);

        if (target == Player) {
            // It turns to face the player and catches them; it does not enter the cell.
            DrawTile(facing, x, y);
            return LoseLife("Вас догнал враг") == LevelFlow::Ended;
        }
        if (target != Empty) {
            // Blocked: show the direction just tried, and turn for the next tick.
            DrawTile(facing, x, y);
            heading[slot] = NextHeading(enemy, h);
            continue;
        }
        table.Slots[slot] = Slot{tx, ty};
        MoveOneCell(cellKind, facing, x, y, tx, ty);
    }
    return false;
}

}  // namespace delvaro
