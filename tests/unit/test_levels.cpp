// The fifteen built-in levels: their counts and start cells, the ring, the stored bytes, level 1's
// drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "world/bmp_reader.h"
#include "world/map_text.h"

namespace delvaro {
namespace {

// What each level holds: the start cell and the number of cells of every kind.
struct LevelRow {
    // The rows of Levels fill these fields by position, so a field added or moved here must be
    // added or moved in every row too.
    int level;
    // Column and row, both counted from 0: level 1 has its start at column 14 of row 3.
    int startX, startY;
    // The start is not among these counts, so with it a row must add up to 60 * 40 = 2400 cells.
    // For level 1 the eleven counts make 2399.
    int earth, hardWall, softWall, stone, bomb, diamond, bombCrate, extraLife, yellow, olive, empty;
};

// The ring alone takes 2 * 60 + 2 * 38 = 196 hard walls, so no level can have fewer; a row with
// exactly 196 has none inside the ring.
const LevelRow Levels[] = {
    {1, 14, 3, 1743, 309, 2, 267, 9, 25, 1, 0, 5, 12, 26},
    {2, 7, 4, 1730, 196, 0, 413, 8, 17, 1, 1, 16, 17, 0},
    {3, 31, 4, 1743, 196, 0, 52, 14, 24, 0, 0, 37, 32, 301},
    {4, 14, 3, 1905, 338, 10, 88, 12, 13, 1, 0, 9, 7, 16},
    {5, 5, 2, 1760, 360, 15, 135, 11, 25, 0, 1, 12, 9, 71},
    {6, 8, 4, 1739, 265, 3, 184, 27, 31, 1, 0, 29, 19, 101},
    {7, 25, 12, 1675, 353, 24, 135, 19, 30, 0, 1, 11, 13, 138},
    {8, 1, 10, 1879, 222, 0, 106, 0, 109, 2, 0, 16, 56, 9},
    {9, 48, 37, 1726, 334, 5, 190, 12, 27, 1, 1, 25, 12, 66},
    {10, 4, 4, 1696, 196, 0, 186, 0, 22, 0, 0, 32, 44, 223},
    {11, 29, 3, 981, 811, 10, 94, 10, 37, 0, 0, 32, 32, 392},
    {12, 20, 12, 1942, 196, 0, 159, 23, 25, 1, 1, 34, 18, 0},
    {13, 53, 3, 1616, 595, 1, 76, 9, 18, 1, 1, 12, 13, 57},
    {14, 3, 4, 1595, 326, 38, 216, 41, 36, 1, 1, 23, 23, 99},
    {15, 55, 3, 1812, 258, 0, 178, 8, 35, 1, 0, 92, 10, 5},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of LevelRow. Failures
// then name the level instead of dumping the bytes of the row.
void PrintTo(const LevelRow& row, std::ostream* os) { *os << "level " << row.level; }

// A file that cannot be opened gives an empty string, which the callers' comparisons then report.
// Binary mode keeps line ends as they are stored, which the fixed line length of 61 relies on.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(DELVARO_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Uses EXPECT because ASSERT works only in functions returning void. After a failed decode the
// test therefore goes on with whatever the map holds, and further failures may follow from the
// first.
MapPicture DecodeBuiltIn(int n) {
    EmbeddedFile file = LevelBitmap(n);
    MapPicture map{};
    EXPECT_EQ(ReadMapBitmap(file.data, file.size, file.size, map), BmpStatus::Ok) << "level " << n;
    return map;
}

// Reads a little-endian number of at most four bytes, starting with the highest. The bytes 76 05
// 00 00 in hexadecimal give 0x576, which is 1398. Going byte by byte makes it independent of
// alignment and of the machine's byte order.
uint32_t Le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

class BuiltInLevel : public ::testing::TestWithParam<LevelRow> {};

TEST_P(BuiltInLevel, HoldsItsCountsAndStart) {
    const LevelRow& row = GetParam();
    MapPicture map = DecodeBuiltIn(row.level);
    int counts[16] = {};
    int unknown = 0, startX = -1, startY = -1, starts = 0;
    for (int x = 0; x < GridColumns; ++x) {
        for (int y = 0; y < GridRows; ++y) {
            bool known = false;
            CellKind kind = KindOfColour(map.At(x, y), &known);
            // An unknown colour is still added to the count of the kind returned for it, so the
            // counts alone could hide it; the separate number must be 0.
            if (!known) ++unknown;
            ++counts[kind];
            // Every start is counted, but only the first one found, going column by column, gives
            // the position. Without a start the position stays at -1, -1.
            if (kind == Player && starts++ == 0) startX = x, startY = y;
        }
    }
    EXPECT_EQ(unknown, 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(startX, row.startX);
    EXPECT_EQ(startY, row.startY);
    EXPECT_EQ(counts[Earth], row.earth);
    EXPECT_EQ(counts[HardWall], row.hardWall);
    EXPECT_EQ(counts[SoftWall], row.softWall);
    EXPECT_EQ(counts[Stone], row.stone);
    EXPECT_EQ(counts[Bomb], row.bomb);
    EXPECT_EQ(counts[Diamond], row.diamond);
    EXPECT_EQ(counts[BombCrate], row.bombCrate);
    EXPECT_EQ(counts[ExtraLife], row.extraLife);
    EXPECT_EQ(counts[YellowEnemy], row.yellow);
    EXPECT_EQ(counts[OliveEnemy], row.olive);
    EXPECT_EQ(counts[Empty], row.empty);
}

TEST_P(BuiltInLevel, IsRingedByHardWall) {
    MapPicture map = DecodeBuiltIn(GetParam().level);
    for (int x = 0; x < GridColumns; ++x) {
        for (int y = 0; y < GridRows; ++y) {
            // True for the 196 cells on the four edges, corners included.
            bool ring = x == 0 || y == 0 || x == GridColumns - 1 || y == GridRows - 1;
            if (ring) {
                EXPECT_EQ(map.At(x, y), ClRed)
                    << "level " << GetParam().level << " (" << x << "," << y << ")";
            }
        }
    }
}

// The stored bytes, read field by field without the bitmap reader.
TEST_P(BuiltInLevel, IsStoredInTheSixteenColourLayout) {
    const int n = GetParam().level;
    EmbeddedFile file = LevelBitmap(n);
    // Must stop the test on failure, since the fixed offsets below reach up to the last byte. The
    // parts add up as 14 + 40 bytes of headers, 64 of palette and 1280 of pixels.
    ASSERT_EQ(file.size, 1398u);
    const uint8_t* b = file.data;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le(b + 2, 4), 1398u);
    EXPECT_EQ(Le(b + 6, 4), 0u);     // two reserved words
    EXPECT_EQ(Le(b + 10, 4), 118u);  // pixel data offset
    EXPECT_EQ(Le(b + 14, 4), 40u);   // info header size
    EXPECT_EQ(Le(b + 18, 4), 60u);
    EXPECT_EQ(Le(b + 22, 4), 40u);  // positive: bottom-up
    EXPECT_EQ(Le(b + 26, 2), 1u);
    // Four bits for each pixel, so one byte holds two cells.
    EXPECT_EQ(Le(b + 28, 2), 4u);
    EXPECT_EQ(Le(b + 30, 4), 0u);  // no compression
    // Sixty cells of four bits take 30 bytes, padded to 32 because bitmap rows end on a multiple
    // of four; 40 rows of 32 make 1280.
    EXPECT_EQ(Le(b + 34, 4), 1280u);
    // Horizontal and vertical resolution in pixels per metre; they are pinned here although they
    // do not affect the cells.
    EXPECT_EQ(Le(b + 38, 4), 3790u);
    EXPECT_EQ(Le(b + 42, 4), 3800u);
    // The number of palette entries; at four bytes each they fill the 64 bytes between offset 54
    // and the pixels at 118.
    EXPECT_EQ(Le(b + 46, 4), 16u);
    EXPECT_EQ(Le(b + 50, 4), 0u);
    // Palette: blue, green, red, zero for black, maroon, green, olive, navy, purple, teal,
    // silver, gray, red, lime, yellow, blue, fuchsia, aqua, white.
    const uint8_t palette[64] = {0,   0,   0,   0,   0,   0,   128, 0,   0,   128, 0,   0,   0,
                                 128, 128, 0,   128, 0,   0,   0,   128, 0,   128, 0,   128, 128,
                                 0,   0,   192, 192, 192, 0,   128, 128, 128, 0,   0,   0,   255,
                                 0,   0,   255, 0,   0,   0,   255, 255, 0,   255, 0,   0,   0,
                                 255, 0,   255, 0,   255, 255, 0,   0,   255, 255, 255, 0};
    // The order of the entries matters as much as their colours, because the pixels store only the
    // index.
    EXPECT_EQ(std::memcmp(b + 54, palette, 64), 0);

    // Rows of 32 bytes, bottom row first: 60 nibbles, left pixel high, then two zeros.
    const std::string text = ReadSource("assets/levels/level" + std::to_string(n) + ".txt");
    // Forty lines of 60 characters and a newline. This has to hold before the text is indexed by y
    // * 61 + x below.
    ASSERT_EQ(text.size(), 40u * 61u);
    // The legend character of each palette index; '?' for the four colours without a meaning.
    const char legendByIndex[] = ".:?V??bBo#PY*=?+";
    for (int y = 0; y < GridRows; ++y) {
        // The map's top row is stored last: y = 0 starts at 118 + 39 * 32 = 1366 and y = 39 at
        // 118.
        const uint8_t* row = b + 118 + (GridRows - 1 - y) * 32;
        EXPECT_EQ(row[30], 0) << "row " << y;
        EXPECT_EQ(row[31], 0) << "row " << y;
        for (int x = 0; x < GridColumns; ++x) {
            // An even column is in the high half of its byte and an odd one in the low half:
            // columns 14 and 15 share byte 7. The result is from 0 to 15, so it stays within the
            // legend.
            int index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
            char want = text[y * 61 + x];
            // A colour without a meaning turns into '?', which fails against any legend character
            // in the text.
            EXPECT_EQ(legendByIndex[index], want)
                << "level " << n << " (" << x << "," << y << ") index " << index;
        }
    }
}

TEST_P(BuiltInLevel, DecodesToItsTextFile) {
    const int n = GetParam().level;
    // Takes the way through the bitmap reader and MapToText, where the test before it reads the
    // nibbles directly. If only this one fails, the stored bytes still agree with the text and the
    // conversion is the place to look.
    EXPECT_EQ(MapToText(DecodeBuiltIn(n)),
              ReadSource("assets/levels/level" + std::to_string(n) + ".txt"));
}

// Runs each of the tests above once for every row of Levels, so a new row is covered without
// further code.
INSTANTIATE_TEST_SUITE_P(Levels, BuiltInLevel, ::testing::ValuesIn(Levels),
                         [](const ::testing::TestParamInfo<LevelRow>& info) {
                             // Names each case by its level number; the default would be the row's
                             // index, which is one lower. GoogleTest requires these names to be
                             // unique and without spaces.
                             return "Level" + std::to_string(info.param.level);
                         });

// Level 1 is fixed, cell for cell.
TEST(BuiltInLevels, LevelOneIsTheDrawnLevel) {
    // The drawing is kept here as well as in the level's text file, so changing the bitmap and
    // that file together still fails this test. Each literal is one row with its newline, and the
    // compiler joins them into one string.
    const char* drawing =
        "############################################################\n"
        "#::::::::::::::::::::::ooo::::::::oooo::::::::::*::::::::::#\n"
        "#::::::::::::::::::::::ooo::::::::::::ooo::::::::::::::::::#\n"
        "#::::ooooooo::P::::::::ooo::::o::::::::::o:::::::::::::::::#\n"
        "#::ooooooooo:::::::::.:ooo:::::::::::::::o:::::::::ooooo:::#\n"
        "#::::::::::o:::::::::.:ooo::::oo::o::::::::::::::::::::::::#\n"
        "#::::::::::o::::::*::.:ooo:::::::::::::::::::::::::::::::::#\n"
        "#::::::::::::::::::::.:ooo::::::::::*:::::ooooooooo::::::::#\n"
        "#:::::::::*::::oo::::.:ooo::::::::::::::oooooooooVo::::o:::#\n"
        "#:::::::::::::::o::::Y:ooo::::::::o::::::::::::::oo::::::::#\n"
        "#::::::::::::::::::::::ooo:::::::::::::::::::::::oo::::::::#\n"
        "#::::::::::::::::::::::ooo::::::o::::::::::::::::oo::::::::#\n"
        "########################################:::::::::oo::::::::#\n"
        "#::::::::::::::::::::::::::::::::::::::::::::::::oo::::*:::#\n"
        "#:::::::o::::::::::oo::::::::::::::::::::::::::::oo::::::::#\n"
        "#:oo:::::::::::::o:::o:::::::::::::::::b:::::o:::oo::::::::#\n"
        "#::o::::::::::::oo*:::o::b:::::::::::::::::::::::o:::::::o:#\n"
        "#::o:::::::::::o:ooo::o::::::::::o:::::::::::::::::::::::::#\n"
        "#:*o::::::::oo:o:::o::ooooo::::::::::::::::::o:::::::::::::#\n"
        "#:*o:::o::o::::o::oo::o:::::::::::::*::::o:::::::::::::::::#\n"
        "#:*o:::o::::o:o:::oo::o::o::::::b::::::::o::::::::::o::::::#\n"
        "#::o:::o::::ooo::oo::::o:::::::::::::::::::::::::::::::::::#\n"
        "#::oo:o::::::::::*::o::o:::::::::::::::::::::o:::::::::::::#\n"
        "#::o::o::::::::::::::::::::o:.Y:o::o:::::::o:::VVVV...:::::#\n"
        "#::o:o::::::::::oo::::::::oooY.o*o:::::::::::::..VVVVV:::::#\n"
        "#:ooo::::::::::::::::::::oooooooooo::::::::::::::::::::::::#\n"
        "#:o:::######################################################\n"
        "#:o:oo::::::::::::b.::::::::::::::::#::::::::::::::::::::#o#\n"
        "#::::o:::::::::::::.:::::::::b::::::#::::o:::::::::::::::#o#\n"
        "#:o:::::::::::oo::o.:::::*::::::::::#::::::::::::::::::::#o#\n"
        "#:::::::ooob::o::::.:::ooooo:::::o::#::::::::::*::::::o::#o#\n"
        "#::o::::::::::o::::V::::::::o:::::::#::::::o:::o::::::o::#b#\n"
        "#:::::::Y.....:oo::.::::::::o:ob::o:#::::*::::::::::::o::#o#\n"
        "#:::::::******::o::Y::b:::::o:oo::::#:::::::::::ooo:::o::#o#\n"
        "#:::::::::::::::o::.::::::::o::o::*o#::::::::::o**:::::::#o#\n"
        "#:::::::::::::::o::.::::::::o:::::::#:::::o::::::::::::::#o#\n"
        "#:::::o::::::::::::V:::::::o::::oo::#::::::::ooooo:::::::#o#\n"
        "#::::::::::::::::::.::::::::::::::::=:::::::::::::::::::::*#\n"
        "#::::::::::::::::::.::::::::::::::::=::::::::::::::::::::#B#\n"
        "############################################################\n";
    // Compares the whole map as one string, so a single changed cell or a missing final newline
    // fails.
    EXPECT_EQ(MapToText(DecodeBuiltIn(1)), drawing);
}

}  // namespace
}  // namespace delvaro
