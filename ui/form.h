// TForm1: the main window. It owns the WorldState, every picture, label and panel,
// and receives the three kinds of events that drive the game.
//
// The member functions are defined by subsystem: ui/ (window, HUD, view, drawing),
// world/ (level start), sim/ (tick, falling objects, enemies, blasts) and play/
// (commands, player actions, lives and level outcome).
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/embedded.h"
#include "platform/platform.h"
#include "ui/controls.h"
#include "ui/pictures.h"
#include "ui/tiles.h"
#include "ui/view.h"
#include "world/level_files.h"
#include "world/map_facts.h"
#include "world/map_picture.h"
#include "world/world_state.h"

namespace delvaro {

// What a rule that may end the level reports to its caller. A caller that gets Ended
// must stop its own work at once: the level it was working on is gone.
enum class [[nodiscard]] LevelFlow : uint8_t{Continues, Ended};

enum class EnemyKind : uint8_t { Yellow, Olive };

// An arrow key's way: its neighbour, the player's tile facing it (play/player.cpp).
struct ArrowDirection;

// Where a new game takes its levels from. The Enter key asks when "level1.bmp" is
// there; the harnesses say which.
enum class LevelSource : uint8_t { AskIfFilesFound, BuiltIn, External };

// A new game's lives and bombs, and the bombs a crate holds.
constexpr int StartingLives = 3;
constexpr int StartingBombs = 5;
constexpr int BombsPerCrate = 5;

// The play field's corner, along one side of a window `side` pixels long, that puts the
// player's cell's corner at `player` on the window's centre line. Nothing clamps it; the
// halves truncate toward zero.
constexpr int32_t CentredView(int side, int32_t player) { return (side - player) / 2 - player / 2; }

// The small tiles beside the head-up counters: each cell tile shrunk three times.
constexpr int CounterTileSize = CellSize / 3;
// The gap between "Пауза" and the edge of the play field it stands along.
constexpr int PauseNoticeMargin = 6;

class TForm1 {
public:
    explicit TForm1(Platform& platform);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // ---- event handlers -------------------------------------------------------
    void FormCreate();
    void FormKeyDown(uint16_t Key, ShiftState Shift);
    void FormClose();
    void Timer1Timer();
    void ApplicationEvents1Activate();
    void ApplicationEvents1Deactivate();

    // ---- the game's own procedures -------------------------------------------
    // A new game at `level`: full lives and bombs, the help and title hidden, the
    // levels taken from `source`, then the level start. The Enter key's work once it
    // has been confirmed, and the one way every harness starts a game.
    void NewGame(int32_t level, LevelSource source);
    void startlevel();
    void drawitem();
    void drawturn();
    void BlankCell(int32_t X, int32_t Y);
    [[nodiscard]] bool win_check();
    // True when the blast stopped early: it cost a life or ended the level.
    [[nodiscard]] bool exploy(int32_t X, int32_t Y);
    // True when an enemy caught the player.
    [[nodiscard]] bool EnemyPhase(EnemyKind kind);
    // Takes one life; an empty cause is the restart command's cause-less form.
    LevelFlow LoseLife(std::string_view cause);
    void CentreViewHorizontal();
    void CentreViewVertical();
    bool AskWithClockStopped(std::string_view question);

    // ---- around the design: the view held at the edges, the pause shown, the title
    // screen after a game, the extra keys and the counters' tiles (ui/player_aids.cpp)
    // The play field at the corner the centred view gives it, shown as `View` has it.
    void PlaceField(int32_t left, int32_t top);
    // The view changed (the V key): the field moves at once.
    void SetView(ViewKind kind);
    // "Пауза" over the play field: shown while the player's pause (the pause key, a lost
    // focus) holds a level in play; any start of the clock takes it away.
    void ShowPauseNotice(bool shown);
    // A game has ended or a level failed to load: "Пауза" goes, and the title, the
    // help and the prompt come back on screen when `TitleAfterGame` asks for it.
    void ReturnToTitle();
    // The player's cell on the screen while a level's field is shown there; empty else.
    IRect PlayerCellOnScreen() const;

    // ---- the state ------------------------------------------------------------
    WorldState World{};

    TImage Image1;  // the play field
    TImage image2;  // the title picture
    TImage Image3;  // the tile atlas, hidden
    TLabel Label9;  // "ЗАГРУЗКА"
    TGauge Gauge1;
    TPanel Panel1;  // the head-up display on the top edge
    TPanel Panel2;  // the help on the keys along the bottom edge
    TTimer Timer1;

    // Head-up display (Panel1).
    TLabel Label3, Label4, Label13, Label14, Label7, Label6, Label2, Label10, Label11;
    // Help panel (Panel2).
    TLabel Label1, Label12, Label5, Label8;
    // The H key, between the arrows and the commands on their last line.
    TLabel ShowMeHelp;

    // The built-in maps level1 to level15, and the map being read.
    MapPicture level[BuiltInLevels];
    MapPicture LevelPicture;

    // Cache-line aligned for the row copies into the window.
    alignas(64) uint32_t PlayField[FieldWidth * FieldHeight];
    uint32_t TileAtlas[AtlasWidth * AtlasHeight];
    uint32_t TitlePicture[TitleWidth * TitleHeight];

    // Scratch space for reading a level file.
    uint8_t LevelFileBuffer[LevelFileCapacity];

    // While false, drawitem, drawturn and BlankCell do nothing at all (no rule reads
    // back what they draw): a search that plays out many futures of a level draws none
    // of them.
    bool DrawCells = true;
    // While true, a falling pass leaves out the objects at rest whose surroundings have
    // not changed since they last found nothing to do; false visits every one, with the
    // same outcome, only slower.
    bool SkipSettled = true;
    // The built-in level a new game of the Enter key starts at (delvaro --level);
    // the player's own level files still begin with "level1.bmp".
    int32_t FirstBuiltInLevel = 1;
    int Width = 0;  // the window's size, set by FormCreate
    int Height = 0;
    DamageList Damage;

    // The additions around the design. Off, as the harnesses leave them, the game is
    // exactly as designed; the game itself turns TitleAfterGame on.
    ViewKind View = ViewKind::Centred;
    bool TitleAfterGame = false;
    // Where the centred view puts the field; the field stands there in that view.
    int32_t CentredLeft = 0, CentredTop = 0;
    TLabel PauseNotice;  // "Пауза"
    TLabel KeyExtras;    // the help's lines for P, M and V
    // Beside Label2, Label10 and Label11: a diamond, a yellow and an olive enemy.
    TImage CounterTiles[3];
    uint32_t CounterTilePixels[3][CounterTileSize * CounterTileSize];

    // ---- window-model helpers -------------------------------------------------
    // Sets a label's text; an auto-sized label takes the width of its longest line.
    void SetLabelText(TLabel& label, std::string_view text);
    void MoveLabel(TLabel& label, int left, int top);
    void SetLabelVisible(TLabel& label, bool visible);
    void SetGaugeVisible(bool visible);
    void SetGaugeProgress(int progress);
    void MoveImage(TImage& image, int left, int top);
    void SetImageVisible(TImage& image, bool visible);
    void SetPanelHeight(TPanel& panel, int height);
    void SetPanelVisible(TPanel& panel, bool visible);
    void SetPointer(bool visible);
    // The game clock: on starts a fresh interval, off cancels the pending tick.
    void SetClock(bool on);

    // A label's rectangle on the screen, and a panel's.
    IRect ScreenRect(const TLabel& label) const;
    IRect ScreenRect(const TPanel& panel) const;
    IRect ScreenRect(const TGauge& gauge) const;
    IRect ScreenRect(const TImage& image) const;

    // The head-up counters live only as their labels' texts.
    static int ReadCounter(const TLabel& label);
    void WriteCounter(TLabel& label, int value);
    void AddToCounter(TLabel& label, int delta) { WriteCounter(label, ReadCounter(label) + delta); }

    // Setting only the tile registers' corners, as every rule does before drawing.
    void SetSource(TilePos tile) {
        World.TileSource.Left = tile.x;
        World.TileSource.Top = tile.y;
    }
    void SetTarget(int32_t x, int32_t y) {
        World.TileTarget.Left = x;
        World.TileTarget.Top = y;
    }
    // Draw tile T at cell (x, y).
    void DrawTile(TilePos tile, int32_t x, int32_t y) {
        SetSource(tile);
        SetTarget(x, y);
        drawitem();
    }
    // A thing of kind K one cell on, from (x, y) to (nx, ny), as every rule writes it: the
    // new cell set and drawn with T, then the old one blanked and emptied.
    void MoveOneCell(CellKind K, TilePos T, int32_t x, int32_t y, int32_t nx, int32_t ny) {
        World.SetCell(nx, ny, K);
        DrawTile(T, nx, ny);
        BlankCell(x, y);
        World.SetCell(x, y, Empty);
    }

private:
    void DamageField(int32_t x, int32_t y);
    // The steps of a tick and of a key press, named as the rules name them.
    // A bomb never crushes and never strikes: its crush tile and cause are not used.
    LevelFlow FallingPass(ObjectTable& table, uint8_t* falling, CellKind kind, TilePos tile,
                          TilePos crushTile, std::string_view cause);
    void MoveObject(ObjectTable& table, uint8_t* falling, int slot, CellKind kind, int32_t x,
                    int32_t y, int32_t nx, int32_t ny, TilePos tile);
    // The steps of the level start.
    void ClearLevelCounters();
    void ShowLoadingDisplay();
    bool LoadLevelPicture();
    void ReadLevelPicture();
    void PlaceCell(int x, int y, MapCell start);
    void ShowLevel();
    // The steps of an arrow key.
    void ArrowKey(uint16_t Key, ShiftState Shift);
    void PushOrTurn(const ArrowDirection& d, int32_t nx, int32_t ny, CellKind N);
    void ThrowBomb(const ArrowDirection& d, int32_t nx, int32_t ny, CellKind N);
    void EatNeighbour(const ArrowDirection& d, int32_t nx, int32_t ny, CellKind N);
    void Walk(const ArrowDirection& d, int32_t nx, int32_t ny, CellKind N);
    LevelFlow Collect(CellKind kind, int32_t x, int32_t y);
    // The additions' controls made, and laid out over the window (FormCreate).
    void CreateAids();
    void LayOutAids();

    Platform& platform_;
    // While a level is read, the squares drawn are not shown one by one: the whole
    // field is shown once the level is in place.
    bool loadingField_ = false;
};

// The two kinds of enemy, in the order they move in a tick: the cell kind, the table and
// the headings, the counter of those left, the row of their tiles in the atlas (facing
// down, right, up, left) and their turns when blocked: after each of the first three
// headings comes the next, after anything else the first.
struct EnemyKindInfo {
    EnemyKind kind;
    CellKind cell;
    ObjectTable WorldState::*table;
    uint8_t (WorldState::*heading)[SlotCapacity];
    TLabel TForm1::*counter;
    int tileRow;
    uint8_t turns[4];
};
inline constexpr EnemyKindInfo EnemyKinds[] = {
    // Yellow enemies turn clockwise, olive ones anticlockwise.
    {EnemyKind::Yellow,
     YellowEnemy,
     &WorldState::YellowEnemyTable,
     &WorldState::YellowHeading,
     &TForm1::Label10,
     TileYellowDown.y,
     {HeadingDown, HeadingLeft, HeadingUp, HeadingRight}},
    {EnemyKind::Olive,
     OliveEnemy,
     &WorldState::OliveEnemyTable,
     &WorldState::OliveHeading,
     &TForm1::Label11,
     TileOliveDown.y,
     {HeadingDown, HeadingRight, HeadingUp, HeadingLeft}},
};
constexpr const EnemyKindInfo& InfoOf(EnemyKind kind) { return EnemyKinds[static_cast<int>(kind)]; }
// The enemy kind of a cell that holds an enemy.
constexpr const EnemyKindInfo& EnemyOfCell(CellKind cell) {
    return EnemyKinds[1].cell == cell ? EnemyKinds[1] : EnemyKinds[0];
}

}  // namespace delvaro
