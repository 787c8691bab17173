// The game's command line: what each option sets, what --help and --version answer,
// and the one-line refusals.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/options.h"

namespace delvaro {
namespace {

// Both output streams are kept as text next to the outcome and the filled options, so a test can
// also check that the stream it does not expect stayed empty.
struct Parsed {
    cli::Outcome outcome;
    GameOptions options;
    std::string out, err;
};

// Builds an argc/argv pair as main would get it and catches both streams. The words come by value
// because the program name has to be put in front and the parser takes writable char pointers.
// That insert must come before the pointers are collected: argv points into the strings of args,
// so growing the vector later would leave it dangling. args dies on return, so nothing in a Parsed
// may point into it.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "delvaro");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    std::ostringstream out, err;
    p.outcome = ParseGameOptions(static_cast<int>(argv.size()), argv.data(), &p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

// The zeros mean "not given": they lie outside the accepted ranges, 1 to 8 for the scale and 1 to
// 15 for the level, so no typed value can be confused with them.
TEST(GameOptions, NoneKeepsTheGameAsItIs) {
    Parsed p = Parse({});
    EXPECT_EQ(p.outcome, cli::Outcome::Run);
    EXPECT_EQ(p.options.scale, 0);
    EXPECT_EQ(p.options.firstLevel, 0);
    EXPECT_FALSE(p.options.mute);
    EXPECT_FALSE(p.options.edgeView);
    EXPECT_EQ(p.out + p.err, "");
}

TEST(GameOptions, EachOptionSetsItsField) {
    Parsed p = Parse({"--level", "7", "--scale", "2", "--mute"});
    EXPECT_EQ(p.outcome, cli::Outcome::Run);
    EXPECT_EQ(p.options.firstLevel, 7);
    EXPECT_EQ(p.options.scale, 2);
    EXPECT_TRUE(p.options.mute);
    EXPECT_TRUE(Parse({"--view", "edges"}).options.edgeView);
    // A repeated option is not refused; the later value wins, so "centred" switches the edge view
    // off again.
    Parsed back = Parse({"--view", "edges", "--view", "centred"});
    EXPECT_EQ(back.outcome, cli::Outcome::Run);
    EXPECT_FALSE(back.options.edgeView);
    EXPECT_EQ(p.options.editPath, "");
    // The file name holds a space but is a single argv word, so it must arrive whole.
    Parsed edit = Parse({"--scale", "1", "--edit", "my level.txt"});
    EXPECT_EQ(edit.outcome, cli::Outcome::Run);
    EXPECT_EQ(edit.options.editPath, "my level.txt");
    EXPECT_EQ(edit.options.scale, 1);
}

TEST(GameOptions, GnuFormsMeanTheSame) {
    // A closing "--" with nothing after it is accepted and adds no output.
    Parsed p = Parse({"--level=7", "--scale=2", "--view=edges", "--mute", "--"});
    EXPECT_EQ(p.outcome, cli::Outcome::Run);
    EXPECT_EQ(p.options.firstLevel, 7);
    EXPECT_EQ(p.options.scale, 2);
    EXPECT_TRUE(p.options.edgeView);
    EXPECT_TRUE(p.options.mute);
    EXPECT_EQ(p.out + p.err, "");
    // After "--" a word is no option, not even --help.
    Parsed after = Parse({"--", "--help"});
    EXPECT_EQ(after.outcome, cli::Outcome::ExitBad);
    EXPECT_EQ(after.out, "");
}

TEST(GameOptions, HelpAndVersionAnswerOnStandardOutput) {
    Parsed help = Parse({"--help"});
    EXPECT_EQ(help.outcome, cli::Outcome::ExitOk);
    // Help is checked by fragments, so the rest of its text can change without touching this test.
    EXPECT_NE(help.out.find("usage: delvaro"), std::string::npos);
    EXPECT_NE(help.out.find("--view"), std::string::npos);
    EXPECT_NE(help.out.find("V switches the view"), std::string::npos);
    EXPECT_NE(help.out.find("delvaro --edit FILE"), std::string::npos);
    EXPECT_EQ(help.err, "");
    // A valid option in front does not keep --version from answering and ending the run.
    Parsed version = Parse({"--level", "3", "--version"});
    EXPECT_EQ(version.outcome, cli::Outcome::ExitOk);
    EXPECT_EQ(version.out, "delvaro " + std::string(cli::Version()) + "\n");
}

TEST(GameOptions, RefusalsAreOneLineOnStandardError) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Near neighbours differ on purpose. "--level=" has an empty value and gets the range message,
    // while "--level" at the end has none and gets "needs a value". The "-1" after --scale is
    // taken as its value, not as an option. 99999999999 does not fit in 32 bits, yet is refused as
    // out of range and quoted as typed. View names are case-sensitive.
    const Case cases[] = {
        {{"--fullscreen"}, "delvaro: unknown option '--fullscreen' (try 'delvaro --help')\n"},
        {{"7"}, "delvaro: unexpected argument '7' (try 'delvaro --help')\n"},
        {{"--", "--mute"}, "delvaro: unexpected argument '--mute' (try 'delvaro --help')\n"},
        {{"--mute=yes"}, "delvaro: --mute takes no value (try 'delvaro --help')\n"},
        {{"--level=16"},
         "delvaro: --level wants a whole number from 1 to 15, not '16' (try 'delvaro --help')\n"},
        {{"--level="},
         "delvaro: --level wants a whole number from 1 to 15, not '' (try 'delvaro --help')\n"},
        {{"--level"}, "delvaro: --level needs a value (try 'delvaro --help')\n"},
        {{"--level", "16"},
         "delvaro: --level wants a whole number from 1 to 15, not '16' (try 'delvaro --help')\n"},
        {{"--level", "0"},
         "delvaro: --level wants a whole number from 1 to 15, not '0' (try 'delvaro --help')\n"},
        {{"--edit"}, "delvaro: --edit needs a value (try 'delvaro --help')\n"},
        {{"--edit", "x.txt", "--record", "t.sim"},
         "delvaro: --edit cannot go with --record or --replay (try 'delvaro --help')\n"},
        {{"--replay", "t.sim", "--edit", "x.txt"},
         "delvaro: --edit cannot go with --record or --replay (try 'delvaro --help')\n"},
        {{"--edit", ""}, "delvaro: --edit needs a map file (try 'delvaro --help')\n"},
        {{"--scale", "9"},
         "delvaro: --scale wants a whole number from 1 to 8, not '9' (try 'delvaro --help')\n"},
        {{"--scale", "-1"},
         "delvaro: --scale wants a whole number from 1 to 8, not '-1' (try 'delvaro --help')\n"},
        {{"--scale", "99999999999"},
         "delvaro: --scale wants a whole number from 1 to 8, not '99999999999' (try 'delvaro "
         "--help')\n"},
        {{"--view"}, "delvaro: --view needs a value (try 'delvaro --help')\n"},
        {{"--view="}, "delvaro: --view wants centred or edges, not '' (try 'delvaro --help')\n"},
        {{"--view", "Edges"},
         "delvaro: --view wants centred or edges, not 'Edges' (try 'delvaro --help')\n"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        // Several cases share a first word such as "--level", so this label alone may not tell
        // them apart; the message comparison below does.
        EXPECT_EQ(p.outcome, cli::Outcome::ExitBad) << c.args[0];
        EXPECT_EQ(p.err, c.err);
        EXPECT_EQ(p.out, "");
    }
}

}  // namespace
}  // namespace delvaro
