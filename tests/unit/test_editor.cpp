// The level editor driven as a player would: the mouse through the scripted platform,
// the keys, the questions on leaving, playing the map and asking the solver.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor.h"
#include "editor/map_file.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/unit/file_helpers.h"
#include "tests/unit/form_fixture.h"
#include "tests/unit/tool_fixture.h"
#include "world/bmp_reader.h"

namespace delvaro::editor {
namespace {

namespace fs = std::filesystem;
using Action = MouseEvent::Action;
using Button = MouseEvent::Button;

// Stands in for the window around the editor: it records each call for the test to read and takes
// its answers from a queue. Assigning a fresh FakeHost to the fixture's member clears the record
// without changing the object's address, so an editor built on it can go on using it.
struct FakeHost : EditorHost {
    std::vector<std::string> questions, messages;
    std::vector<int> answers;  // taken in order; Cancel when none is left
    std::vector<std::vector<uint8_t>> played;
    bool left = false;
    // The tests use 0 for yes (save), 1 for no (leave unsaved) and 2 for Cancel. With the queue
    // empty the result is 2, so a question no test prepared for keeps the editor open and writes
    // nothing.
    int AskYesNoCancel(std::string_view q) override {
        questions.emplace_back(q);
        if (answers.empty()) return 2;
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void PlayMap(const std::vector<uint8_t>& bitmap) override { played.push_back(bitmap); }
    std::vector<std::vector<RunStep>> watched;
    // The bitmap goes into the same list as PlayMap's, so played[0] belongs to watched[0] only if
    // the test has not played a map before.
    void WatchRun(const std::vector<uint8_t>& bitmap, const std::vector<RunStep>& steps) override {
        played.push_back(bitmap);
        watched.push_back(steps);
    }
    void Leave() override { left = true; }
};

// Gives each test an editor on a file in a scratch folder, with the scripted platform passing
// mouse events to it. The editor is declared last and so destroyed first, while the host it was
// given still exists.
class EditorTest : public ScratchFolder {
protected:
    // The base fixture is set up first because Open builds its path from the folder.
    void SetUp() override {
        ScratchFolder::SetUp();
        Open("map.txt");
    }
    // Replaces the editor with one on the named file. A missing file is no error: it gives the new
    // map with existed false, and such an editor asks about saving even before the first change.
    // The assertion inside ends only this helper, not the calling test.
    void Open(const std::string& name) {
        path_ = (dir_ / name).string();
        MapPicture map;
        bool existed = false;
        std::string error;
        ASSERT_TRUE(LoadMapFile(path_, &map, &existed, &error)) << error;
        editor_ = std::make_unique<Editor>(host_, path_, map, existed);
        // Large enough to show the whole 1800 by 1200 map, so X and Y give a visible point for
        // each cell.
        editor_->SetScreen(2400, 1400);
        // Must follow each rebuild, or the platform would still send the mouse to the editor just
        // replaced.
        platform_.SetMouseReceiver(editor_.get());
    }
    // The pointer's position over the middle of a cell.
    int X(int column) const { return editor_->MapLeft() + column * Editor::Cell + 15; }
    // The map's edge is read at each call, so the point follows scrolling. A cell is 30 pixels
    // wide and 15 reaches its middle: on the 1400-high screen Y(5) is 100 + 150 + 15 = 265.
    int Y(int row) const { return editor_->MapTop() + row * Editor::Cell + 15; }
    void Mouse(Action a, int x, int y, Button b = Button::None, bool shift = false) {
        MouseEvent e;
        e.action = a;
        e.button = b;
        e.x = x;
        e.y = y;
        e.shift = shift;
        platform_.SendMouse(e);
    }
    // A whole stroke on one cell; releasing the same button leaves no stroke open for the next
    // step.
    void Click(int column, int row, Button b = Button::Left) {
        Mouse(Action::Move, X(column), Y(row));
        Mouse(Action::Press, X(column), Y(row), b);
        Mouse(Action::Release, X(column), Y(row), b);
    }
    CellKind At(int x, int y) const { return editor_->Model().KindAt(x, y); }

    std::string path_;
    FakeHost host_;
    ScriptedPlatform platform_;
    std::unique_ptr<Editor> editor_;
};

TEST_F(EditorTest, TheWholeMapFitsABigScreenBesideThePanel) {
    // The map is 60 columns of 30 pixels, 1800 in all, and is centred in the width the panel
    // leaves free.
    EXPECT_EQ(editor_->MapLeft(), (2400 - Editor::PanelWidth - 1800) / 2);
    // Centred in height too: (1400 - 40 * 30) / 2 = 100.
    EXPECT_EQ(editor_->MapTop(), 100);
    MapCell c{0, 0};
    EXPECT_TRUE(editor_->CellAt(X(59), Y(39), &c));
    EXPECT_EQ(c, (MapCell{59, 39}));
    EXPECT_FALSE(editor_->CellAt(2400 - 10, 500, &c)) << "the panel is no map";
    // A small screen scrolls: the wheel brings the bottom rows into view.
    editor_->SetScreen(1024, 768);
    // The map is now larger than the view both ways, so it starts at the corner instead of being
    // centred.
    EXPECT_EQ(editor_->MapLeft(), 0);
    EXPECT_EQ(editor_->MapTop(), 0);
    for (int i = 0; i < 20; ++i) Mouse(Action::Wheel, 100, 100);
    platform_.SendMouse(MouseEvent{Action::Wheel, Button::None, 100, 100, -20, false, false});
    // Scrolling stops where the bottom row meets the screen's lower edge, at 768 - 1200 = -432.
    EXPECT_EQ(editor_->MapTop(), 768 - 1200);
    // The first flag after the wheel amount turns the scroll sideways; it stops with the last
    // column against the panel.
    platform_.SendMouse(MouseEvent{Action::Wheel, Button::None, 100, 100, -30, true, false});
    EXPECT_EQ(editor_->MapLeft(), (1024 - Editor::PanelWidth) - 1800);
    // The keyboard cursor scrolls the view back to where it goes.
    for (int i = 0; i < 5; ++i) editor_->Key(EditKey::Up);
    editor_->Key(EditKey::Left);
    EXPECT_EQ(editor_->MapTop(), 0);
    EXPECT_EQ(editor_->MapLeft(), 0);
}

TEST_F(EditorTest, ButtonsPaintDragsDrawLinesAndShiftDragsFillRectangles) {
    editor_->Typed('o');
    EXPECT_EQ(editor_->Selected(), Stone);
    Click(5, 5);
    EXPECT_EQ(At(5, 5), Stone);
    Click(5, 5, Button::Right);
    EXPECT_EQ(At(5, 5), Earth) << "the right button paints earth";

    // A drag paints every cell it passes, even when the pointer jumps.
    editor_->Typed('.');
    Mouse(Action::Press, X(10), Y(8), Button::Left);
    // Each move jumps four cells, so the cells between must come from the line the editor draws
    // from the last position.
    Mouse(Action::Move, X(14), Y(8));
    Mouse(Action::Move, X(14), Y(12));
    Mouse(Action::Release, X(14), Y(12), Button::Left);
    for (int x = 10; x <= 14; ++x) EXPECT_EQ(At(x, 8), Empty) << x;
    for (int y = 8; y <= 12; ++y) EXPECT_EQ(At(14, y), Empty) << y;
    // Five cells across and five down share the corner (14, 8), which makes 9. The new map has no
    // empty cells, so the count is the stroke alone.
    EXPECT_EQ(editor_->Model().Facts().counts[Empty], 9);
    // ... and undoes as one stroke.
    editor_->Key(EditKey::Undo);
    EXPECT_EQ(editor_->Model().Facts().counts[Empty], 0);
    editor_->Key(EditKey::Redo);
    EXPECT_EQ(editor_->Model().Facts().counts[Empty], 9);

    // Shift+drag: nothing until the button is let go, then the whole rectangle.
    editor_->Typed('*');
    // Shift counts at the press: the release below comes without it and still fills the rectangle.
    Mouse(Action::Press, X(20), Y(20), Button::Left, true);
    Mouse(Action::Move, X(23), Y(22));
    MapCell a{0, 0}, b{0, 0};
    ASSERT_TRUE(editor_->PendingRect(&a, &b));
    EXPECT_EQ(a, (MapCell{20, 20}));
    EXPECT_EQ(b, (MapCell{23, 22}));
    EXPECT_EQ(editor_->Model().Facts().counts[Diamond], 0);
    Mouse(Action::Release, X(23), Y(22), Button::Left);
    EXPECT_FALSE(editor_->PendingRect(&a, &b));
    // Columns 20 to 23 by rows 20 to 22, both ends included: 4 * 3 = 12.
    EXPECT_EQ(editor_->Model().Facts().counts[Diamond], 12);

    // A drag across the ring paints up to it and never over it.
    editor_->Typed('o');
    Mouse(Action::Press, X(3), Y(30), Button::Left);
    // The pointer ends well to the left of the map, so the line's end lies outside the grid and
    // has to be cut off.
    Mouse(Action::Move, X(0) - 200, Y(30));
    Mouse(Action::Release, X(0) - 200, Y(30), Button::Left);
    EXPECT_EQ(At(1, 30), Stone);
    EXPECT_EQ(At(0, 30), HardWall);
}

TEST_F(EditorTest, ThePaletteAndTheLegendLettersChooseTheKind) {
    for (int row = 0; row < Editor::PaletteSize; ++row) {
        const IRect r = editor_->PaletteRow(row);
        Mouse(Action::Press, r.x + 5, r.y + 5, Button::Left);
        Mouse(Action::Release, r.x + 5, r.y + 5, Button::Left);
        EXPECT_EQ(editor_->Selected(), Editor::PaletteKind(row)) << row;
    }
    const std::pair<char, CellKind> letters[] = {
        {'#', HardWall},  {':', Earth},       {'.', Empty},      {'o', Stone},
        {'*', Diamond},   {'b', Bomb},        {'=', SoftWall},   {'B', BombCrate},
        {'+', ExtraLife}, {'Y', YellowEnemy}, {'V', OliveEnemy}, {'P', Player}};
    for (const auto& [c, kind] : letters) {
        editor_->Typed(c);
        EXPECT_EQ(editor_->Selected(), kind) << c;
    }
    editor_->Typed('x');
    // Player was the last letter of the table above, so it must still be the choice.
    EXPECT_EQ(editor_->Selected(), Player) << "other letters choose nothing";
}

TEST_F(EditorTest, TheCursorAndSpacePaintFromTheKeyboard) {
    editor_->Typed('P');
    for (int i = 0; i < 4; ++i) editor_->Key(EditKey::Right);
    editor_->Key(EditKey::Down);
    EXPECT_EQ(editor_->Cursor(), (MapCell{5, 2}));
    editor_->Key(EditKey::Space);
    EXPECT_EQ(At(5, 2), Player);
    // A map keeps one start: painting Player elsewhere turns the old start cell back into earth.
    EXPECT_EQ(At(1, 1), Earth) << "the start moved";
    // Up into the ring: Space there paints nothing.
    editor_->Key(EditKey::Up);
    editor_->Key(EditKey::Up);
    editor_->Typed('*');
    editor_->Key(EditKey::Space);
    EXPECT_EQ(At(5, 0), HardWall);
}

TEST_F(EditorTest, ThePanelTellsTheFactsAsTheyChange) {
    // Asks for the lines afresh at each call, so every check sees the panel after the latest edit.
    auto text = [&] {
        std::string all;
        for (const PanelLine& l : editor_->InfoLines()) all += l.text + "\n";
        return all;
    };
    EXPECT_NE(text().find("Проблем нет"), std::string::npos);
    EXPECT_NE(text().find("Врагов рядом с пустотой: 0"), std::string::npos);
    editor_->Typed('Y');
    Click(10, 10);
    editor_->Typed('.');
    // The enemy painted above stands in earth and does not count yet; emptying the cell beside it
    // raises the number from 0 to 1.
    Click(11, 10);
    EXPECT_NE(text().find("Врагов рядом с пустотой: 1"), std::string::npos);
    Click(1, 1, Button::Right);  // the start painted over
    EXPECT_NE(text().find("нет старта"), std::string::npos);
    editor_->Key(EditKey::Undo);
    EXPECT_EQ(text().find("нет старта"), std::string::npos);
}

TEST_F(EditorTest, LeavingWithChangesAsksAndEachAnswerDoesWhatItSays) {
    Open("leave.bmp");
    // A new file, not yet saved: Cancel stays, and nothing is written.
    editor_->Key(EditKey::Escape);
    ASSERT_EQ(host_.questions.size(), 1u);
    EXPECT_EQ(host_.questions[0], "Сохранить изменения?");
    EXPECT_FALSE(host_.left);
    EXPECT_FALSE(fs::exists(path_));
    // Да saves in the file's own form, then leaves.
    editor_->Typed('*');
    Click(7, 7);
    host_.answers = {0};
    editor_->Key(EditKey::Escape);
    EXPECT_TRUE(host_.left);
    MapPicture saved;
    bool existed = false;
    std::string error;
    ASSERT_TRUE(LoadMapFile(path_, &saved, &existed, &error)) << error;
    EXPECT_EQ(KindOfColour(saved.At(7, 7)), Diamond);
    // The size of a 16-colour bitmap: 60 pixels take 30 bytes, padded to 32, times 40 rows is
    // 1280, and the headers and palette add 14 + 40 + 64 = 118.
    EXPECT_EQ(Slurp(path_).size(), 1398u);

    // Opened again, unchanged: Esc leaves without a question.
    host_ = FakeHost{};
    Open("leave.bmp");
    editor_->Key(EditKey::Escape);
    EXPECT_TRUE(host_.questions.empty());
    EXPECT_TRUE(host_.left);

    // Нет leaves without saving.
    host_ = FakeHost{};
    Open("leave.bmp");
    Click(8, 8, Button::Left);
    host_.answers = {1};
    editor_->CloseRequested();
    EXPECT_TRUE(host_.left);
    // Read from the disk, not from the editor, whose own map may hold the click.
    ASSERT_TRUE(LoadMapFile(path_, &saved, &existed, &error));
    EXPECT_EQ(KindOfColour(saved.At(8, 8)), Earth);
}

TEST_F(EditorTest, AStrokeWhoseReleaseABoxTookEndsAndTheNextOneStarts) {
    editor_->Typed('o');
    Mouse(Action::Press, X(5), Y(5), Button::Left);
    Mouse(Action::Move, X(8), Y(5));
    editor_->Key(EditKey::Escape);  // the question's box takes the release
    ASSERT_EQ(host_.questions.size(), 1u);
    // No release was ever sent, yet one undo must take back all four stones, (5, 5) to (8, 5).
    editor_->Key(EditKey::Undo);
    EXPECT_EQ(editor_->Model().Facts().counts[Stone], 0) << "the stroke ended and undid whole";
    // A Shift+drag cut short leaves no rectangle; a fresh press after a lost release paints.
    Mouse(Action::Press, X(10), Y(10), Button::Left, true);
    Mouse(Action::Move, X(12), Y(12));
    // Starting play with the rectangle still pending must drop it, not fill it.
    editor_->Key(EditKey::Play);
    EXPECT_EQ(editor_->Model().Facts().counts[Stone], 0);
    Mouse(Action::Press, X(20), Y(20), Button::Left);
    // A second press with no release between them: the first stroke keeps its cell and a new one
    // begins.
    Mouse(Action::Press, X(21), Y(20), Button::Left);
    Mouse(Action::Release, X(21), Y(20), Button::Left);
    EXPECT_EQ(At(20, 20), Stone);
    EXPECT_EQ(At(21, 20), Stone);
}

TEST_F(EditorTest, AFailedSaveSaysSoAndKeepsTheEditorOpen) {
    path_ = (dir_ / "missing-folder" / "x.txt").string();
    // Built without Open, so the mouse is not connected to this editor and the test uses keys
    // alone.
    editor_ = std::make_unique<Editor>(host_, path_, NewMap(), false);
    host_.answers = {0};
    editor_->Key(EditKey::Escape);
    EXPECT_FALSE(host_.left);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_NE(host_.messages[0].find("Не удалось сохранить"), std::string::npos);
}

TEST_F(EditorTest, PlayingHandsTheGameTheMapAsItStands) {
    editor_->Typed('*');
    Click(4, 1);
    editor_->Key(EditKey::Play);
    ASSERT_EQ(host_.played.size(), 1u);
    const std::vector<uint8_t>& bmp = host_.played[0];
    // Decoded with the game's own reader, which proves that the game can take the bytes handed
    // over.
    MapPicture map;
    ASSERT_EQ(ReadMapBitmap(bmp.data(), bmp.size(), bmp.size(), map), BmpStatus::Ok);
    EXPECT_EQ(KindOfColour(map.At(4, 1)), Diamond);
    EXPECT_EQ(At(4, 1), Diamond) << "the editor's map stays as it was";
}

TEST_F(EditorTest, TheSolverRunsAlongsideAndItsWinCanBeSaved) {
    editor_->Typed('*');
    Click(4, 1);
    editor_->Key(EditKey::Solve);
    // The editor goes on painting while the solver works.
    Click(30, 30);  // a second diamond: the solver works on the map as it was
    // Waits at most 300 * 20 ms, about six seconds, so a solver that hangs fails the checks below
    // and does not block the test run.
    for (int i = 0; i < 300 && editor_->SolverRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Called before the panel is read, so that the editor takes in what the finished solver found.
    editor_->Poll();
    std::string all;
    for (const PanelLine& l : editor_->InfoLines()) all += l.text + "\n";
    // The start is at (1, 1) and the diamond at (4, 1), so three steps right win, one a tick.
    ASSERT_NE(all.find("Выиграно: 3 тиков"), std::string::npos) << all;
    EXPECT_NE(all.find("о карте до последних изменений"), std::string::npos)
        << "the answer is about the map as it was at F9";
    // F6 plays the run on the map as it was solved, one key a tick.
    editor_->Key(EditKey::Watch);
    ASSERT_EQ(host_.watched.size(), 1u);
    ASSERT_EQ(host_.watched[0].size(), 3u);
    for (const RunStep& s : host_.watched[0]) EXPECT_EQ(s.key, VK_RIGHT);
    MapPicture solved;
    // WatchRun stores its bitmap in played, and this test has played nothing else.
    const std::vector<uint8_t>& bmp = host_.played[0];
    ASSERT_EQ(ReadMapBitmap(bmp.data(), bmp.size(), bmp.size(), solved), BmpStatus::Ok);
    EXPECT_EQ(KindOfColour(solved.At(30, 30)), Earth) << "the diamond painted later is not in it";
    editor_->Key(EditKey::SaveRun);
    const std::string run = Slurp(editor_->RunPath());
    EXPECT_EQ(editor_->RunPath(), (dir_ / "map.sim").string());
    EXPECT_NE(run.find("start 1 external"), std::string::npos);
    EXPECT_NE(run.find("key Right"), std::string::npos);
}

TEST(EditorRuns, AScriptBecomesOneStepATick) {
    const std::string script =
        "# comment\nstart 1 external\nbombs 0\nkey Right\ntick\ntick 3\nkey Left shift\n"
        "key Up ctrl\ntick\nkey Down\n";
    const std::vector<RunStep> steps = StepsOfRun(script);
    // Right with its tick is one step, "tick 3" gives three without a key, Left has no tick but is
    // closed by the next key, Up with its tick is one, and the last Down stands alone: 1 + 3 + 1 +
    // 1 + 1 = 7. The comment, start and bombs lines give none.
    ASSERT_EQ(steps.size(), 7u);
    const uint16_t keys[] = {VK_RIGHT, 0, 0, 0, VK_LEFT, VK_UP, VK_DOWN};
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].key, keys[i]) << i;
    EXPECT_TRUE(steps[4].shift.Shift);
    EXPECT_TRUE(steps[5].shift.Ctrl);
    // Shift and Ctrl belong to their own key line and do not carry over to the next.
    EXPECT_FALSE(steps[6].shift.Ctrl);
}

// A run's steps pressed as the game's window presses them, the key just before each tick
// (and no tick once the key has stopped the clock), win the level as the script does.
TEST(EditorRuns, StepsPressedBeforeTheirTicksWinLevelOne) {
    const std::vector<RunStep> steps =
        StepsOfRun(Slurp(fs::path(DELVARO_SOURCE_DIR) / "assets/levels/runs/level1.sim"));
    // Guards against a missing or cut-off script, which would otherwise show up only as a level
    // not won.
    ASSERT_GT(steps.size(), 395u);
    testing::FormFixture fx;
    fx.f().NewGame(1, LevelSource::BuiltIn);
    for (const RunStep& s : steps) {
        if (s.key != 0) fx.f().FormKeyDown(s.key, s.shift);
        // A box means the level has ended. The key alone can bring it, so this is checked before
        // the tick as well as after it.
        if (!fx.platform.boxes.empty()) break;
        if (fx.platform.clockRunning) fx.f().Timer1Timer();
        if (!fx.platform.boxes.empty()) break;
    }
    ASSERT_FALSE(fx.platform.boxes.empty());
    // rfind from position 0 can match only at the start, so this tests the beginning of the text
    // and leaves the rest free.
    EXPECT_EQ(fx.platform.boxes.front().text.rfind("Поздравляю!!!\r\nВы прошли", 0), 0u)
        << fx.platform.boxes.front().text;
}

TEST_F(EditorTest, EscStopsTheSolverAndSaysWhatWasLeft) {
    // Diamonds walled in by hard wall cannot be taken: the solver searches until stopped.
    editor_->Typed('#');
    Mouse(Action::Press, X(30), Y(10), Button::Left, true);
    // No move is sent: the release position alone gives the far corner, for a solid block of 5 by
    // 5.
    Mouse(Action::Release, X(34), Y(14), Button::Left, true);
    editor_->Typed('*');
    // The middle of the block, with two layers of hard wall on each side.
    Click(32, 12);
    Click(10, 20);
    editor_->Key(EditKey::Solve);
    EXPECT_TRUE(editor_->SolverRunning());
    editor_->Key(EditKey::Escape);
    // The solver must have ended by the time Key returns; nothing here waits or polls for it.
    EXPECT_FALSE(editor_->SolverRunning());
    EXPECT_FALSE(host_.left) << "the first Esc only stops the solver";
    std::string all;
    for (const PanelLine& l : editor_->InfoLines()) all += l.text + "\n";
    EXPECT_NE(all.find("Решатель остановлен"), std::string::npos) << all;
    EXPECT_NE(all.find("осталось алмазов"), std::string::npos) << all;
}

}  // namespace
}  // namespace delvaro::editor
