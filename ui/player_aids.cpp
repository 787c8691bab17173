// Around the designed window: the view held at the map's edges, "Пауза", the title screen
// after a game, the help's lines for the extra keys and the tiles beside the counters.
#include "ui/form.h"

namespace delvaro {

namespace {

// What the three counters count, in the order of Label2, Label10 and Label11.
constexpr TilePos CounterTileSources[3] = {TileDiamond, TileYellowDown, TileOliveDown};

// A tile of the atlas shrunk three times: each pixel the mean of a square of three by three.
void ShrinkTile(const uint32_t* atlas, TilePos tile, uint32_t* out) {
    for (int y = 0; y < CounterTileSize; ++y)
        for (int x = 0; x < CounterTileSize; ++x) {
            uint32_t r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) {
                    const uint32_t p =
                        atlas[(tile.y + 3 * y + dy) * AtlasWidth + tile.x + 3 * x + dx];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
            out[y * CounterTileSize + x] = ((r + 4) / 9) << 16 | ((g + 4) / 9) << 8 | (b + 4) / 9;
        }
}

// The corner the field is shown at for the centred view's corner (left, top).
void ShownCorner(const TForm1& f, int32_t* left, int32_t* top) {
    if (f.View != ViewKind::Edges) return;
    *left = HeldAtEdges(*left, FieldWidth, 0, f.Width);
    *top = HeldAtEdges(*top, FieldHeight, f.Panel1.Height, f.Height);
}

}  // namespace

void TForm1::CreateAids() {
    // "Пауза" in the loading caption's style: white, bold and underlined on blue.
    PauseNotice.CharHeight = 21;
    PauseNotice.LineHeight = 24;
    PauseNotice.Underline = true;
    PauseNotice.Opaque = true;
    PauseNotice.BackColour = ClBlue;
    PauseNotice.Visible = false;
    SetLabelText(PauseNotice, "Пауза");

    KeyExtras.Parent = LabelParent::Panel2;
    KeyExtras.FontColour = ClWhite;
    KeyExtras.Top = 27;
    SetLabelText(KeyExtras, "P---пауза\r\nM---звук_вкл/выкл\r\nV---вид_поля");

    for (int i = 0; i < 3; ++i) {
        ShrinkTile(TileAtlas, CounterTileSources[i], CounterTilePixels[i]);
        CounterTiles[i] = TImage{0,
                                 21,
                                 CounterTileSize,
                                 CounterTileSize,
                                 true,
                                 CounterTilePixels[i],
                                 CounterTileSize,
                                 CounterTileSize};
    }
}

void TForm1::LayOutAids() {
    // Centred along the top of the play field; ShowPauseNotice moves it down when the player
    // stands there.
    PauseNotice.Left = (Width - PauseNotice.Width) / 2;
    PauseNotice.Top = Panel1.Height + PauseNoticeMargin;
    // The extra keys between the arrows and the commands, from the same top.
    const int gapLeft = Label12.Left + Label12.Width;
    KeyExtras.Left = gapLeft + (Label5.Left - gapLeft - KeyExtras.Width) / 2;
    // Each tile at the left end of its counter, where one or two digits leave room.
    const TLabel* counters[3] = {&Label2, &Label10, &Label11};
    for (int i = 0; i < 3; ++i) CounterTiles[i].Left = counters[i]->Left - 2;
}

void TForm1::PlaceField(int32_t left, int32_t top) {
    CentredLeft = left;
    CentredTop = top;
    ShownCorner(*this, &left, &top);
    MoveImage(Image1, left, top);
    SetImageVisible(Image1, true);
}

void TForm1::SetView(ViewKind kind) {
    View = kind;
    int32_t left = CentredLeft, top = CentredTop;
    ShownCorner(*this, &left, &top);
    MoveImage(Image1, left, top);
}

void TForm1::ShowPauseNotice(bool shown) {
    if (shown) {
        // Along the field's top edge, where it hides the least of what a paused player
        // studies, unless the player stands within a cell of it: then along the bottom edge.
        const IRect player = PlayerCellOnScreen();
        int top = Panel1.Height + PauseNoticeMargin;
        if (player.h > 0 && player.y < top + PauseNotice.Height + CellSize)
            top = Height - PauseNotice.Height - PauseNoticeMargin;
        if (top != PauseNotice.Top) MoveLabel(PauseNotice, PauseNotice.Left, top);
    }
    SetLabelVisible(PauseNotice, shown);
}

void TForm1::ReturnToTitle() {
    // No level is in play any more, so nothing is paused.
    ShowPauseNotice(false);
    if (!TitleAfterGame) return;
    SetImageVisible(Image1, false);
    SetImageVisible(image2, true);
    SetPanelVisible(Panel2, true);
    SetLabelText(Label7, "Для начала нажмите 'ENTER'!");
    MoveLabel(Label7, (Width - Label7.Width) / 2, Label7.Top);
}

IRect TForm1::PlayerCellOnScreen() const {
    if (!Image1.Visible || Image1.Pixels == nullptr || Panel2.Visible) return IRect{0, 0, 0, 0};
    return IRect{Image1.Left + World.PlayerX, Image1.Top + World.PlayerY, CellSize, CellSize};
}

}  // namespace delvaro
