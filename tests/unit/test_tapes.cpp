// Tests of the tapes: commands written and read back, tapes refused before they play, a
// game recorded as the window records it and replayed headless, and H's winning run
// leaving the player's game as it was.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "platform/tape/player.h"
#include "platform/tape/recorder.h"
#include "platform/tape/script.h"
#include "platform/tape/tape.h"
#include "tests/unit/file_helpers.h"
#include "tests/unit/tool_fixture.h"
#include "tools/sim/runner.h"
#include "ui/form.h"
#include "world/map_text.h"

namespace delvaro {
namespace {

namespace fs = std::filesystem;

// A scratch directory that is the working directory while the test runs.
class TapeTest : public ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        EnterFolder();
    }
};

// What a player sees of a game, and what the rules go on from.
std::string Snapshot(const TForm1& f) {
    std::ostringstream s;
    s << FinalCounters(f) << " player=" << f.World.PlayerX << ',' << f.World.PlayerY
      << " view=" << f.Image1.Left << ',' << f.Image1.Top << " clock=" << f.Timer1.Enabled
      << " phase=" << int(f.World.BlastPhase) << " moved=" << int(f.World.MovedThisTick)
      << " caption=" << f.Label7.Caption() << '\n';
    for (int y = 0; y < GridRows; ++y) {
        for (int x = 0; x < GridColumns; ++x) s << LegendOfKind(f.World.CellAt(x * 30, y * 30));
        s << '\n';
    }
    return s.str();
}

TEST(TapeScript, EveryCommandIsWrittenAsALineThatReadsBackTheSame) {
    const char* lines[] = {
        "start 1",
        "start 15",
        "start 7 external",
        "bombs 0",
        "bombs 99",
        "firstlevel 4",
        "key Enter",
        "key Esc",
        "key F2",
        "key Pause",
        "key Left",
        "key Right ctrl",
        "key Up shift",
        "key Down alt",
        "key Left ctrl shift alt",
        "answer yes",
        "answer no",
        "tick",
        "tick 2147483647",
        "focus lost",
        "focus gained",
        "close",
        "screen 1920 1080",
        "dump",
        "dump objects",
        "cues",
    };
    for (const char* line : lines) {
        SimCommand c;
        std::string error;
        ASSERT_TRUE(ParseSimCommand(line, &c, &error)) << line << ": " << error;
        EXPECT_EQ(FormatSimCommand(c), line);
    }
    // Keys the rules do not read have no name, and so never reach a tape.
    EXPECT_EQ(SimKeyName(0), "");
    EXPECT_EQ(SimKeyName('H'), "");
}

TEST_F(TapeTest, TapesThatCannotBePlayedAreRefusedNamingTheLine) {
    struct Case {
        const char* tape;
        const char* error;
    } cases[] = {
        {"start 1\ntick 3\njump\n", "t.sim: line 3: unknown command \"jump\""},
        {"start 1\nkey Left\nscreen 800 600\n", "t.sim: line 3: screen must be the first command"},
        {"# a comment first\ndump\nscreen 800 600\n",
         "t.sim: line 3: screen must be the first command"},
        {"# quit without an answer\nstart 1\nkey Esc\n",
         "t.sim: line 3: a question with no answer before it: Выйти из игры?"},
        {"answer yes\nkey Enter\nkey Enter\n",
         "t.sim: line 3: a question with no answer before it: Начать новую игру?"},
        {"start 2 external\n",
         "t.sim: line 1: the tape plays the level file \"level2.bmp\", which is not in the "
         "working directory"},
        {"start 16\n", "t.sim: line 1: a built-in level number must be 1 to 15, found \"16\""},
    };
    for (const Case& c : cases) {
        Tape tape;
        std::string error;
        EXPECT_FALSE(ReadTape(c.tape, "t.sim", &tape, &error)) << c.tape;
        EXPECT_EQ(error, c.error) << c.tape;
    }
    Tape tape;
    std::string error;
    EXPECT_FALSE(LoadTape("missing.sim", &tape, &error));
    EXPECT_EQ(error, "missing.sim: no such file");
    fs::create_directory("folder.sim");
    EXPECT_FALSE(LoadTape("folder.sim", &tape, &error));
    EXPECT_EQ(error, "folder.sim: not a regular file");
}

TEST_F(TapeTest, ATapeSkipsTheDumpsAndEndsWhereTheRunEnds) {
    Tape tape;
    std::string error;
    ASSERT_TRUE(
        ReadTape("screen 800 600\nstart 1\ndump\ncues\ndump objects\ntick 5\n"
                 "answer yes\nkey Esc\nkey Left\ntick 9\n",
                 "t.sim", &tape, &error))
        << error;
    // start, tick 5, answer, Esc: the quit ends the run, and the rest is never played.
    ASSERT_EQ(tape.steps.size(), 4u);
    EXPECT_EQ(tape.steps[1].line, 6);
    EXPECT_EQ(tape.steps[3].command.key, VK_ESCAPE);
    EXPECT_EQ(tape.finalCounters, "level=1 lives=3 bombs=5 diamonds=25 yellow=5 olive=12 halted=0");

    ASSERT_TRUE(ReadTape("start 1\nclose\nstart 2\n", "t.sim", &tape, &error)) << error;
    EXPECT_EQ(tape.steps.size(), 2u);
}

// The window's part in recording, played on the scripted platform: every key, tick and
// focus change goes through the recorder exactly as SdlPlatform sends it, and the
// questions' answers as the player gives them.
class RecordingPlatform : public ScriptedPlatform {
public:
    TapeRecorder recorder;
    bool inBox = false;
    TForm1* form = nullptr;
    // A focus loss and gain while the next question is open.
    bool focusInNextBox = false;

    bool AskYesNo(std::string_view text) override {
        inBox = true;
        if (focusInNextBox) {
            focusInNextBox = false;
            recorder.FocusChanged(false, true);
            form->ApplicationEvents1Deactivate();
            recorder.FocusChanged(true, true);
            form->ApplicationEvents1Activate();
        }
        const bool yes = ScriptedPlatform::AskYesNo(text);
        inBox = false;
        recorder.Answered(yes);
        recorder.LevelChanged();
        return yes;
    }
    void ShowMessage(std::string_view text) override {
        recorder.LevelChanged();
        ScriptedPlatform::ShowMessage(text);
    }
    void Key(uint16_t key, ShiftState shift = {}) {
        recorder.KeyPressed();
        form->FormKeyDown(key, shift);
        recorder.KeyHandled(key, shift, *form);
        recorder.EventDone();
    }
    void Ticks(int n) {
        for (int i = 0; i < n && clockRunning; ++i) {
            recorder.Ticked();
            form->Timer1Timer();
            recorder.EventDone();
        }
    }
    void Focus(bool gained) {
        recorder.FocusChanged(gained, false);
        if (gained)
            form->ApplicationEvents1Activate();
        else
            form->ApplicationEvents1Deactivate();
        recorder.EventDone();
    }
};

TEST_F(TapeTest, ARecordedGameReplaysHeadlessToTheSameGame) {
    // The player's own first level is there, so Enter asks about it.
    std::string error;
    MapPicture map;
    ASSERT_TRUE(
        ParseMapText(Slurp(fs::path(DELVARO_SOURCE_DIR) / "assets/levels/level3.txt"), map, &error))
        << error;
    std::vector<uint8_t> bmp = EncodeMap24Bit(map);
    Write("level1.bmp", std::string(bmp.begin(), bmp.end()));

    RecordingPlatform p;
    ASSERT_TRUE(p.recorder.Open("game.sim", 2, &error)) << error;
    auto form = std::make_unique<TForm1>(p);
    form->FirstBuiltInLevel = 2;
    p.form = form.get();
    form->FormCreate();

    p.Key(VK_LEFT);  // before any game: nothing
    p.QueueAnswer(true);
    p.QueueAnswer(false);  // not the player's levels: built-in level 2
    p.Key(VK_RETURN);
    p.Ticks(3);
    p.Key(VK_RIGHT);
    p.Ticks(2);
    p.Key(VK_DOWN, ShiftState{false, true, false});
    p.Ticks(40);
    p.QueueAnswer(false);
    p.focusInNextBox = true;
    p.Key(VK_ESCAPE, ShiftState{true, false, false});  // No, with the focus lost meanwhile
    p.Ticks(5);
    p.Focus(false);
    p.Ticks(5);  // the clock stands still
    p.Focus(true);
    p.Key(VK_PAUSE);
    p.Ticks(7);
    p.QueueAnswer(true);
    p.Key(VK_F2);  // a life for a restart
    p.Ticks(12);
    p.Key(VK_LEFT, ShiftState{true, false, false});
    p.Ticks(30);
    p.QueueAnswer(true);
    p.QueueAnswer(true);  // now the player's levels
    p.Key(VK_RETURN);
    p.Ticks(20);
    p.Key(VK_UP);
    p.Ticks(4);
    ASSERT_TRUE(p.recorder.Finish(*form));

    const std::string tape = Slurp("game.sim");
    EXPECT_NE(tape.find("firstlevel 2\nkey Left\nstart 2\ntick 3\nkey Right\n"), std::string::npos)
        << tape;
    EXPECT_NE(tape.find("answer no\nkey Esc shift\n# (the focus was lost while a box was open)\n"),
              std::string::npos)
        << tape;
    EXPECT_NE(tape.find("focus lost\nfocus gained\nkey Pause\ntick 7\nanswer yes\nkey F2\n"),
              std::string::npos)
        << tape;
    EXPECT_NE(tape.find("start 1 external\ntick 20\nkey Up\ntick 4\n"), std::string::npos) << tape;
    const std::string final = "# final: " + FinalCounters(*form) + "\n";
    ASSERT_GE(tape.size(), final.size());
    EXPECT_EQ(tape.substr(tape.size() - final.size()), final);

    // Headless, the tape comes to the same game.
    std::istringstream in(tape + "dump\n");
    std::ostringstream out, err;
    SimRunner runner(out, err);
    ASSERT_EQ(runner.Run(in), SimRunner::ExitOk) << err.str();
    const std::string dump = out.str();
    const std::string want = FinalCounters(*form) + " clock=on";
    EXPECT_NE(dump.find(want), std::string::npos) << dump;
    // And so does the tape's own check before it plays in the window.
    Tape read;
    ASSERT_TRUE(LoadTape("game.sim", &read, &error)) << error;
    EXPECT_EQ(read.finalCounters, FinalCounters(*form));
}

TEST_F(TapeTest, ATapeIsNotWrittenOverAFolder) {
    fs::create_directory("folder.sim");
    TapeRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.Open("folder.sim", 1, &error));
    EXPECT_EQ(error, "folder.sim: not a regular file");
    EXPECT_FALSE(recorder.Open("no-such-folder/t.sim", 1, &error));
    EXPECT_EQ(error, "no-such-folder/t.sim: No such file or directory");
}

// A tape that can no longer be written (here: past the largest file the process may
// write) is reported at once and by Finish, and the game goes on.
TEST_F(TapeTest, AFailedWriteIsReported) {
    ScriptedPlatform platform;
    auto form = std::make_unique<TForm1>(platform);
    form->FormCreate();
    TapeRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open("t.sim", 1, &error)) << error;
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 2000; ++i) {
        recorder.KeyPressed();
        recorder.KeyHandled(VK_PAUSE, {}, *form);
        recorder.LevelChanged();
        recorder.EventDone();
    }
    const bool written = recorder.Finish(*form);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(recorder.Failure(), "t.sim: File too large");
    EXPECT_LE(fs::file_size("t.sim"), 4096u);
}

TEST(TapeWinningRuns, EveryBuiltInLevelHasOneThatPlaysToTheNextLevel) {
    for (int n = 1; n <= BuiltInLevels; ++n) {
        Tape tape;
        std::string error;
        ASSERT_TRUE(LoadWinningRun(n, &tape, &error)) << error;
        const std::string next =
            n < BuiltInLevels ? "level=" + std::to_string(n + 1) + " " : std::string("level=16 ");
        EXPECT_EQ(tape.finalCounters.rfind(next, 0), 0u) << n << ": " << tape.finalCounters;
    }
}

// H on level 2: the winning run plays on a window model of its own over the same
// platform, as in the game, and Esc in the middle of it leaves the player's game as it
// was, paused.
TEST(TapeWinningRuns, ShowingLevelTwosRunLeavesThePlayersGameAsItWas) {
    ScriptedPlatform platform;
    auto player = std::make_unique<TForm1>(platform);
    player->FormCreate();
    player->NewGame(2, LevelSource::BuiltIn);
    for (uint16_t key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_LEFT}) {
        player->FormKeyDown(key, {});
        player->Timer1Timer();
    }
    for (int i = 0; i < 6; ++i) player->Timer1Timer();
    ASSERT_TRUE(CanShowWinningRun(*player));
    const std::string before = Snapshot(*player);

    platform.QueueAnswer(true);
    ASSERT_TRUE(player->AskWithClockStopped("Показать, как пройти уровень?"));
    Tape tape;
    std::string error;
    ASSERT_TRUE(LoadWinningRun(2, &tape, &error)) << error;
    auto shown = std::make_unique<TForm1>(platform);
    shown->FormCreate();
    TapePlayer run(std::move(tape));
    // Half the run, then Esc.
    for (int i = 0; i < 300 && !run.Ended(); ++i) run.Step(*shown, platform.clockRunning);
    EXPECT_FALSE(run.Ended());
    EXPECT_NE(Snapshot(*shown), before);
    shown.reset();

    // The same game, paused as after any box.
    std::string after = Snapshot(*player);
    EXPECT_EQ(after.find(" clock=0 "), before.find(" clock=1 "));
    EXPECT_NE(before.find(" clock=1 "), std::string::npos);
    after.replace(after.find(" clock=0 "), 9, " clock=1 ");
    EXPECT_EQ(after, before);
    EXPECT_FALSE(player->Timer1.Enabled);
}

TEST(TapeWinningRuns, HOffersNothingOutsideABuiltInLevelInPlay) {
    ScriptedPlatform platform;
    auto f = std::make_unique<TForm1>(platform);
    f->FormCreate();
    EXPECT_FALSE(CanShowWinningRun(*f));  // the title
    f->NewGame(5, LevelSource::BuiltIn);
    EXPECT_TRUE(CanShowWinningRun(*f));
    f->World.GameHalted = 1;  // the game is over
    EXPECT_FALSE(CanShowWinningRun(*f));
    f->World.GameHalted = 0;
    f->World.ExternalLevels = 1;  // the player's own level
    EXPECT_FALSE(CanShowWinningRun(*f));
}

}  // namespace
}  // namespace delvaro
