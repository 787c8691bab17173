// The sound cues the rules give, step by step, on small levels: landings only after a fall,
// one blast cue a tick, the pick-ups, digging, pushing, throwing, kills and the ends of
// a level; and none of it allocates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/alloc_counter.h"
#include "tests/unit/level_fixture.h"

namespace delvaro {
namespace {

using testing::FormFixture;

// One event and the cues it must give, as their names joined by spaces.
struct Step {
    enum Kind { Tick, Key } kind;
    uint16_t key;
    ShiftState shift;
    const char* cues;
};
Step Tick(const char* cues) { return Step{Step::Tick, 0, {}, cues}; }
Step Press(uint16_t key, const char* cues) { return Step{Step::Key, key, {}, cues}; }
Step Ctrl(uint16_t key, const char* cues) {
    return Step{Step::Key, key, {false, true, false}, cues};
}
Step Eat(uint16_t key, const char* cues) {
    return Step{Step::Key, key, {true, false, false}, cues};
}

struct CueCase {
    const char* name;
    // Rows at the top left of a walled field of earth; a diamond buried far away keeps
    // the level from being won unless the case takes it.
    std::vector<std::string> rows;
    std::vector<Step> steps;
    int level = 1;
    int lives = 3;
    bool lastDiamond = false;  // no buried diamond: the case's own are the last
};
void PrintTo(const CueCase& c, std::ostream* os) { *os << c.name; }

std::string MapOf(const CueCase& c) {
    std::string text = std::string(60, '#') + "\n";
    for (int y = 1; y < 39; ++y) {
        std::string line = "#" + (y - 1 < static_cast<int>(c.rows.size()) ? c.rows[y - 1] : "");
        line.resize(59, ':');
        if (y == 30 && !c.lastDiamond) line[50] = '*';
        text += line + "#\n";
    }
    return text + std::string(60, '#') + "\n";
}

std::string TakeCues(ScriptedPlatform& p) {
    std::string s;
    for (int i = 0; i < p.cueCount; ++i) {
        if (!s.empty()) s += ' ';
        s += SoundCueName(p.cues[i]);
    }
    p.TakeCues();
    return s;
}

class Cues : public ::testing::TestWithParam<CueCase> {};

TEST_P(Cues, EachStepGivesItsCues) {
    const CueCase& c = GetParam();
    FormFixture fx;
    TForm1& f = fx.f();
    testing::StartTextLevel(f, MapOf(c), c.level);
    f.WriteCounter(f.Label4, c.lives);
    fx.platform.QueueAnswer(true);  // for F2
    EXPECT_EQ(TakeCues(fx.platform), "") << "the level start";
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        if (s.kind == Step::Tick)
            f.Timer1Timer();
        else
            f.FormKeyDown(s.key, s.shift);
        EXPECT_EQ(TakeCues(fx.platform), s.cues) << "step " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cues,
    ::testing::Values(
        // A stone three cells above earth falls for three ticks and lands in the fourth.
        CueCase{"stone_falls_three_cells",
                {"P.o", "...", "...", "..."},
                {Tick(""), Tick(""), Tick(""), Tick("landing"), Tick("")}},
        CueCase{"resting_stone", {"P.o"}, {Tick(""), Tick(""), Tick("")}},
        CueCase{"diamond_falls_one_cell", {"P.*", "..."}, {Tick(""), Tick("landing"), Tick("")}},
        // Landing on a stone it rolls off; it lands again at the bottom.
        CueCase{"stone_lands_rolls_and_lands_again",
                {"P.o.", "....", "..o.", ":::."},
                {Tick(""), Tick("landing"), Tick(""), Tick(""), Tick("landing"), Tick("")}},
        // The dropped bomb goes off, then its two diagonal neighbours in one tick, then
        // the next one down: one blast cue a tick.
        CueCase{"blast_chain",
                {"P....b...", ".........", "::::b:b::", ":::::::b:"},
                {Tick(""), Tick("blast"), Tick("blast"), Tick("blast"), Tick("")}},
        CueCase{"blast_kills_an_enemy",
                {"P....b", "......", ":::::Y"},
                {Tick(""), Tick("blast enemy_killed"), Tick("")}},
        CueCase{"stone_crushes_an_enemy",
                {"P.o", "::.", "::Y"},
                {Tick(""), Tick("enemy_killed"), Tick("landing")}},
        CueCase{"stone_on_the_player", {".:o", "...", "..P"}, {Tick(""), Tick("life_lost")}},
        CueCase{"blast_on_the_player", {".b.", "...", "::P"}, {Tick(""), Tick("blast life_lost")}},
        CueCase{"diamond_eaten", {"P*"}, {Eat(VK_RIGHT, "diamond")}},
        CueCase{"diamond_walked_into", {"P*"}, {Press(VK_RIGHT, "diamond")}},
        CueCase{"bomb_crate_walked_into", {"PB"}, {Press(VK_RIGHT, "bomb_crate")}},
        CueCase{"bomb_crate_eaten", {"PB"}, {Eat(VK_RIGHT, "bomb_crate")}},
        CueCase{"extra_life", {"P+"}, {Press(VK_RIGHT, "extra_life")}},
        CueCase{"digging", {"P:"}, {Press(VK_RIGHT, "dig"), Tick(""), Press(VK_DOWN, "dig")}},
        CueCase{"eating_earth", {"P:"}, {Eat(VK_RIGHT, "dig")}},
        CueCase{
            "walking_in_a_tunnel", {"P.."}, {Press(VK_RIGHT, ""), Tick(""), Press(VK_RIGHT, "")}},
        CueCase{"turning_at_a_wall", {"P"}, {Press(VK_UP, "")}},
        CueCase{"bomb_thrown", {"P:"}, {Ctrl(VK_RIGHT, "bomb_thrown")}},
        CueCase{"no_bomb_thrown_at_a_diamond", {"P*"}, {Ctrl(VK_RIGHT, "")}},
        CueCase{"stone_pushed", {"Po."}, {Press(VK_RIGHT, "push")}},
        CueCase{"bomb_pushed", {"Pb."}, {Press(VK_RIGHT, "push")}},
        CueCase{"stone_against_earth", {"Po:"}, {Press(VK_RIGHT, "")}},
        CueCase{"walking_into_an_enemy", {"PY"}, {Press(VK_RIGHT, "life_lost")}},
        CueCase{
            "walking_into_an_enemy_on_the_last_life", {"PY"}, {Press(VK_RIGHT, "game_lost")}, 1, 1},
        CueCase{"restarting_the_level", {"P"}, {Press(VK_F2, "life_lost")}},
        CueCase{"last_diamond", {"P*"}, {Press(VK_RIGHT, "diamond level_won")}, 1, 3, true},
        CueCase{"last_diamond_of_the_last_level",
                {"P*"},
                {Press(VK_RIGHT, "diamond game_won")},
                15,
                3,
                true},
        // The last enemy killed wins the level from inside the tick.
        CueCase{"last_enemy_crushed",
                {"P.o", "::.", "::Y"},
                {Tick(""), Tick("enemy_killed level_won")},
                1,
                3,
                true}),
    [](const ::testing::TestParamInfo<CueCase>& info) { return std::string(info.param.name); });

TEST(Cues, TheStandInKeepsAFixedNumberAndCountsTheRest) {
    ScriptedPlatform p;
    for (int i = 0; i < ScriptedPlatform::CueCapacity + 5; ++i) p.Cue(SoundCue::Dig);
    EXPECT_EQ(p.cueCount, ScriptedPlatform::CueCapacity);
    EXPECT_EQ(p.cuesDropped, 5);
    p.TakeCues();
    EXPECT_EQ(p.cueCount, 0);
    EXPECT_EQ(p.cuesDropped, 0);
}

// Every kind of cue, given on a level in play, allocates nothing.
TEST(Cues, GivingThemAllocatesNothing) {
    FormFixture fx;
    TForm1& f = fx.f();
    testing::StartTextLevel(f, testing::WalledMap({
                                   "P:*B+o.....b..",
                                   ":::::......:..",
                                   ":::.:......:.Y",
                                   ":::.:......::.",
                               }));
    const Step steps[] = {
        Press(VK_RIGHT, ""),
        Tick(""),
        Eat(VK_RIGHT, ""),
        Tick(""),
        Press(VK_RIGHT, ""),
        Tick(""),
        Eat(VK_RIGHT, ""),
        Tick(""),
        Press(VK_RIGHT, ""),
        Tick(""),
        Ctrl(VK_DOWN, ""),
        Tick(""),
        Press(VK_RIGHT, ""),
        Tick(""),
        Tick(""),
        Tick(""),
        Tick(""),
    };
    int cues = 0;
    for (const Step& s : steps) {
        const size_t before = testing::AllocationCount();
        if (s.kind == Step::Tick)
            f.Timer1Timer();
        else
            f.FormKeyDown(s.key, s.shift);
        EXPECT_EQ(testing::AllocationCount(), before);
        cues += fx.platform.cueCount;
        fx.platform.TakeCues();
    }
    EXPECT_TRUE(fx.platform.boxes.empty());
    EXPECT_GE(cues, 7);  // dig, diamond, crate, throw, extra life, landing, blast
}

}  // namespace
}  // namespace delvaro
