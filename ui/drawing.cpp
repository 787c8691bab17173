// Cell drawing on the play field (drawitem, drawturn, BlankCell) and CentreView.
#include "ui/form.h"

namespace delvaro {

void TForm1::DamageField(int32_t x, int32_t y) {
    if (Image1.Pixels == nullptr) {
        // The play field comes into being with its first drawing.
        Image1.Pixels = PlayField;
        if (!loadingField_) Damage.Add(ScreenRect(Image1));
    }
    if (Image1.Visible && !loadingField_)
        Damage.Add(IRect{Image1.Left + x, Image1.Top + y, CellSize, CellSize});
}

void TForm1::drawitem() {
    if (!DrawCells) return;
    TRect& t = World.TileTarget;
    TRect& s = World.TileSource;
    t.Right = t.Left + CellSize;
    t.Bottom = t.Top + CellSize;
    s.Right = s.Left + CellSize;
    s.Bottom = s.Top + CellSize;
    // Callers pass cell-aligned positions inside the field and tile corners from the
    // atlas; anything else would be a fault in a rule, so it is dropped, never written.
    if (t.Left < 0 || t.Top < 0 || t.Right > FieldWidth || t.Bottom > FieldHeight) return;
    if (s.Left < 0 || s.Top < 0 || s.Right > AtlasWidth || s.Bottom > AtlasHeight) return;
    for (int row = 0; row < CellSize; ++row) {
        const uint32_t* from = &TileAtlas[(s.Top + row) * AtlasWidth + s.Left];
        uint32_t* to = &PlayField[(t.Top + row) * FieldWidth + t.Left];
        for (int col = 0; col < CellSize; ++col) to[col] = from[col];
    }
    DamageField(t.Left, t.Top);
}

void TForm1::drawturn() {
    World.TileTarget.Left = World.PlayerX;
    World.TileTarget.Top = World.PlayerY;
    drawitem();
}

void TForm1::BlankCell(int32_t X, int32_t Y) {
    if (!DrawCells) return;
    if (X < 0 || Y < 0 || X + CellSize > FieldWidth || Y + CellSize > FieldHeight) return;
    for (int row = 0; row < CellSize; ++row) {
        uint32_t* to = &PlayField[(Y + row) * FieldWidth + X];
        for (int col = 0; col < CellSize; ++col) to[col] = 0;
    }
    DamageField(X, Y);
}

// Each rule moves the field along its own axis and leaves the other where it is.
void TForm1::CentreViewHorizontal() {
    PlaceField(CentredView(Width, World.PlayerX),
               View == ViewKind::Centred ? Image1.Top : CentredTop);
}

void TForm1::CentreViewVertical() {
    PlaceField(View == ViewKind::Centred ? Image1.Left : CentredLeft,
               CentredView(Height, World.PlayerY));
}

}  // namespace delvaro
