// startlevel: the wipe, the loading display, the map read column by column, the view.
#include <cstdio>

#include "ui/form.h"
#include "world/bmp_reader.h"

namespace delvaro {

// Takes map LevelNumber into LevelPicture; on failure shows the message and says false.
bool TForm1::LoadLevelPicture() {
    // Only 1 selects level files; any other value takes the built-in map. LevelNumber counts from
    // 1, so level 1 is level[0], and nothing here checks its range.
    if (World.ExternalLevels != 1) {
        LevelPicture = level[World.LevelNumber - 1];
        return true;
    }
    const LevelFileName name(World.LevelNumber);
    size_t length = 0;
    uint64_t fileSize = 0;
    // Starting from Unreadable lets a failed ReadFile skip the parser and still reach the refusal
    // below with a matching message.
    BmpStatus status = BmpStatus::Unreadable;
    if (platform_.ReadFile(name.c_str(), LevelFileBuffer, LevelFileCapacity, &length, &fileSize))
        status = ReadMapBitmap(LevelFileBuffer, length, fileSize, LevelPicture);
    if (status == BmpStatus::Ok) return true;
    // The loading display is taken down and repainted first, so that it is no longer on screen
    // while the message shows.
    SetLabelVisible(Label9, false);
    SetGaugeVisible(false);
    platform_.RepaintNow();
    platform_.ShowMessage(RefusalMessage(status));
    return false;
}

// Wipes first and loads second, so a refused map leaves an empty world with GameHalted at 1 and
// this call never starts the clock. On success the flag drops only once the field, player and view
// are all in place.
void TForm1::startlevel() {
    const int W = Width, H = Height;
    WorldState& w = World;

    // 1. Wipe the world.
    w.BlastPhase = 1;
    for (uint8_t& cell : w.Grid) cell = Empty;
    w.BlastQueueA.Clear();
    w.BlastQueueB.Clear();
    w.BombTable.Clear();
    w.DiamondTable.Clear();
    w.StoneTable.Clear();
    // Clearing a table resets positions only, so the motion flags are zeroed separately, over the
    // full capacity.
    for (int i = 0; i < SlotCapacity; ++i) {
        w.BombFalling[i] = 0;
        w.DiamondFalling[i] = 0;
        w.StoneFalling[i] = 0;
    }
    w.YellowEnemyTable.Clear();
    w.OliveEnemyTable.Clear();
    for (int i = 0; i < SlotCapacity; ++i) {
        w.YellowHeading[i] = HeadingUp;
        w.OliveHeading[i] = HeadingUp;
    }

    // 2. Reset the head-up display.
    WriteCounter(Label2, 0);
    WriteCounter(Label10, 0);
    WriteCounter(Label11, 0);
    SetLabelText(Label7, "");

    // 3. The loading caption and gauge, on screen before the map is read.
    MoveLabel(Label9, (W - Label9.Width) / 2, (H - Label9.Height) / 2);
    Gauge1.Left = Label9.Left;
    Gauge1.Top = Label9.Top + Label9.Height + 10;
    SetLabelVisible(Label9, true);
    SetGaugeVisible(true);
    Damage.Add(ScreenRect(Gauge1));
    platform_.RepaintNow();

    // 4.
    w.MovedThisTick = 0;
    w.GameHalted = 1;

    // 5. Take the map.
    if (!LoadLevelPicture()) return;

    // 6.
    w.PlayerX = -1;
    Gauge1.Progress = 0;
    Gauge1.MaxValue = GridColumns;

    // 7. Read the map column by column, each column from the top.
    loadingField_ = true;
    // The scan runs in the order of CellIndex, so table slots fill by column, then by row. Column
    // 2, row 3 is pixel (60, 90) and index 2 * 40 + 3 = 83.
    for (int x = 0; x < GridColumns; ++x) {
        for (int y = 0; y < GridRows; ++y) {
            const int32_t px = x * CellSize, py = y * CellSize;
            SetTarget(px, py);
            const Rgb colour = LevelPicture.At(x, y);
            CellKind kind = KindOfColour(colour);
            TilePos tile = TileBlack;
            switch (kind) {
                case Bomb: {
                    tile = TileBomb;
                    int slot = w.BombTable.Add(px, py);
                    // A full table gives -1, which must not index the flags; the cell still goes
                    // into the grid and is drawn.
                    if (slot >= 0) w.BombFalling[slot] = 0;
                    break;
                }
                case Stone: {
                    tile = TileStone;
                    int slot = w.StoneTable.Add(px, py);
                    if (slot >= 0) w.StoneFalling[slot] = 0;
                    break;
                }
                case Diamond: {
                    tile = TileDiamond;
                    int slot = w.DiamondTable.Add(px, py);
                    if (slot >= 0) w.DiamondFalling[slot] = 0;
                    AddToCounter(Label2, 1);
                    break;
                }
                case HardWall: tile = TileHardWall; break;
                case ExtraLife: tile = TileExtraLife; break;
                case SoftWall: tile = TileSoftWall; break;
                case BombCrate: tile = TileBombCrate; break;
                case Earth: tile = TileEarth; break;
                case Player:
                    // The first start in scan order wins: the leftmost column, then the topmost
                    // row.
                    if (w.PlayerX == -1) {
                        tile = TilePlayerDown;
                        w.PlayerX = px;
                        w.PlayerY = py;
                    } else {
                        // A second start in the map is an empty tunnel: nothing the
                        // player could never remove may be counted for it.
                        kind = Empty;
                    }
                    break;
                case YellowEnemy: {
                    tile = TileYellowDown;
                    int slot = w.YellowEnemyTable.Add(px, py);
                    if (slot >= 0) w.YellowHeading[slot] = HeadingUp;
                    AddToCounter(Label10, 1);
                    break;
                }
                case OliveEnemy: {
                    tile = TileOliveDown;
                    int slot = w.OliveEnemyTable.Add(px, py);
                    if (slot >= 0) w.OliveHeading[slot] = HeadingUp;
                    AddToCounter(Label11, 1);
                    break;
                }
                case Empty: break;
            }
            // Written after the switch because a repeated start has its kind changed to Empty
            // there.
            w.Grid[CellIndex(px, py)] = kind;
            SetSource(tile);
            drawitem();
            if (colour == MapBlack) BlankCell(px, py);
        }
        SetGaugeProgress(x);
    }

    // 8. A map without a start puts the player at column 1, row 1.
    if (w.PlayerX == -1) {
        w.PlayerX = CellSize;
        w.PlayerY = CellSize;
        w.Grid[CellIndex(CellSize, CellSize)] = Player;
        DrawTile(TilePlayerDown, CellSize, CellSize);
    }

    // 9. Show the level.
    loadingField_ = false;
    Damage.Add(ScreenRect(Image1));
    SetPointer(false);
    // Puts the top left corner of the player's cell at the window's centre. With W 800 and PlayerX
    // 300 the image goes to 250 - 150 = 100, and 100 + 300 is 400.
    MoveImage(Image1, (W - w.PlayerX) / 2 - w.PlayerX / 2, (H - w.PlayerY) / 2 - w.PlayerY / 2);
    Image1.Width = FieldWidth;
    Image1.Height = FieldHeight;
    SetLabelVisible(Label9, false);
    SetGaugeVisible(false);
    char caption[32];
    std::snprintf(caption, sizeof caption, "Уровень %d", static_cast<int>(w.LevelNumber));
    SetLabelText(Label7, caption);
    // Centred after the text is set, so the width is read with the new caption in place.
    MoveLabel(Label7, (W - Label7.Width) / 2, Label7.Top);
    w.GameHalted = 0;
    SetClock(true);
}

}  // namespace delvaro
