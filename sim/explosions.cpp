// exploy: one 3 by 3 blast, and the chain it sets off on its diagonals for the next tick.
#include "ui/form.h"

namespace delvaro {

bool TForm1::exploy(int32_t X, int32_t Y) {
    WorldState& w = World;
    w.BombTable.Remove(X, Y);

    // The centre, then once round it clockwise from the lower left. The order decides
    // which of two cells a blast reaches first.
    const Slot cells[9] = {
        {X, Y},
        {X - CellSize, Y + CellSize},
        {X - CellSize, Y},
        {X - CellSize, Y - CellSize},
        {X, Y - CellSize},
        {X + CellSize, Y - CellSize},
        {X + CellSize, Y},
        {X + CellSize, Y + CellSize},
        {X, Y + CellSize},
    };

    for (const Slot& c : cells) {
        const int32_t cx = c.X, cy = c.Y;
        const CellKind kind = w.CellAt(cx, cy);
        switch (kind) {
            case HardWall:
                continue;  // nothing breaks it; beyond the grid's edge counts as wall too
            case Bomb:
            case BombCrate:
                // Only a bomb on a diagonal goes off, one tick later; one straight beside
                // the centre is destroyed without exploding.
                if (cx != X && cy != Y) w.OtherBlastQueue().Add(cx, cy);
                w.BombTable.Remove(cx, cy);
                break;
            case Stone: w.StoneTable.Remove(cx, cy); break;
            case YellowEnemy:
            case OliveEnemy: {
                const EnemyKindInfo& enemy = EnemyOfCell(kind);
                AddToCounter(this->*enemy.counter, -1);
                platform_.Cue(SoundCue::EnemyKilled);
                (w.*enemy.table).Remove(cx, cy);
                if (win_check()) return true;
                break;
            }
            case Diamond: return LoseLife("Взрывная волна уничтожила алмаз") == LevelFlow::Ended;
            case Player: return LoseLife("Вы погибли от взрывной волны") == LevelFlow::Ended;
            default:  // Empty, Earth, SoftWall, ExtraLife: cleared, nothing more
                break;
        }
        w.SetCell(cx, cy, Empty);
        DrawTile(TileDebris, cx, cy);
    }
    return false;
}

}  // namespace delvaro
