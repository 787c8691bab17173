// Tests of the built-in pictures: the atlas file and its tiles, the title JPEG and both decoders.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "assets/embedded.h"
#include "ui/pictures.h"
#include "ui/tiles.h"

namespace delvaro {
namespace {

// Channels are ints, so they print as numbers and can be subtracted without wrapping.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    // Orders by red, then green, then blue, which lets a colour be a std::map key. Black therefore
    // sorts first.
    bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};

// GoogleTest picks this up for failure messages and prints (255,160,128) instead of the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Splits a 0x00RRGGBB pixel: 0x00FFA080 gives (255,160,128). The top byte is dropped, so a check
// on it has to use the raw value.
Rgb FromXrgb(uint32_t p) { return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)}; }

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};

// Copies the embedded data, so a test can damage its own bytes and leave the built-in picture
// intact.
std::vector<uint8_t> Bytes(EmbeddedFile f) { return {f.data, f.data + f.size}; }

// Reads a little-endian number by starting at its last byte. The file size is stored as 56 FD 00
// 00 and comes out as 0x0000FD56, or 64854. There is no bounds check and room for four bytes at
// most, so callers assert the file's size first.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

// ---- the atlas file -----------------------------------------------------------------------

TEST(AtlasFile, HeaderIsTheKnownUncompressedBottomUpLayout) {
    const std::vector<uint8_t> f = Bytes(AtlasBitmap());
    // 54 header bytes plus 180 rows of 120 pixels at 3 bytes make 64854. The assert stops the test
    // before anything indexes a file that is too short.
    ASSERT_EQ(f.size(), 64854u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    struct Field {
        const char* name;
        size_t offset;
        int bytes;
        uint32_t value;
    };
    // A row takes 120 * 3 = 360 bytes, already a multiple of four, so the rows need no padding and
    // the image size is exactly 360 * 180 = 64800.
    const Field fields[] = {
        {"file size", 2, 4, 64854},
        {"reserved", 6, 4, 0},
        {"pixel offset", 10, 4, 54},
        {"info size", 14, 4, 40},
        {"width", 18, 4, 120},
        {"height (bottom-up)", 22, 4, 180},
        {"planes", 26, 2, 1},
        {"bits per pixel", 28, 2, 24},
        {"compression", 30, 4, 0},
        {"image size", 34, 4, 64800},
        {"x pixels/metre", 38, 4, 3798},
        {"y pixels/metre", 42, 4, 3798},
        {"palette colours", 46, 4, 0},
        {"important colours", 50, 4, 0},
    };
    for (const Field& field : fields)
        EXPECT_EQ(Le(f, field.offset, field.bytes), field.value) << field.name;
}

// The hard wall's top-left pixel is light mortar and its bottom-right one dark mortar; no
// figure tile has anything but black in those places, so a flipped or colour-swapped
// reading would show.
TEST(AtlasFile, RowsAreStoredBottomUpInBlueGreenRedOrder) {
    const std::vector<uint8_t> f = Bytes(AtlasBitmap());
    ASSERT_EQ(f.size(), 64854u);
    std::vector<uint32_t> pixels(AtlasWidth * AtlasHeight);
    ASSERT_TRUE(DecodeAtlas(f.data(), f.size(), pixels.data()));
    // Coordinates count from the top left of the whole atlas, as in the decoded pixels and not as
    // in the file.
    struct Probe {
        int x, y;
        Rgb colour;
    };
    const Probe probes[] = {
        {TileHardWall.x, TileHardWall.y, {255, 160, 128}},
        {TileHardWall.x + 29, TileHardWall.y + 29, {192, 0, 0}},
        {TileBlack.x + 15, TileBlack.y + 15, Black},
    };
    for (const Probe& p : probes) {
        // Turns a top-down y into its place in the bottom-up file. With a height of 180, y = 0 is
        // the last stored row and starts at 54 + 179 * 360 = 64494.
        const size_t at = 54 + size_t(AtlasHeight - 1 - p.y) * 360 + size_t(p.x) * 3;
        // The file holds blue first and red last, so the three bytes are read backwards.
        EXPECT_EQ((Rgb{f[at + 2], f[at + 1], f[at]}), p.colour)
            << "file bytes at " << p.x << "," << p.y;
        // The decoder must have turned the rows the right way up, and the whole 32-bit value is
        // compared, so its top byte has to be zero.
        EXPECT_EQ(pixels[p.y * AtlasWidth + p.x],
                  uint32_t(p.colour.r << 16 | p.colour.g << 8 | p.colour.b))
            << "decoded pixel at " << p.x << "," << p.y;
    }
    // The first stored row is the bottom of the debris-to-earth row: earth fills its square.
    const size_t earthStart = 54 + size_t(TileEarth.x) * 3;
    for (int x = 0; x < 30; ++x)
        EXPECT_FALSE(f[earthStart + x * 3] == 0 && f[earthStart + x * 3 + 1] == 0 &&
                     f[earthStart + x * 3 + 2] == 0);
}

TEST(AtlasDecoder, RejectsAnythingButTheExactHeader) {
    const std::vector<uint8_t> good = Bytes(AtlasBitmap());
    std::vector<uint32_t> pixels(AtlasWidth * AtlasHeight);
    // Shows that the untouched file is accepted, so each refusal below comes from the change made
    // to it.
    ASSERT_TRUE(DecodeAtlas(good.data(), good.size(), pixels.data()));
    // One byte of each header field changed.
    for (size_t at : {0, 1, 2, 6, 10, 14, 18, 22, 26, 28, 30, 34, 38, 42, 46, 50}) {
        std::vector<uint8_t> bad = good;
        // Flipping the lowest bit changes the byte whatever it held, where a fixed replacement
        // could happen to equal it. The fresh copy on each pass keeps it to one wrong byte at a
        // time.
        bad[at] ^= 0x01;
        EXPECT_FALSE(DecodeAtlas(bad.data(), bad.size(), pixels.data())) << "header byte " << at;
    }
    // The size must match exactly: one byte too many, one too few and none at all are refused,
    // though the header is good in all three.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(DecodeAtlas(longer.data(), longer.size(), pixels.data()));
    EXPECT_FALSE(DecodeAtlas(good.data(), good.size() - 1, pixels.data()));
    EXPECT_FALSE(DecodeAtlas(good.data(), 0, pixels.data()));
}

// ---- the tiles ------------------------------------------------------------------------------

class Tiles : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so the atlas is decoded a
    // single time and shared. The result goes into decoded_ for SetUp to check.
    static void SetUpTestSuite() {
        // The filler is no tile colour: a pixel the decoder left unwritten would read as
        // (173,190,239) and upset the exact histograms.
        atlas_.assign(AtlasWidth * AtlasHeight, 0xdeadbeef);
        EmbeddedFile f = AtlasBitmap();
        decoded_ = DecodeAtlas(f.data, f.size, atlas_.data());
    }
    // A fatal failure here keeps the test body from running, so no test measures an atlas that
    // failed to decode.
    void SetUp() override { ASSERT_TRUE(decoded_); }

    // x and y count from the tile's own top left corner and must stay within 0 to 29, or the pixel
    // belongs to a neighbouring tile.
    static Rgb At(TilePos t, int x, int y) {
        return FromXrgb(atlas_[(t.y + y) * AtlasWidth + t.x + x]);
    }
    // Counts the tile's pixels by colour; the counts add up to 900, and a colour that does not
    // occur has no entry.
    static std::map<Rgb, int> Histogram(TilePos t) {
        std::map<Rgb, int> h;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) ++h[At(t, x, y)];
        return h;
    }

    // Shared by the whole suite and only read by the tests, so their order does not matter.
    static inline std::vector<uint32_t> atlas_;
    static inline bool decoded_ = false;
};

struct Named {
    const char* name;
    TilePos tile;
};

// Walls and earth are left out because they fill their square and would fail the black corner
// check.
const Named Figures[] = {
    {"YellowDown", TileYellowDown},
    {"YellowRight", TileYellowRight},
    {"YellowUp", TileYellowUp},
    {"YellowLeft", TileYellowLeft},
    {"OliveDown", TileOliveDown},
    {"OliveRight", TileOliveRight},
    {"OliveUp", TileOliveUp},
    {"OliveLeft", TileOliveLeft},
    {"PlayerDown", TilePlayerDown},
    {"PlayerRight", TilePlayerRight},
    {"PlayerUp", TilePlayerUp},
    {"PlayerLeft", TilePlayerLeft},
    {"Stone", TileStone},
    {"ExtraLife", TileExtraLife},
    {"Diamond", TileDiamond},
    {"StoneCrush", TileStoneCrush},
    {"Bomb", TileBomb},
    {"DiamondCrush", TileDiamondCrush},
    {"BombCrate", TileBombCrate},
};

TEST_F(Tiles, BlackIsAllBlack) {
    // Comparing the whole map also rules out any other colour: 30 * 30 = 900 pixels leave no room
    // for one.
    EXPECT_EQ(Histogram(TileBlack), (std::map<Rgb, int>{{Black, 900}}));
}

TEST_F(Tiles, DebrisIsBlackWithTwentySevenWhitePixels) {
    EXPECT_EQ(Histogram(TileDebris), (std::map<Rgb, int>{{Black, 873}, {White, 27}}));
}

// Starting at 0 or 28 and taking two pixels each way covers a 2 by 2 block in each corner of the
// tile, 16 pixels in all.
TEST_F(Tiles, FiguresStandOnBlackCorners) {
    for (const Named& n : Figures)
        for (int cy : {0, 28})
            for (int cx : {0, 28})
                for (int y = cy; y < cy + 2; ++y)
                    for (int x = cx; x < cx + 2; ++x)
                        EXPECT_EQ(At(n.tile, x, y), Black) << n.name << " at " << x << "," << y;
}

TEST_F(Tiles, WallsAndEarthFillTheirSquare) {
    for (const Named& n : {Named{"HardWall", TileHardWall}, Named{"SoftWall", TileSoftWall},
                           Named{"Earth", TileEarth}})
        EXPECT_EQ(Histogram(n.tile).count(Black), 0u) << n.name;
}

// One pixel of the exact colour is enough, and further colours are allowed. The views from behind
// list no white because they show no eyes.
TEST_F(Tiles, MainColoursAppearWhereTheyBelong) {
    struct Expect {
        const char* name;
        TilePos tile;
        std::vector<Rgb> colours;
    };
    const Rgb yellow{255, 255, 0}, olive{127, 127, 9}, red{255, 0, 0}, green{0, 255, 0},
        orange{255, 64, 0}, brown{192, 128, 64}, spark{255, 32, 0};
    const Expect table[] = {
        {"YellowDown", TileYellowDown, {yellow, White}},
        {"YellowRight", TileYellowRight, {yellow, White}},
        {"YellowUp", TileYellowUp, {yellow}},
        {"YellowLeft", TileYellowLeft, {yellow, White}},
        {"OliveDown", TileOliveDown, {olive, White}},
        {"OliveRight", TileOliveRight, {olive, White}},
        {"OliveUp", TileOliveUp, {olive}},
        {"OliveLeft", TileOliveLeft, {olive, White}},
        {"PlayerDown", TilePlayerDown, {red, green, orange, White}},
        {"PlayerRight", TilePlayerRight, {red, green, White}},
        {"PlayerUp", TilePlayerUp, {red, green}},
        {"PlayerLeft", TilePlayerLeft, {red, green, White}},
        {"HardWall", TileHardWall, {{255, 64, 0}, {255, 160, 128}, {192, 0, 0}}},
        {"Stone", TileStone, {brown, {32, 0, 0}}},
        {"ExtraLife", TileExtraLife, {White}},
        {"Diamond", TileDiamond, {{181, 205, 237}, {114, 127, 221}}},
        {"StoneCrush", TileStoneCrush, {brown, spark}},
        {"Bomb", TileBomb, {{64, 160, 64}, {32, 128, 0}}},
        {"DiamondCrush", TileDiamondCrush, {spark}},
        {"SoftWall", TileSoftWall, {{255, 0, 255}, {255, 160, 255}, {160, 32, 64}}},
        {"BombCrate", TileBombCrate, {{96, 160, 128}, {64, 192, 128}, {0, 96, 128}, red}},
        {"Earth", TileEarth, {{155, 93, 56}}},
    };
    for (const Expect& e : table) {
        const std::map<Rgb, int> h = Histogram(e.tile);
        for (const Rgb& c : e.colours) EXPECT_TRUE(h.count(c)) << e.name << " lacks " << c;
    }
    // The crushed diamond is the pale blue diamond: some pixel close to (175, 198, 236).
    bool pale = false;
    // Each channel may be off by 6, and all three must fit in the same pixel. The plain diamond's
    // (181, 205, 237) would just miss, since its green is 7 away.
    for (const auto& [c, n] : Histogram(TileDiamondCrush))
        pale |= std::abs(c.r - 175) <= 6 && std::abs(c.g - 198) <= 6 && std::abs(c.b - 236) <= 6;
    EXPECT_TRUE(pale);
}

// Where one colour carries a tile, it is the commonest colour after the black around it.
TEST_F(Tiles, MainColourDominates) {
    const std::pair<Named, Rgb> table[] = {
        {{"YellowDown", TileYellowDown}, {255, 255, 0}},
        {{"YellowUp", TileYellowUp}, {255, 255, 0}},
        {{"OliveDown", TileOliveDown}, {127, 127, 9}},
        {{"OliveUp", TileOliveUp}, {127, 127, 9}},
        {{"PlayerUp", TilePlayerUp}, {255, 0, 0}},
        {{"HardWall", TileHardWall}, {255, 64, 0}},
        {{"Stone", TileStone}, {192, 128, 64}},
        {{"ExtraLife", TileExtraLife}, White},
        {{"Bomb", TileBomb}, {64, 160, 64}},
        {{"SoftWall", TileSoftWall}, {255, 0, 255}},
        {{"BombCrate", TileBombCrate}, {96, 160, 128}},
        {{"Earth", TileEarth}, {155, 93, 56}},
    };
    for (const auto& [n, main] : table) {
        std::map<Rgb, int> h = Histogram(n.tile);
        // The background could outnumber the figure itself, so black is taken out before looking
        // for the commonest colour.
        h.erase(Black);
        // Needs at least one colour besides black, as an empty map has no first entry. In a tie
        // the colour that sorts first stays, because only a higher count replaces it.
        Rgb commonest = h.begin()->first;
        for (const auto& [c, count] : h)
            if (count > h[commonest]) commonest = c;
        EXPECT_EQ(commonest, main) << n.name;
    }
}

// The character rows face down, right, up, left: seen from behind there are no eye whites,
// from the front they sit on both sides of the middle, in profile on the facing side.
TEST_F(Tiles, CharactersLookTheWayTheirColumnSays) {
    const TilePos rows[3][4] = {
        {TileYellowDown, TileYellowRight, TileYellowUp, TileYellowLeft},
        {TileOliveDown, TileOliveRight, TileOliveUp, TileOliveLeft},
        {TilePlayerDown, TilePlayerRight, TilePlayerUp, TilePlayerLeft},
    };
    for (int r = 0; r < 3; ++r) {
        int left[4] = {}, right[4] = {};
        // Counts white pixels in columns 0 to 14 as left and 15 to 29 as right. The conditional
        // yields the counter itself, so the increment lands in the chosen array.
        for (int c = 0; c < 4; ++c)
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x)
                    if (At(rows[r][c], x, y) == White) ++(x < 15 ? left[c] : right[c]);
        SCOPED_TRACE("character row " + std::to_string(r));
        EXPECT_GT(left[0], 0);
        // Compares the number of white pixels in each half, not their places.
        EXPECT_EQ(left[0], right[0]) << "front view is symmetric";
        EXPECT_GT(right[1], 0);
        EXPECT_EQ(left[1], 0) << "facing right";
        EXPECT_EQ(left[2] + right[2], 0) << "seen from behind";
        EXPECT_GT(left[3], 0);
        EXPECT_EQ(right[3], 0) << "facing left";
    }
}

// ---- the title picture ---------------------------------------------------------------------

struct Segment {
    uint8_t marker;
    size_t at;  // first byte after the length field
    // Payload only, without the two bytes of the length field.
    size_t length;
};

// The marker segments from the start of the file up to the first scan.
std::vector<Segment> HeaderSegments(const std::vector<uint8_t>& j) {
    std::vector<Segment> out;
    // Skips the two-byte start-of-image marker, which carries no length.
    size_t i = 2;
    // The four bytes are two of marker and two of length, so both can be read inside the loop. Any
    // byte other than 0xFF where a marker is due ends the walk.
    while (i + 4 <= j.size() && j[i] == 0xFF) {
        const uint8_t m = j[i + 1];
        const size_t len = size_t(j[i + 2]) << 8 | j[i + 3];
        // The stored length counts its own two bytes: a value of 16 means 14 bytes of payload, and
        // the next marker lies 2 + 16 bytes after this one.
        out.push_back({m, i + 4, len - 2});
        if (m == 0xDA) break;  // start of scan: entropy-coded data follows
        i += 2 + len;
    }
    return out;
}

TEST(TitleFile, IsAProgressiveJfifJpegOf400By300WithThreeComponents) {
    const std::vector<uint8_t> j = Bytes(TitleJpeg());
    // Guards the fixed indexes at both ends of the file, where the start marker FF D8 and the end
    // marker FF D9 must stand.
    ASSERT_GT(j.size(), 1000u);
    EXPECT_EQ(j[0], 0xFF);
    EXPECT_EQ(j[1], 0xD8);
    EXPECT_EQ(j[j.size() - 2], 0xFF);
    EXPECT_EQ(j[j.size() - 1], 0xD9);
    const std::vector<Segment> segs = HeaderSegments(j);
    ASSERT_FALSE(segs.empty());
    // JFIF APP0 first, version 1.01.
    ASSERT_EQ(segs[0].marker, 0xE0);
    // Five bytes of identifier, including its closing zero, and two of version are read below.
    ASSERT_GE(segs[0].length, 7u);
    EXPECT_EQ(std::memcmp(&j[segs[0].at], "JFIF\0", 5), 0);
    EXPECT_EQ(j[segs[0].at + 5], 1);
    EXPECT_EQ(j[segs[0].at + 6], 1);
    // JPEG stores numbers high byte first, the reverse of the bitmap above: 01 2C is 300 and 01 90
    // is 400.
    auto be16 = [&](size_t at) { return j[at] << 8 | j[at + 1]; };
    // Marker C2 starts a progressive frame. The other codes from C0 to CF are also frame headers,
    // except C4, C8 and CC, which share the range but describe no frame and so must not be
    // counted.
    int sof2 = 0, otherFrames = 0;
    for (const Segment& s : segs) {
        if (s.marker == 0xC2) {
            ++sof2;
            EXPECT_EQ(j[s.at], 8) << "sample precision";
            EXPECT_EQ(be16(s.at + 1), 300) << "height";
            EXPECT_EQ(be16(s.at + 3), 400) << "width";
            EXPECT_EQ(j[s.at + 5], 3) << "components";
        } else if (s.marker >= 0xC0 && s.marker <= 0xCF && s.marker != 0xC4 && s.marker != 0xC8 &&
                   s.marker != 0xCC) {
            ++otherFrames;
        }
    }
    EXPECT_EQ(sof2, 1);
    EXPECT_EQ(otherFrames, 0);
}

TEST(TitleFile, DecodesToBlueGreenLettersOnBlack) {
    EmbeddedFile f = TitleJpeg();
    // The filler has a non-zero top byte, so a pixel the decoder never wrote fails the check on p
    // >> 24.
    std::vector<uint32_t> pixels(TitleWidth * TitleHeight, 0xdeadbeef);
    ASSERT_TRUE(DecodeTitleJpeg(f.data, f.size, pixels.data()));
    // The three counts are independent, and a pixel such as a soft letter edge may fall into none
    // of them.
    int blueGreen = 0, dark = 0, warm = 0;
    for (uint32_t p : pixels) {
        EXPECT_EQ(p >> 24, 0u);
        const Rgb c = FromXrgb(p);
        if (c.r < 24 && c.g < 24 && c.b < 24) ++dark;
        // Red must be under half of green: (20,160,140) counts, (90,160,140) does not.
        if (c.g > 120 && c.b > 100 && c.r < c.g / 2) ++blueGreen;
        // The margin of 24 lets through the small colour errors of lossy compression; a swap of
        // red and blue would turn the letters warm and be caught.
        if (c.r > c.g + 24 || c.r > c.b + 24) ++warm;
    }
    const int total = TitleWidth * TitleHeight;
    // At 400 by 300 there are 120000 pixels, so more than 72000 must be dark and more than 6000
    // blue-green.
    EXPECT_GT(dark, total * 6 / 10) << "mostly black";
    EXPECT_GT(blueGreen, total / 20) << "large letters";
    EXPECT_EQ(warm, 0);
    // The mask keeps the top three bits of each channel, so a corner passes while all its channels
    // are below 32; exact black is too much to ask of a JPEG.
    for (int at : {0, TitleWidth - 1, total - TitleWidth, total - 1})
        EXPECT_EQ(pixels[at] & 0xE0E0E0, 0u) << "corner " << at;
}

// A JPEG made here through libjpeg, of any size and colour count.
std::vector<uint8_t> MakeJpeg(int width, int height, int components) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler has to be in place before the compressor is created, since creating it can
    // already report an error.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size zero libjpeg allocates the memory itself and enlarges it as
    // needed; the caller must free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    // Anything but three components is treated as grey, so the function is meant for 3 or 1.
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // Derives its settings from the input colour space, so it must come after that is set.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One row of samples, all 90, serves for every scanline and gives a flat grey picture.
    std::vector<JSAMPLE> row(size_t(width) * components, 90);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // The buffer and its size are complete only after this call. Destroying the compressor does
    // not release the buffer, so it is copied first and then freed.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TEST(TitleDecoder, AcceptsOnlyThreeComponentPicturesOf400By300) {
    std::vector<uint32_t> pixels(TitleWidth * TitleHeight);
    const std::vector<uint8_t> right = MakeJpeg(400, 300, 3);
    ASSERT_TRUE(DecodeTitleJpeg(right.data(), right.size(), pixels.data()));
    // 90 is 0x5A, so grey comes out as 5A in all three channels under a zero top byte. Index 12345
    // is row 30, column 345.
    EXPECT_EQ(pixels[12345], 0x005A5A5Au);
    struct Case {
        int w, h, components;
    };
    // The first case has the right number of pixels but swapped sides, the next two are off by a
    // single column or row, and the last has the right size but only one component.
    for (const Case& c :
         {Case{300, 400, 3}, Case{401, 300, 3}, Case{400, 299, 3}, Case{400, 300, 1}}) {
        const std::vector<uint8_t> j = MakeJpeg(c.w, c.h, c.components);
        EXPECT_FALSE(DecodeTitleJpeg(j.data(), j.size(), pixels.data()))
            << c.w << "x" << c.h << " with " << c.components << " components";
    }
}

// Damaged pictures: each is refused with false; none ends the process or crashes.
TEST(TitleDecoder, RefusesDamagedData) {
    const std::vector<uint8_t> good = Bytes(TitleJpeg());
    // One buffer serves all the attempts; what a refused picture leaves in it is not checked.
    std::vector<uint32_t> pixels(TitleWidth * TitleHeight);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    // The cuts run from the bare start marker, 2 bytes, to a file that lacks nothing but its
    // two-byte end marker.
    for (size_t keep :
         {size_t(2), size_t(100), good.size() / 3, good.size() / 2, good.size() - 2}) {
        cases.push_back({"first " + std::to_string(keep) + " bytes",
                         std::vector<uint8_t>(good.begin(), good.begin() + keep)});
    }
    std::vector<uint8_t> garbage(5000);
    // The fixed seed makes the same garbage on every run, so a failure can be repeated. The
    // unsigned product wraps by definition, and each byte is taken from bits 16 to 23 of the
    // state.
    uint32_t s = 12345;
    for (uint8_t& b : garbage) b = uint8_t((s = s * 1103515245u + 12345u) >> 16);
    cases.push_back({"garbage", garbage});
    std::vector<uint8_t> noStart = good;
    // Spoils the second byte of the start marker and leaves the rest of the picture whole.
    noStart[1] = 0x00;
    cases.push_back({"no start of image", noStart});
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(DecodeTitleJpeg(bytes.data(), bytes.size(), pixels.data())) << name;
    // An empty input must be refused whether its pointer is valid or null.
    EXPECT_FALSE(DecodeTitleJpeg(good.data(), 0, pixels.data()));
    EXPECT_FALSE(DecodeTitleJpeg(nullptr, 0, pixels.data()));
    // And the good picture still decodes afterwards.
    EXPECT_TRUE(DecodeTitleJpeg(good.data(), good.size(), pixels.data()));
}

}  // namespace
}  // namespace delvaro
