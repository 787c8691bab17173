// Window creation: the controls as designed, FormCreate's layout over the screen, the
// focus handlers and FormClose.
#include "assets/embedded.h"
#include "ui/form.h"
#include "world/bmp_reader.h"

namespace delvaro {

namespace {

void HudLabel(TLabel& label, Colour colour, int left, int top, int fixedWidth) {
    label.Parent = LabelParent::Panel1;
    label.FontColour = colour;
    label.Left = left;
    label.Top = top;
    label.AutoSize = fixedWidth == 0;
    label.Width = fixedWidth;
}

void HelpLabel(TLabel& label, int top) {
    label.Parent = LabelParent::Panel2;
    label.FontColour = ClWhite;
    label.Top = top;
}

}  // namespace

// The pictures, labels and panels as the window is designed, before FormCreate runs.
static void CreateControls(TForm1& f) {
    f.Width = 662;
    f.Height = 412;

    f.Image1 = TImage{0, 0, FieldWidth, FieldHeight, true, nullptr, FieldWidth, FieldHeight};

    EmbeddedFile title = TitleJpeg();
    bool titleOk = DecodeTitleJpeg(title.data, title.size, f.TitlePicture);
    f.image2 = TImage{0,           0,          TitleWidth,
                      TitleHeight, true,       titleOk ? f.TitlePicture : nullptr,
                      TitleWidth,  TitleHeight};

    // The atlas and the maps are built in and a test reads every one of them; should one
    // still fail to decode, it is plain black (an empty field) rather than whatever the
    // memory held.
    EmbeddedFile atlas = AtlasBitmap();
    if (!DecodeAtlas(atlas.data, atlas.size, f.TileAtlas))
        for (uint32_t& pixel : f.TileAtlas) pixel = 0;
    f.Image3 = TImage{0, 0, AtlasWidth, AtlasHeight, false, f.TileAtlas, AtlasWidth, AtlasHeight};

    f.Label9.CharHeight = 21;
    f.Label9.LineHeight = 24;
    f.Label9.Underline = true;
    f.Label9.Opaque = true;
    f.Label9.BackColour = ClBlue;
    f.Label9.Visible = false;
    f.SetLabelText(f.Label9, "ЗАГРУЗКА");

    f.Gauge1 = TGauge{};

    for (int n = 1; n <= BuiltInLevels; ++n) {
        EmbeddedFile map = LevelBitmap(n);
        if (ReadMapBitmap(map.data, map.size, map.size, f.level[n - 1]) != BmpStatus::Ok)
            f.level[n - 1] = MapPicture{};
    }

    f.Panel1 = TPanel{false, 41, true, ClBlack};
    f.Panel2 = TPanel{true, 41, true, ClBlack};

    const int W = f.Width;
    HudLabel(f.Label3, ClWhite, 8, 5, 0);
    f.SetLabelText(f.Label3, "Жизни:");
    HudLabel(f.Label4, ClLime, 64, 5, 33);
    f.WriteCounter(f.Label4, StartingLives);
    HudLabel(f.Label13, ClWhite, 8, 21, 0);
    f.SetLabelText(f.Label13, "Бомбы:");
    HudLabel(f.Label14, ClLime, 64, 21, 33);
    f.WriteCounter(f.Label14, StartingBombs);
    HudLabel(f.Label7, ClWhite, 0, 5, 0);
    f.SetLabelText(f.Label7, "Для начала нажмите 'ENTER'!");
    HudLabel(f.Label6, ClWhite, W - 106, 5, 97);
    f.Label6.Underline = true;
    f.SetLabelText(f.Label6, "Осталось");
    HudLabel(f.Label2, ClAqua, W - 103, 20, 33);
    f.SetLabelText(f.Label2, "0");
    HudLabel(f.Label10, ClYellow, W - 71, 20, 33);
    f.SetLabelText(f.Label10, "0");
    HudLabel(f.Label11, ClOlive, W - 39, 20, 33);
    f.SetLabelText(f.Label11, "0");

    HelpLabel(f.Label1, 8);
    f.Label1.AutoSize = false;
    f.Label1.Width = 209;
    f.SetLabelText(f.Label1, "Управление");
    HelpLabel(f.Label12, 27);
    HelpLabel(f.Label5, 27);
    HelpLabel(f.Label8, 27);
    HelpLabel(f.ShowMeHelp, 27 + 3 * 13);
}

void TForm1::FormCreate() {
    CreateControls(*this);
    CreateAids();

    // No level is in play.
    World.GameHalted = 1;
    // The window covers the screen. The four counters at the right keep their distance
    // from the right edge as the window grows.
    const int oldWidth = Width;
    Width = platform_.ScreenWidth();
    Height = platform_.ScreenHeight();
    const int W = Width, H = Height, CH = Height;
    for (TLabel* l : {&Label6, &Label2, &Label10, &Label11}) l->Left += W - oldWidth;
    // The play field, centred a little below the middle until a level places it.
    Image1.Left = (W - FieldWidth) / 2;
    Image1.Top = (H - FieldHeight) / 2 + 40;
    // The prompt, centred in the head-up display.
    SetLabelText(Label7, "Для начала нажмите 'ENTER'!");
    Label7.Left = (W - Label7.Width) / 2;
    // The help's heading, centred.
    Label1.Left = (W - 209) / 2;
    // The help: the modifiers' line centred, the arrows under its left end and the
    // commands under its right end, the modifiers' line below them both.
    SetLabelText(Label8,
                 "Ctrl+<стрелка>---бросить_бомбу_в_соответствующую_сторону\r\n"
                 "Shift+<стрелка>---\"съесть\"_соответствующую_ближайшую_клетку_без_движения");
    Label8.Left = (W - Label8.Width) / 2;
    SetLabelText(Label12, "Up---вверх\r\nDown---вниз\r\nLeft---влево\r\nRight---вправо");
    Label12.Left = Label8.Left;
    SetLabelText(Label5,
                 "Enter---новая_игра\r\nF2---переиграть_уровень\r\nPause---пауза\r\nEsc---выход");
    Label5.Left = Label8.Left + Label8.Width - Label5.Width;
    Label8.Top = Label5.Top + Label5.Height + 5;
    // H stands in the gap between the two columns, on their last line.
    SetLabelText(ShowMeHelp, "H---показать_прохождение");
    const int gapLeft = Label12.Left + Label12.Width;
    ShowMeHelp.Left = gapLeft + (Label5.Left - gapLeft - ShowMeHelp.Width) / 2;
    // The help panel stays on the bottom edge.
    Panel2.Height = Label8.Top + Label8.Height + 10;
    // The title picture, centred between the two panels.
    image2.Left = (W - TitleWidth) / 2;
    image2.Top = (CH - Panel1.Height - Panel2.Height - TitleHeight) / 2;
    // The field stands where the centred view would put it.
    CentredLeft = Image1.Left;
    CentredTop = Image1.Top;
    LayOutAids();

    Damage.AddAll();
}

void TForm1::ApplicationEvents1Activate() { SetPointer(false); }

void TForm1::ApplicationEvents1Deactivate() {
    SetPointer(true);
    SetClock(false);
    // A level in play stands paused until the pause key: it says so.
    if (World.GameHalted == 0) ShowPauseNotice(true);
}

void TForm1::FormClose() { SetPointer(true); }

}  // namespace delvaro
