// EnemyPhase: every enemy of one kind steps on, turns when blocked, or catches the player.
#include "ui/form.h"

namespace delvaro {

namespace {

// Yellow enemies turn clockwise (down, left, up, right), olive ones anticlockwise
// (down, right, up, left).
uint8_t NextHeading(EnemyKind kind, uint8_t heading) {
    if (kind == EnemyKind::Yellow) {
        switch (heading) {
            case HeadingDown: return HeadingLeft;
            case HeadingLeft: return HeadingUp;
            case HeadingUp: return HeadingRight;
            default: return HeadingDown;
        }
    }
    switch (heading) {
        case HeadingDown: return HeadingRight;
        case HeadingRight: return HeadingUp;
        case HeadingUp: return HeadingLeft;
        default: return HeadingDown;
    }
}

}  // namespace

bool TForm1::EnemyPhase(EnemyKind kind) {
    WorldState& w = World;
    const bool yellow = kind == EnemyKind::Yellow;
    ObjectTable& table = yellow ? w.YellowEnemyTable : w.OliveEnemyTable;
    uint8_t* heading = yellow ? w.YellowHeading : w.OliveHeading;
    const CellKind cellKind = yellow ? YellowEnemy : OliveEnemy;
    const int tileRow = yellow ? TileYellowDown.y : TileOliveDown.y;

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
            heading[slot] = NextHeading(kind, h);
            continue;
        }
        table.Slots[slot] = Slot{tx, ty};
        MoveOneCell(cellKind, facing, x, y, tx, ty);
    }
    return false;
}

}  // namespace delvaro
