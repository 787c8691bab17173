// delvaro-map png: a small map drawn into a PNG, each cell checked against the atlas tile.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "platform/cli/cli.h"
#include "tests/unit/tool_fixture.h"
#include "ui/pictures.h"
#include "ui/tiles.h"

namespace delvaro {
namespace {

namespace fs = std::filesystem;

// The picture is the 60x40 grid at 30 pixels a cell: 60 * 30 = 1800 by 40 * 30 = 1200. Mismatches
// uses Width as its row stride, so the two must agree with the 30 it uses.
constexpr int Width = 1800, Height = 1200;

// ImageMagick, for the checks that must not share the tool's PNG code.
int Shell(const std::string& command) {
    // std::system gives a wait status, not an exit code, so the code has to be unpacked from it. A
    // shell that was killed or could not be started yields -1, which no caller takes for success.
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A map of earth in the ring, with one cell of every legend character on row 2 and a
// second start on row 4.
std::string SmallMap() {
    std::string text;
    for (int y = 0; y < 40; ++y) {
        std::string row(60, ':');
        row.front() = row.back() = '#';
        if (y == 0 || y == 39) row.assign(60, '#');
        // Eleven characters replace eleven, so the row stays 60 wide: '.' lands in column 3, 'o'
        // in 4, and so on to 'P' in 12 and '#' in 13. The cases of the tile test rely on these
        // columns.
        if (y == 2) row.replace(3, 11, ".ob*=B+YVP#");
        if (y == 4) row[20] = 'P';
        text += row + "\n";
    }
    return text;
}

// Holds the atlas decoded in memory, runs the tool and decodes what it wrote, so that a test can
// compare the picture with the tiles pixel by pixel.
class MapPng : public ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        EmbeddedFile file = AtlasBitmap();
        // DecodeAtlas writes through a bare pointer, so the vector must have its full size first.
        // The ASSERT below makes a failed decode end the test before its body runs.
        atlas_.resize(AtlasWidth * AtlasHeight);
        ASSERT_TRUE(DecodeAtlas(file.data, file.size, atlas_.data()));
    }
    int Tool(const std::string& args, std::string* err = nullptr) const {
        const ToolRun r = Run(DELVARO_MAP_TOOL, args);
        if (err) *err = r.err;
        return r.code;
    }

    // The PNG's pixels as 0x00RRGGBB, decoded by ImageMagick so that the check does not
    // share the tool's PNG code.
    std::vector<uint32_t> Decode(const fs::path& png) const {
        const fs::path raw = dir_ / "pixels.rgb";
        // The raw output has no header, just three bytes a pixel. A failed conversion returns an
        // empty vector, which the caller's size check then reports.
        if (Shell("convert " + Q(png) + " -depth 8 rgb:" + Q(raw) + " 2>/dev/null") != 0) return {};
        std::string bytes = Slurp(raw);
        std::vector<uint32_t> pixels;
        // Each byte goes through uint8_t first: where char is signed, a byte such as 0xFF would
        // otherwise spread ones over the higher colour bits.
        for (size_t i = 0; i + 2 < bytes.size(); i += 3)
            pixels.push_back((uint32_t{uint8_t(bytes[i])} << 16) |
                             (uint32_t{uint8_t(bytes[i + 1])} << 8) | uint8_t(bytes[i + 2]));
        return pixels;
    }

    // How many of the cell's 900 pixels differ from the tile (or from plain black).
    int Mismatches(const std::vector<uint32_t>& pixels, int column, int row,
                   const TilePos* tile) const {
        int wrong = 0;
        for (int dy = 0; dy < 30; ++dy)
            for (int dx = 0; dx < 30; ++dx) {
                // Both pictures are stored row by row. Cell (4,2), for instance, begins at pixel
                // 60 * 1800 + 120 = 108120. Nothing here checks the range, so the caller must have
                // checked the number of pixels.
                uint32_t want = tile ? atlas_[(tile->y + dy) * AtlasWidth + tile->x + dx] : 0;
                if (pixels[(row * 30 + dy) * Width + column * 30 + dx] != want) ++wrong;
            }
        return wrong;
    }

    std::vector<uint32_t> atlas_;
};

TEST_F(MapPng, EveryCellIsItsAtlasTileAsTheLevelStartDrawsIt) {
    if (Shell("command -v convert >/dev/null") != 0) GTEST_SKIP() << "ImageMagick is not installed";
    const fs::path text = dir_ / "small.txt", png = dir_ / "small.png";
    std::ofstream(text, std::ios::binary) << SmallMap();
    ASSERT_EQ(Tool("png " + Q(text) + " " + Q(png)), 0);
    std::vector<uint32_t> pixels = Decode(png);
    // This has to be fatal: with too few pixels Mismatches would read past the end of the vector.
    ASSERT_EQ(pixels.size(), size_t{Width} * Height);

    struct Case {
        int column, row;
        const TilePos* tile;  // nullptr: plain black
    };
    // The two starts differ: the first, at (12,2), shows the player, while the second, at (20,4),
    // shows the black tile of an empty cell. The '.' at (3,2) is compared with zero pixels instead
    // of a tile.
    const Case cases[] = {
        {0, 0, &TileHardWall},    {59, 39, &TileHardWall},  {1, 1, &TileEarth},
        {3, 2, nullptr},          {4, 2, &TileStone},       {5, 2, &TileBomb},
        {6, 2, &TileDiamond},     {7, 2, &TileSoftWall},    {8, 2, &TileBombCrate},
        {9, 2, &TileExtraLife},   {10, 2, &TileYellowDown}, {11, 2, &TileOliveDown},
        {12, 2, &TilePlayerDown}, {13, 2, &TileHardWall},   {20, 4, &TileBlack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mismatches(pixels, c.column, c.row, c.tile), 0)
            << "cell (" << c.column << "," << c.row << ")";
}

TEST_F(MapPng, ABitmapDrawsTheSamePictureAsItsText) {
    const fs::path text = dir_ / "small.txt", bmp = dir_ / "small.bmp";
    std::ofstream(text, std::ios::binary) << SmallMap();
    ASSERT_EQ(Tool("bmp " + Q(text) + " " + Q(bmp) + " --24"), 0);
    ASSERT_EQ(Tool("png " + Q(text) + " " + Q(dir_ / "a.png")), 0);
    ASSERT_EQ(Tool("png " + Q(bmp) + " " + Q(dir_ / "b.png")), 0);
    // The files are compared byte for byte, so this also needs the PNG writer to give the same
    // bytes for the same picture.
    EXPECT_EQ(Slurp(dir_ / "a.png"), Slurp(dir_ / "b.png"));
}

TEST_F(MapPng, BadInputIsRefusedWithoutAPicture) {
    std::string err;
    EXPECT_EQ(Tool("png " + Q(dir_ / "missing.txt") + " " + Q(dir_ / "out.png"), &err),
              cli::ExitBadInput);
    EXPECT_EQ(err, "delvaro-map: " + (dir_ / "missing.txt").string() + ": no such file\n");

    std::string text = SmallMap();
    text.erase(text.find('\n', 61 * 5), 1);  // line 6 runs into line 7
    std::ofstream(dir_ / "broken.txt", std::ios::binary) << text;
    EXPECT_EQ(Tool("png " + Q(dir_ / "broken.txt") + " " + Q(dir_ / "out.png"), &err),
              cli::ExitBadInput);
    EXPECT_NE(err.find("line 6"), std::string::npos) << err;
    // Both refused runs so far named this output, so one check covers the missing and the broken
    // text.
    EXPECT_FALSE(fs::exists(dir_ / "out.png"));

    std::ofstream(dir_ / "wide.bmp", std::ios::binary) << "BM not a bitmap";
    EXPECT_EQ(Tool("png " + Q(dir_ / "wide.bmp") + " " + Q(dir_ / "out.png"), &err),
              cli::ExitBadInput);
    EXPECT_NE(err.find("Не удается загрузить файл"), std::string::npos) << err;

    // The input is still the broken map, yet the missing output name decides the exit code: it is
    // a usage error, not bad input.
    EXPECT_EQ(Tool("png " + Q(dir_ / "broken.txt"), &err), cli::ExitUsage);
    EXPECT_NE(err.find("delvaro-map png FILE OUT.png"), std::string::npos) << err;
}

}  // namespace
}  // namespace delvaro
