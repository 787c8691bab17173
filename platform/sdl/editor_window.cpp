// The level editor's window: the loop, the keys and the drawing of map and panel.
#include "platform/sdl/editor_window.h"

#include "assets/embedded.h"
#include "platform/sdl/keys.h"
#include "ui/atlas_file.h"
#include "world/map_text.h"

namespace delvaro::sdl {

namespace {

constexpr Colour PanelColour = 0x1C1C24;
constexpr Colour ChosenColour = 0x38386C;
// In logical pixels. Text renders at this height times the scale, and Draw measures the counts'
// width at the same product, so the two must change together.
constexpr int TextHeight = 12;

}  // namespace

// The editor is handed this window and calls back through it, while the window draws from the
// editor's state. The atlas is decoded once here and Tile copies from it on every picture.
EditorWindow::EditorWindow(SdlPlatform& platform, std::string path, const MapPicture& map,
                           bool existed)
    : platform_(platform), editor_(*this, std::move(path), map, existed) {
    const EmbeddedFile atlas = AtlasBitmap();
    DecodeAtlas(atlas.data, atlas.size, atlas_);
}

int EditorWindow::AskYesNoCancel(std::string_view question) {
    return platform_.AskYesNoCancel(question);
}

void EditorWindow::ShowMessage(std::string_view text) { platform_.ShowMessage(text); }

// Runs the map in the same window and returns when the game is over. Text input is off meanwhile
// and must be on again for the legend's letters. A false result only sets closed_, which Run
// passes to the editor after event handling has returned. The game has painted over the window, so
// exposed_ asks for a fresh picture.
void EditorWindow::PlayMap(const std::vector<uint8_t>& bitmap) {
    SDL_StopTextInput();
    if (!platform_.PlayServedLevel(bitmap)) closed_ = true;
    SDL_StartTextInput();
    exposed_ = true;
}

// Like PlayMap, but the game is fed the given steps, one TickKey for each in the same order. The
// list is local, so the pointer to it is good only until PlayServedLevel returns.
void EditorWindow::WatchRun(const std::vector<uint8_t>& bitmap,
                            const std::vector<editor::RunStep>& steps) {
    std::vector<SdlPlatform::TickKey> keys;
    for (const editor::RunStep& s : steps) keys.push_back(SdlPlatform::TickKey{s.key, s.shift});
    SDL_StopTextInput();
    if (!platform_.PlayServedLevel(bitmap, &keys)) closed_ = true;
    SDL_StartTextInput();
    exposed_ = true;
}

int EditorWindow::Run() {
    // Undone after the loop, so that no mouse event reaches the editor through the platform once
    // Run has returned.
    platform_.SetMouseReceiver(&editor_);
    // The game hides the pointer; the editor needs it.
    platform_.SetPointerVisible(true);
    SDL_StartTextInput();
    editor_.SetScreen(platform_.ScreenWidth(), platform_.ScreenHeight());
    while (!done_) {
        // Whether the solver runs is read before its report, so that its last report is
        // never missed.
        const bool solving = editor_.SolverRunning();
        // Polled ahead of the redraw test, so that news from the solver can be in this pass's
        // picture.
        editor_.Poll();
        // TakeRedraw stands first so that it is called on every pass, even when exposed_ is
        // already set.
        if (editor_.TakeRedraw() || exposed_) {
            exposed_ = false;
            platform_.DrawWhole([this](const Target& t) { Draw(t); });
        }
        SDL_Event e;
        // While the solver works the panel shows its progress four times a second.
        const int got = solving ? SDL_WaitEventTimeout(&e, 250) : SDL_WaitEvent(&e);
        // A zero result is an ordinary timeout while the solver works; without a timeout it can
        // only mean that waiting failed.
        if (got) {
            // Everything already queued is handled before the next picture: a fast drag
            // costs one picture, not one for each step of the pointer.
            Handle(e);
            while (!done_ && !closed_ && SDL_PollEvent(&e)) Handle(e);
        } else if (!solving) {
            SDL_Delay(10);  // the queue failed; never spin on it
        }
        // Cleared before the editor is told: the request need not end the loop, which runs until
        // done_ is set, and a stale flag would repeat it on every pass.
        if (closed_) {
            closed_ = false;
            editor_.CloseRequested();
        }
    }
    SDL_StopTextInput();
    platform_.SetMouseReceiver(nullptr);
    return 0;
}

void EditorWindow::Handle(const SDL_Event& e) {
    using editor::EditKey;
    // Comes before the switch because a text event carries no modifiers of its own; that case asks
    // the platform for the held ones.
    platform_.NoteModifiers(e);
    switch (e.type) {
        case SDL_QUIT: editor_.CloseRequested(); break;
        case SDL_WINDOWEVENT:
            if (platform_.WindowEvent(e.window)) {
                editor_.CloseRequested();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Only flagged, so that a burst of such events costs one picture.
                exposed_ = true;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = e.key.keysym;
            const bool shift = (k.mod & KMOD_SHIFT) != 0;
            // With Ctrl held the key ends here whether or not it is a shortcut: Ctrl with an arrow
            // or F5 does nothing.
            if ((k.mod & KMOD_CTRL) != 0) {
                // By the key's place, so that a Russian layout's letters work too.
                switch (k.scancode) {
                    case SDL_SCANCODE_Z: editor_.Key(shift ? EditKey::Redo : EditKey::Undo); break;
                    case SDL_SCANCODE_Y: editor_.Key(EditKey::Redo); break;
                    case SDL_SCANCODE_S: editor_.Key(EditKey::Save); break;
                    case SDL_SCANCODE_R: editor_.Key(EditKey::SaveRun); break;
                    default: break;
                }
                break;
            }
            // Arrows and Space act again on auto-repeat, while Escape and the function keys act
            // once per press, however long they are held.
            switch (k.sym) {
                case SDLK_LEFT: editor_.Key(EditKey::Left, shift); break;
                case SDLK_RIGHT: editor_.Key(EditKey::Right, shift); break;
                case SDLK_UP: editor_.Key(EditKey::Up, shift); break;
                case SDLK_DOWN: editor_.Key(EditKey::Down, shift); break;
                case SDLK_SPACE: editor_.Key(EditKey::Space, shift); break;
                case SDLK_ESCAPE:
                    if (e.key.repeat == 0) editor_.Key(EditKey::Escape);
                    break;
                case SDLK_F5:
                    if (e.key.repeat == 0) editor_.Key(EditKey::Play);
                    break;
                case SDLK_F9:
                    if (e.key.repeat == 0) editor_.Key(EditKey::Solve);
                    break;
                case SDLK_F6:
                    if (e.key.repeat == 0) editor_.Key(EditKey::Watch);
                    break;
                default: break;
            }
            break;
        }
        // The text is UTF-8 and goes to the editor byte by byte, so a Cyrillic letter makes two
        // calls.
        case SDL_TEXTINPUT:
            // The legend's letters, as typed (Shift gives '#', ':', '*', '+' and capitals).
            if ((platform_.HeldModifiers() & (KMOD_CTRL | KMOD_ALT)) == 0)
                for (const char* c = e.text.text; *c != '\0'; ++c) editor_.Typed(*c);
            break;
        default: platform_.DeliverMouse(e); break;
    }
}

// ---- drawing --------------------------------------------------------------------

void EditorWindow::Text(const Target& t, IRect clip, std::string_view text, int x, int y,
                        Colour colour, bool bold) {
    // The position is in logical pixels, but the clip is already in real ones; Tile and Outline
    // take theirs the same way.
    if (text.empty()) return;
    const int s = platform_.Scale();
    Mask mask;
    platform_.Fonts().Render(text, TextHeight * s, bold, false, &mask);
    Blend(t, clip, mask, x * s, y * s, colour);
}

void EditorWindow::Tile(const Target& t, IRect clip, TilePos tile, int x, int y) {
    const int s = platform_.Scale();
    const IRect cell = Intersect(clip, IRect{x * s, y * s, CellSize * s, CellSize * s});
    if (IsEmpty(cell)) return;
    // The whole atlas is placed so that the wanted tile falls on the cell, and the clip hides the
    // rest. At scale 2, a tile at (0, 60) drawn at (100, 90) puts the atlas at (200, 60); its row
    // 60 then lands at 60 + 120 = 180, which is 90 * 2.
    CopyPicture(t, cell, atlas_, AtlasWidth, AtlasHeight, (x - tile.x) * s, (y - tile.y) * s, s);
}

void EditorWindow::Outline(const Target& t, IRect clip, IRect r, Colour colour) {
    const int s = platform_.Scale();
    const IRect real = Scaled(r, s);
    // The four bars lie inside the rectangle, two logical pixels thick, so a cell's outline never
    // spills onto its neighbours.
    Fill(t, clip, IRect{real.x, real.y, real.w, 2 * s}, colour);
    Fill(t, clip, IRect{real.x, real.y + real.h - 2 * s, real.w, 2 * s}, colour);
    Fill(t, clip, IRect{real.x, real.y, 2 * s, real.h}, colour);
    Fill(t, clip, IRect{real.x + real.w - 2 * s, real.y, 2 * s, real.h}, colour);
}

void EditorWindow::Draw(const Target& t) {
    using editor::Editor;
    const int s = platform_.Scale();
    Fill(t, t.Bounds(), t.Bounds(), ClBlack);

    // The map, cell by cell, as the level start draws it.
    const IRect view = Intersect(Scaled(editor_.MapView(), s), t.Bounds());
    const editor::EditorModel& model = editor_.Model();
    const int left = editor_.MapLeft(), top = editor_.MapTop();
    // Every cell is tried; Tile drops those scrolled out of the view.
    for (int x = 0; x < GridColumns; ++x)
        for (int y = 0; y < GridRows; ++y)
            Tile(t, view, TileOfKind(model.KindAt(x, y)), left + x * Editor::Cell,
                 top + y * Editor::Cell);
    auto cellRect = [&](MapCell c) {
        return IRect{left + c.x * Editor::Cell, top + c.y * Editor::Cell, Editor::Cell,
                     Editor::Cell};
    };
    MapCell a{0, 0}, b{0, 0};
    if (editor_.PendingRect(&a, &b)) {
        // The corners may come in any order. For (5, 2) and (3, 4) the outline runs from cell (3,
        // 2) through cell (5, 4), three cells each way.
        const IRect r1 = cellRect(MapCell{std::min(a.x, b.x), std::min(a.y, b.y)});
        const IRect r2 = cellRect(MapCell{std::max(a.x, b.x), std::max(a.y, b.y)});
        Outline(t, view, IRect{r1.x, r1.y, r2.x + r2.w - r1.x, r2.y + r2.h - r1.y}, ClYellow);
    }
    // Drawn after the pending rectangle and before the hover, so where outlines coincide white
    // covers aqua and aqua covers yellow.
    Outline(t, view, cellRect(editor_.Cursor()), ClAqua);
    if (editor_.Hover(&a)) Outline(t, view, cellRect(a), ClWhite);

    // The panel: the file, the palette with the count of each kind, then the facts.
    const IRect panel = editor_.Panel();
    const IRect clip = Intersect(Scaled(panel, s), t.Bounds());
    Fill(t, clip, clip, PanelColour);
    Text(t, clip, "Редактор уровня", panel.x + 10, 6, ClAqua);
    Text(t, clip, editor_.Title(), panel.x + 10, 22, ClWhite, false);
    const MapFacts& facts = model.Facts();
    for (int row = 0; row < Editor::PaletteSize; ++row) {
        const IRect r = editor_.PaletteRow(row);
        const CellKind kind = Editor::PaletteKind(row);
        if (kind == editor_.Selected()) Fill(t, clip, Scaled(r, s), ChosenColour);
        Tile(t, clip, TileOfKind(kind), r.x + 2, r.y + 2);
        // Text takes a string view, which finds its length by the closing zero.
        const char legend[2] = {LegendOfKind(kind), '\0'};
        Text(t, clip, legend, r.x + 42, r.y + 9, ClYellow);
        Text(t, clip, Editor::KindName(kind), r.x + 62, r.y + 9, ClWhite);
        const std::string count = std::to_string(facts.counts[kind]);
        // The real width is rounded up to logical pixels: 15 at scale 2 gives 8, not 7, so the
        // right-aligned count keeps its full margin of 8.
        const int w = (platform_.Fonts().Width(count, TextHeight * s) + s - 1) / s;
        Text(t, clip, count, r.x + r.w - 8 - w, r.y + 9, ClLime);
    }
    // The facts hang from the last palette row, so they move down by themselves when the palette
    // grows; what passes the panel's bottom is clipped.
    int y = editor_.PaletteRow(Editor::PaletteSize - 1).y + Editor::PaletteRowHeight + 10;
    for (const editor::PanelLine& line : editor_.InfoLines()) {
        Text(t, clip, line.text, panel.x + 10, y, line.colour);
        y += Editor::LineHeight;
    }
}

}  // namespace delvaro::sdl
