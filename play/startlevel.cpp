// startlevel: the wipe, the loading display, the map read column by column, the view.
#include <cstdio>

#include "ui/form.h"
#include "world/bmp_reader.h"

namespace delvaro {

namespace {

// The grid empty, the blast queues and object tables cleared, every motion flag at rest
// and every enemy heading up.
void WipeWorld(WorldState& w) {
    w.BlastPhase = 1;
    for (uint8_t& cell : w.Grid) cell = Empty;
    w.GridHash = EmptyGridHash();
    for (auto& table : w.RestingAt)
        for (uint16_t& at : table) at = 0;
    for (const ObjectTableInfo& info : ObjectTables) {
        (w.*info.table).Clear();
        if (uint8_t* perSlot = PerSlotOf(w, info))
            for (int i = 0; i < SlotCapacity; ++i) perSlot[i] = info.perSlotAtStart;
    }
}

// An object read from the map goes into the first free slot of its table with the
// given motion flag or heading; a full table leaves it unrecorded.
void Record(ObjectTable& table, uint8_t* perSlot, uint8_t value, int32_t x, int32_t y) {
    const int slot = table.Add(x, y);
    if (slot >= 0) perSlot[slot] = value;
}

}  // namespace

// Takes map LevelNumber into LevelPicture; on failure shows the message and says false.
bool TForm1::LoadLevelPicture() {
    if (World.ExternalLevels != 1) {
        LevelPicture = level[World.LevelNumber - 1];
        return true;
    }
    const LevelFileName name(World.LevelNumber);
    size_t length = 0;
    uint64_t fileSize = 0;
    BmpStatus status = BmpStatus::Unreadable;
    if (platform_.ReadFile(name.c_str(), LevelFileBuffer, LevelFileCapacity, &length, &fileSize))
        status = ReadMapBitmap(LevelFileBuffer, length, fileSize, LevelPicture);
    if (status == BmpStatus::Ok) return true;
    SetLabelVisible(Label9, false);
    SetGaugeVisible(false);
    platform_.RepaintNow();
    platform_.ShowMessage(RefusalMessage(status));
    ReturnToTitle();
    return false;
}

void TForm1::startlevel() {
    WipeWorld(World);
    ClearLevelCounters();
    ShowLoadingDisplay();
    World.MovedThisTick = 0;
    World.GameHalted = 1;
    if (!LoadLevelPicture()) return;
    ReadLevelPicture();
    ShowLevel();
}

// What is left to do starts at nothing and is counted up as the map is read; the
// caption is blank while the level loads.
void TForm1::ClearLevelCounters() {
    WriteCounter(Label2, 0);
    WriteCounter(Label10, 0);
    WriteCounter(Label11, 0);
    SetLabelText(Label7, "");
}

// The loading caption and gauge, on screen before the map is read.
void TForm1::ShowLoadingDisplay() {
    MoveLabel(Label9, (Width - Label9.Width) / 2, (Height - Label9.Height) / 2);
    Gauge1.Left = Label9.Left;
    Gauge1.Top = Label9.Top + Label9.Height + 10;
    SetLabelVisible(Label9, true);
    SetGaugeVisible(true);
    Damage.Add(ScreenRect(Gauge1));
    platform_.RepaintNow();
}

// The map column by column, each column from the top, the gauge stepping once a
// column; a map without a start puts the player at column 1, row 1.
void TForm1::ReadLevelPicture() {
    World.PlayerX = -1;
    const MapCell start = StartOfMap(LevelPicture);
    Gauge1.Progress = 0;
    Gauge1.MaxValue = GridColumns;
    loadingField_ = true;
    for (int x = 0; x < GridColumns; ++x) {
        for (int y = 0; y < GridRows; ++y) PlaceCell(x, y, start);
        SetGaugeProgress(x);
    }
    if (World.PlayerX == -1) {
        World.PlayerX = CellSize;
        World.PlayerY = CellSize;
        World.SetCell(CellSize, CellSize, Player);
        DrawTile(TilePlayerDown, CellSize, CellSize);
    }
}

// One cell of the map: its kind in the grid, an object in its table, a thing to do in
// its counter, and its tile on the field.
void TForm1::PlaceCell(int x, int y, MapCell start) {
    WorldState& w = World;
    const int32_t px = x * CellSize, py = y * CellSize;
    const Colour colour = LevelPicture.At(x, y);
    CellKind kind = KindOfColour(colour);
    switch (kind) {
        case Bomb: Record(w.BombTable, w.BombFalling, 0, px, py); break;
        case Stone: Record(w.StoneTable, w.StoneFalling, 0, px, py); break;
        case Diamond:
            Record(w.DiamondTable, w.DiamondFalling, 0, px, py);
            AddToCounter(Label2, 1);
            break;
        case YellowEnemy:
        case OliveEnemy: {
            const EnemyKindInfo& enemy = EnemyOfCell(kind);
            Record(w.*enemy.table, w.*enemy.heading, HeadingUp, px, py);
            AddToCounter(this->*enemy.counter, 1);
            break;
        }
        case Player:
            if (MapCell{x, y} == start) {
                w.PlayerX = px;
                w.PlayerY = py;
            } else {
                // A second start in the map is an empty tunnel: nothing the player
                // could never remove may be counted for it.
                kind = Empty;
            }
            break;
        default: break;  // the rest is only its kind and its tile
    }
    w.SetCell(px, py, kind);
    DrawTile(TileOfKind(kind), px, py);
    if (colour == ClBlack) BlankCell(px, py);
}

// The field goes on screen at once, centred on the player, with the level's caption;
// the level runs.
void TForm1::ShowLevel() {
    loadingField_ = false;
    Damage.Add(ScreenRect(Image1));
    SetPointer(false);
    PlaceField(CentredView(Width, World.PlayerX), CentredView(Height, World.PlayerY));
    Image1.Width = FieldWidth;
    Image1.Height = FieldHeight;
    SetLabelVisible(Label9, false);
    SetGaugeVisible(false);
    char caption[32];
    std::snprintf(caption, sizeof caption, "Уровень %d", static_cast<int>(World.LevelNumber));
    SetLabelText(Label7, caption);
    MoveLabel(Label7, (Width - Label7.Width) / 2, Label7.Top);
    World.GameHalted = 0;
    SetClock(true);
}

}  // namespace delvaro
