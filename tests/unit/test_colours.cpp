// The map colours: twelve exact colours, everything else an empty tunnel.
#include <gtest/gtest.h>

#include "world/map_picture.h"

namespace delvaro {
namespace {

// Checks the colour table in both directions. Each row pairs a colour with the kind it must map to
// and whether it counts as a match, and the test body runs once per row; matched rows are also
// mapped back from kind to colour.
struct ColourCase {
    const char* name;
    Colour colour;
    CellKind kind;
    // Tells black from an unmatched colour, since both give Empty.
    bool known;
};

class MapColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(MapColour, MapsExactlyOrToEmpty) {
    const ColourCase c = GetParam();
    // Starts as the opposite of the expected flag, so a call that leaves it unwritten fails the
    // check below.
    bool known = !c.known;
    EXPECT_EQ(KindOfColour(c.colour, &known), c.kind);
    EXPECT_EQ(known, c.known);
    // Unmatched rows cannot round-trip: green 0x008000 gives Empty, whose colour is 0x000000.
    if (c.known) {
        EXPECT_EQ(ColourOfKind(c.kind), c.colour);
    }
}

// Row names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores. The last row expects 0x01FF0000 to stay unmatched, not be masked to red.
INSTANTIATE_TEST_SUITE_P(
    Table, MapColour,
    ::testing::Values(
        ColourCase{"black", 0x000000, Empty, true}, ColourCase{"lime", 0x00FF00, Player, true},
        ColourCase{"maroon", 0x800000, Earth, true},
        ColourCase{"yellow", 0xFFFF00, YellowEnemy, true},
        ColourCase{"olive", 0x808000, OliveEnemy, true}, ColourCase{"gray", 0x808080, Stone, true},
        ColourCase{"teal", 0x008080, Bomb, true}, ColourCase{"blue", 0x0000FF, Diamond, true},
        ColourCase{"red", 0xFF0000, HardWall, true},
        ColourCase{"fuchsia", 0xFF00FF, SoftWall, true},
        ColourCase{"silver", 0xC0C0C0, BombCrate, true},
        ColourCase{"white", 0xFFFFFF, ExtraLife, true},
        // The other four standard colours mean nothing.
        ColourCase{"green", 0x008000, Empty, false}, ColourCase{"navy", 0x000080, Empty, false},
        ColourCase{"purple", 0x800080, Empty, false}, ColourCase{"aqua", 0x00FFFF, Empty, false},
        // Near misses are no match.
        ColourCase{"gray_red_129", 0x818080, Empty, false},
        ColourCase{"gray_blue_127", 0x80807F, Empty, false},
        ColourCase{"lime_254", 0x00FE00, Empty, false},
        ColourCase{"black_1", 0x000001, Empty, false},
        ColourCase{"white_254", 0xFEFFFF, Empty, false},
        ColourCase{"silver_191", 0xC0BFC0, Empty, false},
        // Bits above the 24 of the colour are not part of it.
        ColourCase{"red_with_high_bits", 0x01FF0000, Empty, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace delvaro
