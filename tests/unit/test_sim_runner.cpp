// Tests of delvaro-sim's script reading: bad lines and their messages, modifiers, echoes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "platform/tape/script.h"
#include "tools/sim/runner.h"

namespace delvaro {
namespace {

// Feeds short scripts to the simulator's script reader and checks what comes back. Most tests run
// a whole script in memory through RunScript, which hands the exit status and the two output
// streams back in a RunResult; the rest call the line parser, the text escaper, the help text or
// the scripted platform directly. Two tables drive the parameterised tests, one of scripts that
// must be refused with an exact message and one of key lines that must parse. No test touches a
// file or shares state with another.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Each call builds its own streams and runner, so no game, counter or line number carries over
// from one script to the next. A test that needs state must set it up in the same script.
RunResult RunScript(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    SimRunner runner(out, err);
    int status = runner.Run(in);
    return RunResult{status, out.str(), err.str()};
}

// A script as a test name: its words joined by underscores.
std::string NameOf(std::string_view script) {
    std::string name;
    for (unsigned char c : script) {
        // The ranges are spelled out so that only ASCII letters and digits count, whatever the
        // locale. Other characters fold into one underscore, and none is put at the start: "key
        // Left ctrl ctrl\n" gives "key_Left_ctrl_ctrl" once the underscore from the line break is
        // popped. Signs are lost too, so "bombs -1" reads "bombs_1".
        bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word)
            name += static_cast<char>(c);
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

struct BadScript {
    const char* script;
    const char* error;  // the whole line on standard error
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of its parameter type. Without it a failing case would be shown as the raw bytes of two
// pointers.
void PrintTo(const BadScript& c, std::ostream* os) { *os << NameOf(c.script); }

class SimBadScript : public testing::TestWithParam<BadScript> {};

TEST_P(SimBadScript, StopsWithTheLineAndWhatIsWrong) {
    const BadScript& c = GetParam();
    RunResult r = RunScript(c.script);
    EXPECT_EQ(r.status, SimRunner::ExitBadScript);
    // The comparison is of the whole stream, so a second message, or anything added after the
    // first, fails the case as well. The table leaves out the final line break, which is added
    // here.
    EXPECT_EQ(r.err, std::string(c.error) + "\n");
}

// Numbers are tried at the edge of their range: 0 and 16 around levels 1 to 15, 100 just past 99
// bombs. 99999999999 does not fit 32 bits and must be reported as typed, not wrapped to some valid
// level. Words are case-sensitive, so "Dump", "left", "Ctrl" and "Yes" are all refused. A script
// of several lines also pins which line gets the blame.
INSTANTIATE_TEST_SUITE_P(
    Table, SimBadScript,
    testing::Values(
        BadScript{"jump\n", "delvaro-sim: line 1: unknown command \"jump\""},
        BadScript{"Dump\n", "delvaro-sim: line 1: unknown command \"Dump\""},
        // Blank and comment lines count, also an indented comment and a last line
        // without its line break.
        BadScript{"\n# a comment\n   # indented\n\t\nkey Home",
                  "delvaro-sim: line 5: unknown key \"Home\" (Enter, Esc, F2, Pause, Left, "
                  "Right, Up or Down)"},
        BadScript{"key\n", "delvaro-sim: line 1: key needs a key name"},
        BadScript{"key left\n",
                  "delvaro-sim: line 1: unknown key \"left\" (Enter, Esc, F2, Pause, Left, "
                  "Right, Up or Down)"},
        BadScript{"key Left ctrl ctrl\n", "delvaro-sim: line 1: modifier \"ctrl\" given twice"},
        BadScript{"key Left Ctrl\n",
                  "delvaro-sim: line 1: unknown modifier \"Ctrl\" (ctrl, shift or alt)"},
        BadScript{"start\n", "delvaro-sim: line 1: start needs a level number"},
        BadScript{"start 0\n",
                  "delvaro-sim: line 1: a built-in level number must be 1 to 15, found \"0\""},
        BadScript{"start 16\n",
                  "delvaro-sim: line 1: a built-in level number must be 1 to 15, found \"16\""},
        BadScript{"start +1\n",
                  "delvaro-sim: line 1: a built-in level number must be 1 to 15, found \"+1\""},
        BadScript{"start 0 external\n",
                  "delvaro-sim: line 1: an external level number must be 1 or more, found \"0\""},
        BadScript{"start 99999999999 external\n",
                  "delvaro-sim: line 1: an external level number must be 1 or more, found "
                  "\"99999999999\""},
        BadScript{"start 1 extern\n",
                  "delvaro-sim: line 1: expected \"external\" after the level number, found "
                  "\"extern\""},
        BadScript{"start 1 external now\n", "delvaro-sim: line 1: unexpected \"now\" after start"},
        BadScript{"firstlevel\n", "delvaro-sim: line 1: firstlevel needs a level number"},
        BadScript{"firstlevel 16\n",
                  "delvaro-sim: line 1: a built-in level number must be 1 to 15, found \"16\""},
        BadScript{"firstlevel 7 external\n",
                  "delvaro-sim: line 1: unexpected \"external\" after firstlevel"},
        BadScript{"start 3\nbombs\n", "delvaro-sim: line 2: bombs needs a bomb count from 0 to 99"},
        BadScript{"start 3\nbombs 100\n",
                  "delvaro-sim: line 2: a bomb count must be a number from 0 to 99, found \"100\""},
        BadScript{"bombs -1\n",
                  "delvaro-sim: line 1: a bomb count must be a number from 0 to 99, found \"-1\""},
        BadScript{"bombs 3 more\n", "delvaro-sim: line 1: unexpected \"more\" after bombs"},
        BadScript{"tick 0\n",
                  "delvaro-sim: line 1: a tick count must be a number of 1 or more, found \"0\""},
        BadScript{"tick 3x\n",
                  "delvaro-sim: line 1: a tick count must be a number of 1 or more, found \"3x\""},
        BadScript{"tick 1 2\n", "delvaro-sim: line 1: unexpected \"2\" after tick"},
        BadScript{"answer\n", "delvaro-sim: line 1: answer needs yes or no"},
        BadScript{"answer Yes\n", "delvaro-sim: line 1: answer needs yes or no, found \"Yes\""},
        BadScript{"focus\n", "delvaro-sim: line 1: focus needs lost or gained"},
        BadScript{"focus away\n",
                  "delvaro-sim: line 1: focus needs lost or gained, found \"away\""},
        BadScript{"dump all\n",
                  "delvaro-sim: line 1: expected \"objects\" or nothing after dump, found \"all\""},
        BadScript{"close now\n", "delvaro-sim: line 1: unexpected \"now\" after close"},
        BadScript{"cues all\n", "delvaro-sim: line 1: unexpected \"all\" after cues"},
        BadScript{"screen 800\n", "delvaro-sim: line 1: screen needs a height after the width"},
        BadScript{"screen\n", "delvaro-sim: line 1: screen needs a width and a height"},
        BadScript{"screen 0 600\n",
                  "delvaro-sim: line 1: the screen width must be a number from 1 to 32767, "
                  "found \"0\""},
        BadScript{"screen 800 high\n",
                  "delvaro-sim: line 1: the screen height must be a number from 1 to 32767, "
                  "found \"high\""},
        // The size of the screen is fixed once anything else has happened.
        BadScript{"# size\ntick\nscreen 800 600\n",
                  "delvaro-sim: line 3: screen must be the first command"},
        BadScript{"screen 800 600\nscreen 640 480\n",
                  "delvaro-sim: line 2: screen must be the first command"}));

// The dump before the bad line still prints, which shows that lines are carried out as they are
// read and the script is not checked as a whole first. If the second dump ran too, there would be
// 82 lines.
TEST(SimRunner, NothingAfterABadLineRuns) {
    RunResult r = RunScript("dump\nwait 5\ndump\n");
    EXPECT_EQ(r.status, SimRunner::ExitBadScript);
    // One dump: a line of fields and 40 rows of the grid.
    size_t lines = 0;
    // The comparison yields 0 or 1, so the sum is the number of line breaks.
    for (char c : r.out) lines += c == '\n';
    EXPECT_EQ(lines, 41u);
    EXPECT_EQ(r.err, "delvaro-sim: line 2: unknown command \"wait\"\n");
}

// Both later lines would leave a trace if they were read: the dump on standard output, the unknown
// word in the status and on standard error.
TEST(SimRunner, CloseEndsTheRunAndTheRestIsNotRead) {
    RunResult r = RunScript("close\ndump\nnonsense\n");
    EXPECT_EQ(r.status, SimRunner::ExitOk);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

// The expected result of parsing one key line: the key code, such as 37 for Left, and the three
// modifier flags, each of which must be false when its word is absent.
struct KeyLine {
    const char* line;
    uint16_t key;
    bool ctrl, shift, alt;
};
void PrintTo(const KeyLine& c, std::ostream* os) { *os << NameOf(c.line); }

class SimKeyLine : public testing::TestWithParam<KeyLine> {};

TEST_P(SimKeyLine, ModifiersComeInAnyOrder) {
    const KeyLine& c = GetParam();
    SimCommand command;
    std::string error;
    // An assertion, not an expectation: after a failed parse the fields below would say nothing
    // useful.
    ASSERT_TRUE(ParseSimCommand(c.line, &command, &error)) << error;
    EXPECT_EQ(command.kind, SimCommand::Kind::Key);
    EXPECT_EQ(command.key, c.key);
    EXPECT_EQ(command.shift.Ctrl, c.ctrl);
    EXPECT_EQ(command.shift.Shift, c.shift);
    EXPECT_EQ(command.shift.Alt, c.alt);
}

// Left appears with its two modifiers in both orders and must give the same result. The last row
// mixes leading blanks, a tab and a trailing carriage return, so a script saved with Windows line
// ends is read the same way.
INSTANTIATE_TEST_SUITE_P(Table, SimKeyLine,
                         testing::Values(KeyLine{"key Enter", 13, false, false, false},
                                         KeyLine{"key Esc shift", 27, false, true, false},
                                         KeyLine{"key F2 ctrl", 113, true, false, false},
                                         KeyLine{"key Pause alt", 19, false, false, true},
                                         KeyLine{"key Left ctrl shift", 37, true, true, false},
                                         KeyLine{"key Left shift ctrl", 37, true, true, false},
                                         KeyLine{"key Up alt shift ctrl", 38, true, true, true},
                                         KeyLine{"key Right alt ctrl", 39, true, false, true},
                                         KeyLine{"  key   Down\tshift  \r", 40, false, true,
                                                 false}));

// The bomb counter of each dump in the output, in order.
std::vector<std::string> BombCounters(const std::string& out) {
    std::vector<std::string> counts;
    // " bombs=" is 7 characters long, so the value starts at at + 7 and runs to the next space.
    // For " bombs=99 " found at 0 the space is at 9, and 9 - 7 - 0 gives the 2 characters of "99".
    // The next search starts one further on, or it would find the same field for ever.
    for (size_t at = out.find(" bombs="); at != std::string::npos; at = out.find(" bombs=", at + 1))
        counts.push_back(out.substr(at + 7, out.find(' ', at + 7) - at - 7));
    return counts;
}

TEST(SimRunner, BombsSetsTheCounterOfTheGameInProgressUntilTheNextNewGame) {
    RunResult r = RunScript(
        "start 2\nbombs 0\ndump\nkey Left ctrl\nkey Up ctrl\ndump\n"
        "bombs 99\ndump\nstart 2\ndump\n");
    EXPECT_EQ(r.status, SimRunner::ExitOk) << r.err;
    // The four dumps in turn: after bombs 0, after two throws that must not take the counter below
    // 0, after bombs 99, and after a second start, which brings back the 5 of a new game.
    EXPECT_EQ(BombCounters(r.out), (std::vector<std::string>{"0", "0", "99", "5"}));
    // With no bombs a throw leaves the map as it was.
    const size_t first = r.out.find('\n'), second = r.out.find("level=", first);
    // Runs from the line break that ends the first dump's field line up to the second dump, so it
    // holds the grid with a leading line break. Anything the two key lines printed would land in
    // here and fail the comparison.
    const std::string gridBefore = r.out.substr(first, second - first);
    // Searching from second + 1 skips the header just found and stops at the third dump.
    const size_t end = r.out.find("level=", second + 1);
    const std::string afterThrows = r.out.substr(second, end - second);
    // The second dump is cut at its own first line break, which drops its field line and leaves
    // the same shape as gridBefore.
    EXPECT_EQ(afterThrows.substr(afterThrows.find('\n')), gridBefore);
}

TEST(SimRunner, TickCountDefaultsToOne) {
    SimCommand command;
    std::string error;
    ASSERT_TRUE(ParseSimCommand("tick", &command, &error));
    // The count of a tick command travels in first; a bare "tick" must fill it with 1.
    EXPECT_EQ(command.first, 1);
    ASSERT_TRUE(ParseSimCommand("tick 250", &command, &error));
    EXPECT_EQ(command.first, 250);
}

TEST(SimRunner, BoxTextWritesEachLineBreakAsBackslashN) {
    EXPECT_EQ(EscapeBoxText("Обнаружены внешние уровни!!!\r\nНачать игру с ними?"),
              "Обнаружены внешние уровни!!!\\nНачать игру с ними?");
    // Each CR LF pair becomes one escape, so an empty line between two texts survives as two in a
    // row.
    EXPECT_EQ(EscapeBoxText("a\r\n\r\nb"), "a\\n\\nb");
    EXPECT_EQ(EscapeBoxText("no break"), "no break");
}

TEST(SimRunner, AByteOrderMarkMayOpenTheScriptOnly) {
    RunResult r = RunScript("\xEF\xBB\xBFstart 1\ndump\n");
    EXPECT_EQ(r.status, SimRunner::ExitOk) << r.err;
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(r.out.rfind("level=1 ", 0), 0u) << r.out;
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the d of "dump" would become part of \xBF.
    RunResult late = RunScript(
        "start 1\n\xEF\xBB\xBF"
        "dump\n");
    EXPECT_EQ(late.status, SimRunner::ExitBadScript);
    EXPECT_EQ(late.err.rfind("delvaro-sim: line 2: unknown command", 0), 0u) << late.err;
}

TEST(SimRunner, AnEndlessLineStopsTheRunWithoutBeingHeld) {
    // The long line has no line break at all, so a reader that waited for its end would have to
    // hold all 100000 characters.
    RunResult r = RunScript("start 1\n" + std::string(100000, 'x'));
    EXPECT_EQ(r.status, SimRunner::ExitBadScript);
    EXPECT_EQ(r.err, "delvaro-sim: line 2: a line longer than 4096 characters\n");
    // The longest line that is allowed is still read as one.
    RunResult longest = RunScript("# " + std::string(4094, 'x') + "\nstart 1\ndump\n");
    // "# " and 4094 more characters make exactly 4096, the line break not counted. Being a comment
    // it does nothing, and the commands after it still run.
    EXPECT_EQ(longest.status, SimRunner::ExitOk) << longest.err;
}

// A long run of boxes keeps only the last few: memory does not grow with the questions.
TEST(ScriptedPlatformBoxes, CountsEveryBoxAndHoldsTheLastFew) {
    ScriptedPlatform platform;
    constexpr size_t Shown = 100000;
    for (size_t i = 0; i < Shown; ++i) {
        // The answer is queued before its question is asked. Even questions get yes and odd ones
        // no, so the last, 99999, must show no.
        platform.QueueAnswer(i % 2 == 0);
        platform.AskYesNo("question " + std::to_string(i));
    }
    EXPECT_EQ(platform.boxes.size(), Shown);
    EXPECT_EQ(platform.boxes.back().text, "question 99999");
    EXPECT_FALSE(platform.boxes.back().answer);
    // Indices count from the first box ever shown, not from the oldest one held, so this is the
    // lowest index of the recent boxes.
    const size_t oldest = Shown - ScriptedPlatform::BoxLog::Kept;
    EXPECT_EQ(platform.boxes[oldest].text, "question " + std::to_string(oldest));
    // Expecting yes here relies on oldest being even, which holds only while Kept is even, since
    // Shown is.
    EXPECT_TRUE(platform.boxes[oldest].answer);
    EXPECT_THROW(platform.boxes[oldest - 1], std::out_of_range);
    EXPECT_EQ(platform.boxes.front().text, "question 0");  // the first is kept too
    EXPECT_TRUE(platform.boxes[0].answer);
    EXPECT_THROW(platform.boxes[Shown], std::out_of_range);
    // sizeof covers the log object itself and nothing it may hold on the heap; it keeps the log
    // from growing into a large inline array.
    EXPECT_LE(sizeof(platform.boxes), 2048u);
}

}  // namespace
}  // namespace delvaro

// --help lists the commands from the reader's own table: each one it names is read, and
// each line of a sample script is among them.
TEST(SimRunner, HelpListsEveryCommandTheReaderKnows) {
    // The added line break lets the first line of the help match the pattern below like the
    // others.
    const std::string help = "\n" + delvaro::SimCommandsHelp();
    for (const char* line :
         {"screen 800 600", "start 1", "firstlevel 2", "bombs 3", "key Left", "answer yes",
          "tick 2", "focus lost", "close", "dump objects", "cues"}) {
        delvaro::SimCommand c;
        std::string error;
        EXPECT_TRUE(delvaro::ParseSimCommand(line, &c, &error)) << line << ": " << error;
        // For a command without arguments, such as "close", find returns npos and substr keeps the
        // whole line.
        const std::string name = std::string(line).substr(0, std::string(line).find(' '));
        // The line break, two blanks and closing space tie the match to a command's own entry, so
        // the word turning up inside a description does not count.
        EXPECT_NE(help.find("\n  " + name + " "), std::string::npos) << name;
    }
}
