// The level-map bitmap reader: every accepted variant, the size check and damaged files.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "world/bmp_reader.h"

namespace delvaro {
namespace {

using Bytes = std::vector<uint8_t>;

// The standard 16-colour palette of the built-in maps, indices 0 to 15.
const Colour Standard16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The picture most tests encode, as indices into Standard16. It has distinct corners
// (top-left white, top-right red, bottom-left blue, bottom-right lime), stretches of
// varied pixels and of long runs, and black areas that an RLE stream skips: a block in
// mid-row, two whole rows and the ends of some rows.
int RichIndex(int x, int y) {
    // The corners come first because the formulas below would give them ordinary indices: (0,0)
    // would be 1. With four different corners, a picture mirrored or turned over cannot pass.
    if (x == 0 && y == 0) return 15;
    if (x == 59 && y == 0) return 9;
    if (x == 0 && y == 39) return 12;
    if (x == 59 && y == 39) return 10;
    // `EncodeRle` passes these two rows with a delta straight down, so they get no end of line of
    // their own.
    if (y == 12 || y == 13) return 0;
    // Twenty black pixels with colour on both sides: the encoder must step over them with a delta
    // to the right.
    if (y >= 5 && y < 10 && x >= 10 && x < 30) return 0;
    // Black up to the row's end, which the encoder leaves out by ending the line early.
    if (y >= 20 && y < 25 && x >= 50) return 0;
    // Neighbours differ by 5 modulo 15, so no run forms and the encoder has to write absolute
    // runs. The + 1 keeps the result in 1 to 15, so black occurs only in the areas above.
    if (x < 20) return (x * 5 + y * 3) % 15 + 1;
    // The index holds for seven columns (six in the last group, 34 to 39), which gives encoded
    // runs.
    if (x < 40) return ((x - 20) / 7 + y) % 15 + 1;
    return (x + y) % 15 + 1;
}

// Goes through the palette index, so one picture serves the palettised formats and the
// direct-colour ones alike.
Colour Rich(int x, int y) { return Standard16[RichIndex(x, y)]; }

// The same picture in two colours, for 1-bit files.
Colour TwoColour(int x, int y) { return RichIndex(x, y) == 0 ? ClBlue : ClRed; }

// Rich as a 16-bit file holds it: 0x80 and 0xC0 are not exact in 5 or 6 bits.
Colour Quantised(Colour c, int redBits, int greenBits, int blueBits) {
    // A narrow channel is widened by copying its top bits into the empty low ones. 0xC0 in 5 bits
    // is 24, and 24 * 8 + 24 / 4 = 198, or 0xC6; scaling by 255 / 31 would round to 197 instead.
    // In 6 bits it is 48, giving 192 + 3 = 0xC3.
    auto channel = [](uint32_t v, int bits) -> uint32_t {
        if (v == 0x00 || v == 0xFF) return v;
        if (v == 0x80) return bits == 5 ? 0x84 : 0x82;
        if (v == 0xC0) return bits == 5 ? 0xC6 : 0xC3;
        // The table covers just the four channel values found in `Standard16`. A new palette
        // colour with another value fails here rather than being compared with a wrong
        // expectation.
        ADD_FAILURE() << "unexpected channel " << v;
        return 0;
    };
    // The channels keep their places in 0xRRGGBB; only their values change.
    return (channel(c >> 16, redBits) << 16) | (channel((c >> 8) & 0xFF, greenBits) << 8) |
           channel(c & 0xFF, blueBits);
}

using Picture = std::function<Colour(int, int)>;

// ---- a small bitmap writer -------------------------------------------------------------

enum class Header { Core, Info, V2, V3, V4, V5 };

// The values are those of the header's compression field. 4 and 5, which mark an embedded JPEG or
// PNG, are left to the damaged files below.
constexpr uint32_t Rgb0 = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3, AlphaBitfields = 6;

// What `WriteBmp` needs to know of a file. The defaults give the built-in maps' layout, so a test
// states just what differs from it.
struct Spec {
    Header header = Header::Info;
    int width = 60;
    int height = 40;  // negative: rows stored top-down
    unsigned bpp = 4;
    uint32_t compression = Rgb0;
    // `PaletteIndex` looks the picture's colours up here, so for 1, 4 and 8 bits the palette must
    // hold every colour the picture uses.
    std::vector<Colour> palette{std::begin(Standard16), std::end(Standard16)};
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha; used with bit fields
    bool countZero = false;            // write a colour count of 0 ("all 2^bpp")
};

// Little-endian, as are all the format's numbers. The bytes must exist already: this overwrites
// and does not grow the vector.
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Grows the file first, because `Put32` writes only inside it.
void Append32(Bytes& b, uint32_t v) {
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v);
}

// The first match wins, so filler entries after the sixteenth never take the place of a real
// colour, even when the filler is black.
int PaletteIndex(const Spec& s, Colour c) {
    for (size_t i = 0; i < s.palette.size(); ++i)
        if (s.palette[i] == c) return int(i);
    // Reports and carries on with index 0: the test fails, but the writer still finishes its file.
    ADD_FAILURE() << "colour " << std::hex << c << " is not in the palette";
    return 0;
}

// Packs a colour by three masks, red first. Each mask needs at least one bit set, since the first
// loop searches for it. The alpha mask is not used, so alpha bits stay 0.
uint32_t MaskedPixel(Colour c, const uint32_t* masks) {
    uint32_t v = 0;
    const uint32_t parts[3] = {c >> 16, (c >> 8) & 0xFF, c & 0xFF};
    for (int i = 0; i < 3; ++i) {
        // `shift` is the mask's lowest set bit and `bits` the length of the unbroken run above it:
        // 0x07E0 gives 5 and 6. The bound of 32 matters for a mask that reaches the top bit, such
        // as 0xFF000000.
        int shift = 0, bits = 0;
        while (!((masks[i] >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((masks[i] >> (shift + bits)) & 1)) ++bits;
        // A channel narrower than 8 bits loses its low bits, a wider one gets zeros below: 0xC0
        // becomes 24 in 5 bits and 0x300 in 10.
        const uint32_t q = bits >= 8 ? parts[i] << (bits - 8) : parts[i] >> (8 - bits);
        v |= q << shift;
    }
    return v;
}

// An RLE stream of the picture's palette indices that uses every kind of step: encoded
// runs, absolute runs, a delta over each long black stretch, a delta down over a black
// row, an end of line before trailing black, the end of bitmap.
Bytes EncodeRle(const Spec& s, const Picture& pic) {
    const bool four = s.compression == Rle4;
    Bytes out;
    // `r` counts rows as they are stored, from the bottom, so r = 0 is y = 39 in a map. The height
    // must be positive here; RLE files have no top-down form.
    auto index = [&](int x, int r) { return PaletteIndex(s, pic(x, s.height - 1 - r)); };
    for (int r = 0; r < s.height; ++r) {
        std::vector<int> row(s.width);
        for (int x = 0; x < s.width; ++x) row[x] = index(x, r);
        // The length of the run of equal pixels starting at x, at least 1. It stops at 255 because
        // the stream holds the count in one byte.
        auto runAt = [&](int x) {
            int n = 1;
            while (x + n < s.width && n < 255 && row[x + n] == row[x]) ++n;
            return n;
        };
        // Whether nothing but index 0 is left in the row. Skipped pixels are expected to read as
        // palette index 0, so such a tail need not be written.
        auto blackFrom = [&](int x) {
            for (int i = x; i < s.width; ++i)
                if (row[i] != 0) return false;
            return true;
        };
        // The last stored row is excepted, since a delta down from it would land outside the
        // picture, which the reader refuses.
        if (blackFrom(0) && r + 1 < s.height) {
            // Column 0 stays column 0 and the row goes up by one, so this replaces the end of line
            // as well.
            out.insert(out.end(), {0, 2, 0, 1});  // delta straight down
            continue;
        }
        int x = 0;
        while (x < s.width && !blackFrom(x)) {
            const int run = runAt(x);
            // Black runs of four or more are stepped over. The block in rows 5 to 9 becomes {0, 2,
            // 20, 0}: right 20, up 0.
            if (row[x] == 0 && run >= 4) {
                out.insert(out.end(), {0, 2, uint8_t(run), 0});
                x += run;
            } else if (run >= 3) {
                out.push_back(uint8_t(run));
                // An RLE4 run alternates the two nibbles of its byte, so a run of one colour needs
                // the index in both: 9 * 17 = 0x99.
                out.push_back(uint8_t(four ? row[x] * 17 : row[x]));
                x += run;
            } else {
                // Gathers pixels until a run of three or more begins, which the branches above
                // then take.
                const int start = x;
                while (x < s.width && x - start < 255 && runAt(x) < 3) ++x;
                const int n = x - start;
                // One or two literals cannot be an absolute run: after a 0, the counts 1 and 2
                // mean end of bitmap and delta. They go out as runs of length one instead.
                if (n < 3) {
                    for (int i = start; i < x; ++i) {
                        out.push_back(1);
                        // A run of one shows just the high nibble, so the index goes there.
                        out.push_back(uint8_t(four ? row[i] << 4 : row[i]));
                    }
                } else {
                    out.push_back(0);
                    out.push_back(uint8_t(n));
                    // For RLE4 two pixels share a byte, the left one in the high nibble: indices
                    // 9, 12, 15 become 0x9C 0xF0.
                    Bytes lit;
                    for (int i = 0; i < n; ++i) {
                        if (!four)
                            lit.push_back(uint8_t(row[start + i]));
                        else if (i % 2 == 0)
                            lit.push_back(uint8_t(row[start + i] << 4));
                        else
                            lit.back() |= uint8_t(row[start + i]);
                    }
                    // Absolute data is padded to an even number of bytes. Five RLE4 pixels take
                    // three bytes and a pad; three take two bytes and none.
                    if (lit.size() % 2) lit.push_back(0);
                    out.insert(out.end(), lit.begin(), lit.end());
                }
            }
        }
        // Written after the top row too, which leaves the position on row 40. The reader accepts
        // that, but not one end of line more.
        out.insert(out.end(), {0, 0});  // end of line
    }
    out.insert(out.end(), {0, 1});  // end of bitmap
    return out;
}

// Writes a whole bitmap file. `rle` replaces the pixel data when given.
Bytes WriteBmp(const Spec& s, const Picture& pic, const Bytes* rle = nullptr) {
    // Indexed by `Header`, so the order must match the enum's.
    const uint32_t sizes[] = {12, 40, 52, 56, 108, 124};
    const uint32_t hs = sizes[int(s.header)];
    const bool fields = s.compression == Bitfields || s.compression == AlphaBitfields;
    const bool palettised = s.bpp <= 8;
    // 14 bytes of file header, then the info header. All begin as 0, so fields not set below read
    // as 0.
    Bytes b(14 + hs, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, hs);
    // The core header has 16-bit sizes and no fields for compression or a colour count, so those
    // parts of the spec have no effect here.
    if (s.header == Header::Core) {
        Put16(b, 18, uint32_t(s.width));
        Put16(b, 20, uint32_t(s.height));
        Put16(b, 22, 1);
        Put16(b, 24, s.bpp);
    } else {
        Put32(b, 18, uint32_t(s.width));
        // A negative height is stored in two's complement, which tells the reader that the top row
        // comes first.
        Put32(b, 22, uint32_t(s.height));
        Put16(b, 26, 1);
        Put16(b, 28, s.bpp);
        Put32(b, 30, s.compression);
        Put32(b, 38, 3790);
        Put32(b, 42, 3800);
        // A count of 0 means all 2^bpp colours, so with `countZero` the spec's palette must really
        // have that many entries; otherwise the pixels would start inside the table the reader
        // expects.
        Put32(b, 46, palettised && !s.countZero ? uint32_t(s.palette.size()) : 0);
        // From 52 bytes on, the header has its own room for the masks at offset 54. The 52-byte
        // one ends at 14 + 52 = 66, after three masks, so it has no place for alpha.
        if (fields && hs >= 52)
            for (int i = 0; i < (hs == 52 ? 3 : 4); ++i) Put32(b, 54 + 4 * i, s.masks[i]);
        // With a 40-byte header the masks follow it. 14 + 40 is 54 again, so they start at the
        // same offset in either form.
        if (fields && hs == 40) {
            for (int i = 0; i < (s.compression == AlphaBitfields ? 4 : 3); ++i)
                Append32(b, s.masks[i]);
        }
    }
    if (palettised) {
        // Entries are stored blue, green, red, which is the low byte of `Colour` first. The fourth
        // byte exists in all but the core header, whose entries take three.
        for (Colour c : s.palette) {
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
            b.push_back(uint8_t(c >> 16));
            if (s.header != Header::Core) b.push_back(0);
        }
    }
    // Must come before the pixels are appended: the size at this moment is where they start. For
    // the built-in layout that is 14 + 40 + 16 * 4 = 118.
    Put32(b, 10, uint32_t(b.size()));

    const int rows = s.height < 0 ? -s.height : s.height;
    Bytes pixels;
    if (rle) {
        pixels = *rle;
    } else {
        // Rows are padded to a multiple of four bytes. 60 pixels of 4 bits are 240 bits, (240 +
        // 31) / 32 = 8 words, so 32 bytes with two of padding.
        const size_t stride = (size_t(s.width) * s.bpp + 31) / 32 * 4;
        pixels.assign(stride * rows, 0);
        // The layouts a reader must assume when the file has no masks: 5-5-5 for 16 bits and
        // 0xRRGGBB for 32.
        const uint32_t default16[3] = {0x7C00, 0x03E0, 0x001F};
        const uint32_t default32[3] = {0xFF0000, 0x00FF00, 0x0000FF};
        for (int r = 0; r < rows; ++r) {
            // Stored rows run from the bottom up unless the height is negative.
            const int y = s.height < 0 ? r : rows - 1 - r;
            uint8_t* row = pixels.data() + r * stride;
            for (int x = 0; x < s.width; ++x) {
                const Colour c = pic(x, y);
                if (palettised) {
                    const unsigned bit = x * s.bpp;
                    // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and
                    // x = 1 by 0. The OR relies on the buffer having been filled with zeros.
                    row[bit / 8] |= uint8_t(PaletteIndex(s, c) << (8 - s.bpp - bit % 8));
                } else if (s.bpp == 24) {
                    row[x * 3] = uint8_t(c);
                    row[x * 3 + 1] = uint8_t(c >> 8);
                    row[x * 3 + 2] = uint8_t(c >> 16);
                } else {
                    const uint32_t* m = fields ? s.masks : s.bpp == 16 ? default16 : default32;
                    const uint32_t v = MaskedPixel(c, m);
                    for (unsigned i = 0; i < s.bpp / 8; ++i)
                        row[x * (s.bpp / 8) + i] = uint8_t(v >> (8 * i));
                }
            }
        }
    }
    // Left out for the core header, where offset 34 already lies in the palette or the pixels.
    if (s.header != Header::Core) Put32(b, 34, uint32_t(pixels.size()));
    b.insert(b.end(), pixels.begin(), pixels.end());
    // The total size goes in last, when every part is in place.
    Put32(b, 2, uint32_t(b.size()));
    return b;
}

// The spec's compression must be `Rle8` or `Rle4` with 8 or 4 bits to match, as `EncodeRle` and
// the header both follow it.
Bytes WriteRle(Spec s, const Picture& pic) {
    const Bytes stream = EncodeRle(s, pic);
    return WriteBmp(s, pic, &stream);
}

// The 1,398-byte layout of the built-in maps.
Bytes BuiltIn4Bit() { return WriteBmp(Spec{}, Rich); }

// Passes the same length twice: everything the file holds has been read. Tests of partly read
// files call `ReadMapBitmap` themselves.
BmpStatus Read(const Bytes& b, MapPicture& map, BmpInfo* info = nullptr) {
    return ReadMapBitmap(b.data(), b.size(), b.size(), map, info);
}

// Every pixel of `map` against `pic`; reports the first few differences.
::testing::AssertionResult SameMap(const MapPicture& map, const Picture& pic) {
    // Counts every difference but describes just the first three, so a picture decoded upside down
    // does not flood the log.
    int wrong = 0;
    std::string where;
    for (int y = 0; y < GridRows; ++y)
        for (int x = 0; x < GridColumns; ++x)
            if (map.At(x, y) != pic(x, y) && ++wrong <= 3) {
                char buf[96];
                std::snprintf(buf, sizeof buf, " (%d,%d) is %06X, expected %06X;", x, y,
                              map.At(x, y), pic(x, y));
                where += buf;
            }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << where;
}

// A map filled with a colour no file gives, so that unwritten pixels show.
MapPicture Poisoned() {
    MapPicture m;
    for (int y = 0; y < GridRows; ++y)
        for (int x = 0; x < GridColumns; ++x) m.Set(x, y, 0xABCDEF);
    return m;
}

// ---- decoding ------------------------------------------------------------------------

TEST(BmpReader, BuiltInLayoutDecodesEachPixelInPlace) {
    const Bytes file = BuiltIn4Bit();
    // 118 bytes of headers and palette plus 40 rows of 32 bytes. This pins the test writer to the
    // real layout before the reader is judged by it.
    ASSERT_EQ(file.size(), 1398u);
    ASSERT_EQ(file[10], 118);

    MapPicture map = Poisoned();
    BmpInfo info;
    ASSERT_EQ(Read(file, map, &info), BmpStatus::Ok);
    EXPECT_EQ(info.Width, 60);
    EXPECT_EQ(info.Height, 40);
    // The first stored row is the bottom one; in each byte the high nibble is the left pixel.
    EXPECT_EQ(map.At(0, 0), ClWhite);
    EXPECT_EQ(map.At(59, 0), ClRed);
    EXPECT_EQ(map.At(0, 39), ClBlue);
    EXPECT_EQ(map.At(59, 39), ClLime);
    EXPECT_EQ(map.At(1, 0), Standard16[6]);   // (1*5 + 0) % 15 + 1
    EXPECT_EQ(map.At(2, 39), Standard16[8]);  // (2*5 + 39*3) % 15 + 1
    EXPECT_TRUE(SameMap(map, Rich));
}

// `expected` is both the picture written and the picture that must come back, so it has to survive
// the format unchanged.
struct Variant {
    const char* name;
    Spec spec;
    bool rle;
    Picture expected;
};

// Changes a default spec in place, so that each entry of a table shows only its own differences.
Spec With(std::function<void(Spec&)> f) {
    Spec s;
    f(s);
    return s;
}

// Already rounded, so writing it loses nothing more: 0x84 is cut to 16 again and widens back to
// 0x84.
Colour Rich555(int x, int y) { return Quantised(Rich(x, y), 5, 5, 5); }
Colour Rich565(int x, int y) { return Quantised(Rich(x, y), 5, 6, 5); }

// Between them the entries cover all six headers, every bit depth the writer can produce and masks
// in both places.
std::vector<Variant> Variants() {
    return {
        {"1-bit", With([](Spec& s) {
             s.bpp = 1;
             // Index 0 is red here, and `TwoColour` gives blue for black pixels, so a reader that
             // swapped the two entries or inverted the bits would fail.
             s.palette = {ClRed, ClBlue};
         }),
         false, TwoColour},
        {"4-bit, colour count 0", With([](Spec& s) { s.countZero = true; }), false, Rich},
        {"8-bit", With([](Spec& s) { s.bpp = 8; }), false, Rich},
        {"8-bit, colour count 0", With([](Spec& s) {
             s.bpp = 8;
             // Fills the table up to the 256 entries that a count of 0 promises. The filler is a
             // colour the picture lacks, so an index read wrongly shows up.
             s.palette.resize(256, 0x123456);
             s.countZero = true;
         }),
         false, Rich},
        {"16-bit 5-5-5", With([](Spec& s) { s.bpp = 16; }), false, Rich555},
        {"16-bit 5-6-5 bit fields", With([](Spec& s) {
             s.bpp = 16;
             s.compression = Bitfields;
             s.masks[0] = 0xF800;
             s.masks[1] = 0x07E0;
             s.masks[2] = 0x001F;
         }),
         false, Rich565},
        {"16-bit 5-6-5 in a V5 header", With([](Spec& s) {
             s.header = Header::V5;
             s.bpp = 16;
             s.compression = Bitfields;
             s.masks[0] = 0xF800;
             s.masks[1] = 0x07E0;
             s.masks[2] = 0x001F;
         }),
         false, Rich565},
        {"16-bit 5-6-5, masks in a 52-byte header", With([](Spec& s) {
             s.header = Header::V2;
             s.bpp = 16;
             s.compression = Bitfields;
             s.masks[0] = 0xF800;
             s.masks[1] = 0x07E0;
             s.masks[2] = 0x001F;
         }),
         false, Rich565},
        {"32-bit, masks in a 56-byte header", With([](Spec& s) {
             s.header = Header::V3;
             s.bpp = 32;
             s.compression = AlphaBitfields;
             // The channels lie in an unusual order with alpha in the low byte, so a reader that
             // assumed 0xRRGGBB would mix them up.
             s.masks[0] = 0x0000FF00;
             s.masks[1] = 0x00FF0000;
             s.masks[2] = 0xFF000000;
             s.masks[3] = 0x000000FF;
         }),
         false, Rich},
        {"24-bit", With([](Spec& s) { s.bpp = 24; }), false, Rich},
        {"24-bit top-down", With([](Spec& s) {
             s.bpp = 24;
             s.height = -40;
         }),
         false, Rich},
        {"24-bit in a V4 header", With([](Spec& s) {
             s.header = Header::V4;
             s.bpp = 24;
         }),
         false, Rich},
        {"32-bit", With([](Spec& s) { s.bpp = 32; }), false, Rich},
        {"32-bit bit fields, red in the low byte", With([](Spec& s) {
             s.header = Header::V5;
             s.bpp = 32;
             s.compression = Bitfields;
             s.masks[0] = 0x000000FF;
             s.masks[1] = 0x0000FF00;
             s.masks[2] = 0x00FF0000;
             s.masks[3] = 0xFF000000;
         }),
         false, Rich},
        {"32-bit 10-10-10 alpha bit fields", With([](Spec& s) {
             s.bpp = 32;
             // With the 40-byte header this appends four masks, so the pixels start at 54 + 16 =
             // 70.
             s.compression = AlphaBitfields;
             // Ten bits hold all of an 8-bit channel, 0x80 becoming 0x200, so the picture returns
             // exact and needs no rounded version.
             s.masks[0] = 0x3FF00000;
             s.masks[1] = 0x000FFC00;
             s.masks[2] = 0x000003FF;
             s.masks[3] = 0xC0000000;
         }),
         false, Rich},
        {"8-bit top-down", With([](Spec& s) {
             s.bpp = 8;
             s.height = -40;
         }),
         false, Rich},
        {"core header, 1-bit", With([](Spec& s) {
             s.header = Header::Core;
             s.bpp = 1;
             s.palette = {ClRed, ClBlue};
         }),
         false, TwoColour},
        {"core header, 4-bit", With([](Spec& s) { s.header = Header::Core; }), false, Rich},
        {"core header, 8-bit", With([](Spec& s) {
             s.header = Header::Core;
             s.bpp = 8;
             // A core header cannot state a colour count, so an 8-bit file must have the full 256
             // entries of three bytes.
             s.palette.resize(256, 0x654321);
         }),
         false, Rich},
        {"core header, 24-bit", With([](Spec& s) {
             s.header = Header::Core;
             s.bpp = 24;
         }),
         false, Rich},
        {"RLE8", With([](Spec& s) {
             s.bpp = 8;
             s.compression = Rle8;
         }),
         true, Rich},
        {"RLE4", With([](Spec& s) { s.compression = Rle4; }), true, Rich},
        {"RLE8 in a V5 header", With([](Spec& s) {
             s.header = Header::V5;
             s.bpp = 8;
             s.compression = Rle8;
         }),
         true, Rich},
    };
}

TEST(BmpReader, EveryVariantDecodesTheSamePicture) {
    for (const Variant& v : Variants()) {
        SCOPED_TRACE(v.name);
        const Bytes file = v.rle ? WriteRle(v.spec, v.expected) : WriteBmp(v.spec, v.expected);
        // A fresh poisoned map for each variant: pixels left over from the one before would
        // otherwise look correct.
        MapPicture map = Poisoned();
        BmpInfo info;
        ASSERT_EQ(Read(file, map, &info), BmpStatus::Ok);
        EXPECT_EQ(info.Width, 60);
        EXPECT_EQ(info.Height, 40);
        EXPECT_TRUE(SameMap(map, v.expected));
    }
}

TEST(BmpReader, TheRleEncoderUsesEveryStep) {
    // The shared test above only proves something if the stream really holds deltas,
    // absolute runs and early ends of line.
    for (uint32_t c : {Rle8, Rle4}) {
        Spec s;
        s.compression = c;
        s.bpp = c == Rle8 ? 8 : 4;
        const Bytes stream = EncodeRle(s, Rich);
        int deltas = 0, absolutes = 0, ends = 0;
        // Walks the stream step by step. The lengths must be exact, because a wrong one would take
        // pixel data for commands.
        for (size_t i = 0; i + 1 < stream.size();) {
            if (stream[i] != 0) {
                i += 2;
                continue;
            }
            const unsigned v = stream[i + 1];
            if (v == 0) {
                ++ends;
                i += 2;
            } else if (v == 1)
                break;
            else if (v == 2) {
                ++deltas;
                i += 4;
            } else {
                ++absolutes;
                // Bytes of pixel data, then rounded up to even with two for the command: an RLE4
                // count of 5 gives 3 bytes, padded to 4, so the walk moves on by 6.
                const size_t n = c == Rle8 ? v : (v + 1) / 2;
                i += 2 + (n + 1) / 2 * 2;
            }
        }
        // The picture gives seven: one for each of the five rows with the black block and one for
        // each of the two black rows.
        EXPECT_GT(deltas, 5);
        EXPECT_GT(absolutes, 10);
        EXPECT_EQ(ends, 38);  // two black rows are passed by a delta down instead
    }
}

// A 60 by 40 RLE file around a hand-written stream, palette index 0 silver.
Bytes RleFile(uint32_t compression, Bytes stream, size_t paletteSize = 16) {
    // The picture given to `WriteBmp` is ignored here, because the stream takes the place of the
    // pixel data.
    Spec s;
    s.compression = compression;
    s.bpp = compression == Rle8 ? 8 : 4;
    s.palette.assign(std::begin(Standard16), std::end(Standard16));
    // With silver at index 0, skipped pixels that are merely zeroed would come out black and be
    // noticed. Index 7, where silver was, takes the black.
    s.palette[0] = ClSilver;
    s.palette[7] = 0x000000;
    // A short palette lets a test use indices that fit in a nibble and still lie past the last
    // entry.
    s.palette.resize(paletteSize);
    return WriteBmp(s, Rich, &stream);
}

TEST(BmpReader, RleStepsLandWhereTheyShould) {
    struct Case {
        const char* name;
        uint32_t compression;
        Bytes stream;
        std::vector<std::pair<std::pair<int, int>, Colour>> painted;  // all else palette 0
    };
    // Positions start at column 0 of the bottom row, y = 39. In the first case the delta {0, 2, 5,
    // 3} goes right 5 and up 3, to (5,36), and the run {2, 9} paints two red pixels there. The
    // third goes right 58 and up 39, so its two pixels fill the top row's last columns.
    const std::vector<Case> cases = {
        {"delta then a run, early end of bitmap",
         Rle8,
         {0, 2, 5, 3, 2, 9, 0, 1},
         {{{5, 36}, ClRed}, {{6, 36}, ClRed}}},
        {"end of line returns to column 0 of the next row",
         Rle8,
         {3, 12, 0, 0, 1, 15, 0, 1},
         {{{0, 39}, ClBlue}, {{1, 39}, ClBlue}, {{2, 39}, ClBlue}, {{0, 38}, ClWhite}}},
        {"a run ends exactly at the row's end",
         Rle8,
         {0, 2, 58, 39, 2, 10, 0, 1},
         {{{58, 0}, ClLime}, {{59, 0}, ClLime}}},
        {"RLE8 absolute run of odd length is padded",
         Rle8,
         {0, 3, 9, 12, 15, 0, 1, 10, 0, 1},
         {{{0, 39}, ClRed}, {{1, 39}, ClBlue}, {{2, 39}, ClWhite}, {{3, 39}, ClLime}}},
        {"RLE4 run alternates the two nibbles",
         Rle4,
         {5, 0x9C, 0, 1},
         {{{0, 39}, ClRed},
          {{1, 39}, ClBlue},
          {{2, 39}, ClRed},
          {{3, 39}, ClBlue},
          {{4, 39}, ClRed}}},
        {"RLE4 absolute run of 3 takes two bytes",
         Rle4,
         {0, 3, 0x9C, 0xF0, 1, 0xA0, 0, 1},
         {{{0, 39}, ClRed}, {{1, 39}, ClBlue}, {{2, 39}, ClWhite}, {{3, 39}, ClLime}}},
        {"RLE4 absolute run of 5 takes three bytes and a pad",
         Rle4,
         {0, 5, 0x9C, 0xFA, 0xB0, 0, 1, 0xD0, 0, 1},
         {{{0, 39}, ClRed},
          {{1, 39}, ClBlue},
          {{2, 39}, ClWhite},
          {{3, 39}, ClLime},
          {{4, 39}, ClYellow},
          {{5, 39}, ClFuchsia}}},
        {"a run paints over the background", Rle8, {1, 7, 0, 1}, {{{0, 39}, ClBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPicture map = Poisoned();
        ASSERT_EQ(Read(RleFile(c.compression, c.stream), map), BmpStatus::Ok);
        // Also covers what follows an early end of bitmap: rows the stream never reached must be
        // silver and not keep the poison.
        auto expected = [&](int x, int y) -> Colour {
            for (const auto& p : c.painted)
                if (p.first.first == x && p.first.second == y) return p.second;
            return ClSilver;  // skipped pixels take palette index 0
        };
        EXPECT_TRUE(SameMap(map, expected));
    }
}

TEST(BmpReader, SixteenAndThirtyTwoBitChannelsWidenExactly) {
    // One pixel value per case, spread across the whole map.
    struct Case {
        const char* name;
        unsigned bpp;
        uint32_t masks[3];
        uint32_t pixel;
        Colour expected;
    };
    // Narrow channels repeat their bits until 8 are filled. In 3-3-2, red 5 is 101, giving
    // 10110110 = 0xB6; green 2 is 010, giving 01001001 = 0x49; blue 1 is 01, giving 01010101 =
    // 0x55. Channels wider than 8 bits drop their low ones: 0x201 >> 2 is 0x80.
    const Case cases[] = {
        {"5-5-5 middle values",
         16,
         {0x7C00, 0x03E0, 0x001F},
         (16u << 10) | (24u << 5) | 1u,
         0x84C608},
        {"5-6-5 middle values",
         16,
         {0xF800, 0x07E0, 0x001F},
         (16u << 11) | (32u << 5) | 31u,
         0x8482FF},
        {"4-4-4 with alpha on top", 16, {0x0F00, 0x00F0, 0x000F}, 0xF1A3, 0x11AA33},
        {"1-bit channels", 16, {0x0004, 0x0002, 0x0001}, 0x5, 0xFF00FF},
        {"3-3-2", 16, {0x00E0, 0x001C, 0x0003}, (5u << 5) | (2u << 2) | 1u, 0xB64955},
        {"10-bit channels keep their top 8 bits",
         32,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         (0x3FFu << 20) | (0x201u << 10) | 0x0FFu,
         0xFF803F},
        {"12-bit red, 8-bit green, 12-bit blue",
         32,
         {0xFFF00000, 0x000FF000, 0x00000FFF},
         (0xABCu << 20) | (0x12u << 12) | 0x345u,
         0xAB1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spec s;
        s.header = Header::V5;
        s.bpp = c.bpp;
        s.compression = Bitfields;
        // Copies the three colour masks and leaves alpha at 0. The 4-4-4 pixel 0xF1A3 therefore
        // has bits under no mask, which must not affect the colour.
        std::memcpy(s.masks, c.masks, sizeof c.masks);
        // A black file first, since `WriteBmp` would itself round any colour to the masks. The raw
        // pixel value is then laid over its data.
        Bytes file = WriteBmp(s, [](int, int) { return Colour{0}; });
        // Two bytes of the offset are enough: it is 14 + 124 = 138 here.
        const size_t offset = file[10] | (file[11] << 8);
        // Can run straight through the data, as 60 pixels of 2 or 4 bytes fill 120 or 240 bytes
        // and so leave no padding between rows.
        for (size_t i = offset; i + c.bpp / 8 <= file.size(); i += c.bpp / 8)
            for (unsigned k = 0; k < c.bpp / 8; ++k) file[i + k] = uint8_t(c.pixel >> (8 * k));
        MapPicture map = Poisoned();
        ASSERT_EQ(Read(file, map), BmpStatus::Ok);
        EXPECT_TRUE(SameMap(map, [&](int, int) { return c.expected; }));
    }
}

// ---- the size check --------------------------------------------------------------------

TEST(BmpReader, AnySizeButSixtyByFortyIsWrongSize) {
    struct Case {
        const char* name;
        Spec spec;
        // What the reader must report. It is kept apart from the spec because a top-down file's
        // -39 comes back as 39.
        int width, height;
    };
    const Case cases[] = {
        {"61 by 40", With([](Spec& s) { s.width = 61; }), 61, 40},
        {"60 by 41", With([](Spec& s) { s.height = 41; }), 60, 41},
        {"59 by 40, 24-bit", With([](Spec& s) {
             s.width = 59;
             s.bpp = 24;
         }),
         59, 40},
        {"60 by 39 top-down", With([](Spec& s) {
             s.height = -39;
             s.bpp = 8;
         }),
         60, 39},
        {"40 by 60", With([](Spec& s) {
             s.width = 40;
             s.height = 60;
         }),
         40, 60},
        {"1 by 1 core", With([](Spec& s) {
             s.header = Header::Core;
             s.width = 1;
             s.height = 1;
         }),
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Apart from their size these files are sound, so `WrongSize` cannot be confused with
        // damage.
        const Bytes file = WriteBmp(c.spec, [](int, int) { return ClRed; });
        MapPicture map;
        BmpInfo info;
        EXPECT_EQ(Read(file, map, &info), BmpStatus::WrongSize);
        EXPECT_EQ(info.Width, c.width);
        EXPECT_EQ(info.Height, c.height);
    }
}

TEST(BmpReader, WrongSizeNeedsOnlyTheHeaders) {
    // A 61 by 40 file cut right after its palette, and tiny files that declare absurd
    // sizes: the answer comes at once, without the pixel data and without overflow.
    Spec s;
    s.width = 61;
    Bytes cut = WriteBmp(s, [](int, int) { return ClRed; });
    // 118 bytes are the headers and the 16-colour palette, with none of the pixels.
    cut.resize(118);
    MapPicture map;
    BmpInfo info;
    EXPECT_EQ(ReadMapBitmap(cut.data(), cut.size(), cut.size(), map, &info), BmpStatus::WrongSize);
    EXPECT_EQ(info.Width, 61);

    struct Case {
        unsigned bpp;
        int32_t width, height;
    };
    for (const Case& c :
         {Case{4, 30000, 30000}, Case{24, 30000, -30000}, Case{32, INT_MAX, INT_MAX},
          Case{1, INT_MAX, -INT_MAX}, Case{8, 60, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
        Spec t;
        t.bpp = c.bpp;
        // The palette gets its full 2^bpp entries, two for 1 bit and 256 for 8, so the size is the
        // one thing wrong with the file.
        t.palette.resize(c.bpp <= 8 ? size_t{1} << c.bpp : 0);
        // Written as one pixel, then the size fields are overwritten: the file stays tiny while
        // its header claims up to INT_MAX each way.
        t.width = 1;
        t.height = 1;
        Bytes file = WriteBmp(t, [](int, int) { return ClBlack; });
        Put32(file, 18, uint32_t(c.width));
        Put32(file, 22, uint32_t(c.height));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Read(file, map, &info), BmpStatus::WrongSize);
        // A reader that walked the claimed rows or allocated room for them would take far longer
        // than this.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
        EXPECT_EQ(info.Width, c.width);
        // -INT_MAX can still be negated. INT_MIN cannot, and a file with that height counts as
        // unreadable in the damaged cases below.
        EXPECT_EQ(info.Height, c.height < 0 ? -c.height : c.height);
    }
}

// ---- damaged and unsupported files ---------------------------------------------------

constexpr size_t OffBits = 10, HeaderSize = 14, Width = 18, Height = 22, Planes = 26, BitCount = 28,
                 Compression = 30, ClrUsed = 46, Masks = 54;

// The 40-byte header puts the masks at 54 to 65 and the pixels at 66, so the damage to `Masks`
// below hits them and an offset of 60 falls among them.
Bytes Bits16Bitfields() {
    Spec s;
    s.bpp = 16;
    s.compression = Bitfields;
    s.masks[0] = 0xF800;
    s.masks[1] = 0x07E0;
    s.masks[2] = 0x001F;
    return WriteBmp(s, Rich565);
}
Bytes Bits24() {
    return WriteBmp(With([](Spec& s) { s.bpp = 24; }), Rich);
}
Bytes Rle8File() {
    return WriteRle(With([](Spec& s) {
                        s.bpp = 8;
                        s.compression = Rle8;
                    }),
                    Rich);
}
Bytes Rle8Stream(Bytes stream) { return RleFile(Rle8, std::move(stream)); }
// Builds long streams: `unit` n times over, then `tail` once.
Bytes Repeat(Bytes unit, int n, Bytes tail = {}) {
    Bytes out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), unit.begin(), unit.end());
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

TEST(BmpReader, DamagedOrUnsupportedFilesAreUnreadable) {
    struct Case {
        const char* name;
        // Makes a file that loads, for `damage` to break. Where `damage` is empty, the stream from
        // `make` is broken already.
        std::function<Bytes()> make;
        std::function<void(Bytes&)> damage;
    };
    const std::nullptr_t none = nullptr;  // the stream itself is the damage
    // Some damage depends on sums. Pixels moved to 1300 would need 1300 + 1280 bytes of a
    // 1,398-byte file. A colour count of 12 leaves the picture's indices 12 to 15 without an
    // entry. Two colours in a 24-bit file reach from 54 to 62, over pixels that start at 54. The
    // mask 0xD800 has a gap at bit 13, and 0xFC00 takes bit 10 from green.
    const std::vector<Case> cases = {
        {"signature", BuiltIn4Bit,
         [](Bytes& b) {
             b[0] = 'M';
             b[1] = 'B';
         }},
        {"header size 64 (OS/2)", BuiltIn4Bit, [](Bytes& b) { Put32(b, HeaderSize, 64); }},
        {"header size 0", BuiltIn4Bit, [](Bytes& b) { Put32(b, HeaderSize, 0); }},
        {"header size past the file", BuiltIn4Bit,
         [](Bytes& b) {
             // The header would end at 14 + 124 = 138, past the 100 bytes that are left.
             Put32(b, HeaderSize, 124);
             b.resize(100);
         }},
        {"pixel offset past the end", BuiltIn4Bit,
         [](Bytes& b) { Put32(b, OffBits, uint32_t(b.size()) + 1); }},
        {"pixel offset huge", BuiltIn4Bit, [](Bytes& b) { Put32(b, OffBits, 0xFFFFFFFF); }},
        {"pixel offset leaves rows past the end", BuiltIn4Bit,
         [](Bytes& b) { Put32(b, OffBits, 1300); }},
        {"pixel offset inside the headers", BuiltIn4Bit, [](Bytes& b) { Put32(b, OffBits, 30); }},
        {"pixel offset inside the palette", BuiltIn4Bit, [](Bytes& b) { Put32(b, OffBits, 100); }},
        {"pixel offset inside the masks", Bits16Bitfields, [](Bytes& b) { Put32(b, OffBits, 60); }},
        {"palette larger than the file", BuiltIn4Bit,
         [](Bytes& b) {
             // 8 bits with a count of 0 call for 256 * 4 = 1,024 bytes of palette. The pixel
             // offset agrees with that, but the file stops at 600.
             Put16(b, BitCount, 8);
             Put32(b, ClrUsed, 0);
             Put32(b, OffBits, 54 + 1024);
             b.resize(600);
         }},
        {"colour count above 2^bpp", BuiltIn4Bit, [](Bytes& b) { Put32(b, ClrUsed, 17); }},
        {"colour count huge", BuiltIn4Bit, [](Bytes& b) { Put32(b, ClrUsed, 0xFFFFFFFF); }},
        {"24-bit colour table larger than the file", Bits24,
         [](Bytes& b) { Put32(b, ClrUsed, 100000); }},
        {"24-bit colour table over the pixels", Bits24, [](Bytes& b) { Put32(b, ClrUsed, 2); }},
        {"palette index out of range", BuiltIn4Bit, [](Bytes& b) { Put32(b, ClrUsed, 12); }},
        {"planes 2", BuiltIn4Bit, [](Bytes& b) { Put16(b, Planes, 2); }},
        {"planes 0", BuiltIn4Bit, [](Bytes& b) { Put16(b, Planes, 0); }},
        {"bpp 0", BuiltIn4Bit, [](Bytes& b) { Put16(b, BitCount, 0); }},
        {"bpp 3", BuiltIn4Bit, [](Bytes& b) { Put16(b, BitCount, 3); }},
        {"bpp 64", BuiltIn4Bit, [](Bytes& b) { Put16(b, BitCount, 64); }},
        {"core header bpp 16",
         [] {
             // Starts from 24 bits, which has no palette, so that changing the depth to 16 leaves
             // the rest of the file consistent.
             return WriteBmp(With([](Spec& s) {
                                 s.header = Header::Core;
                                 s.bpp = 24;
                             }),
                             Rich);
         },
         [](Bytes& b) { Put16(b, 24, 16); }},
        {"JPEG inside", BuiltIn4Bit,
         [](Bytes& b) {
             Put32(b, Compression, 4);
             Put16(b, BitCount, 0);
         }},
        {"PNG inside", BuiltIn4Bit,
         [](Bytes& b) {
             Put32(b, Compression, 5);
             Put16(b, BitCount, 0);
         }},
        {"compression 7", BuiltIn4Bit, [](Bytes& b) { Put32(b, Compression, 7); }},
        {"compression 11 (CMYK)", Bits24, [](Bytes& b) { Put32(b, Compression, 11); }},
        {"RLE8 on a 4-bit file", BuiltIn4Bit, [](Bytes& b) { Put32(b, Compression, Rle8); }},
        {"RLE4 on an 8-bit file", Rle8File, [](Bytes& b) { Put32(b, Compression, Rle4); }},
        {"bit fields on a 24-bit file", Bits24, [](Bytes& b) { Put32(b, Compression, Bitfields); }},
        {"top-down RLE", Rle8File, [](Bytes& b) { Put32(b, Height, uint32_t(-40)); }},
        {"negative width", BuiltIn4Bit, [](Bytes& b) { Put32(b, Width, uint32_t(-60)); }},
        {"width 0", BuiltIn4Bit, [](Bytes& b) { Put32(b, Width, 0); }},
        {"height 0", BuiltIn4Bit, [](Bytes& b) { Put32(b, Height, 0); }},
        {"height INT_MIN", BuiltIn4Bit, [](Bytes& b) { Put32(b, Height, 0x80000000u); }},
        {"core height 0",
         [] { return WriteBmp(With([](Spec& s) { s.header = Header::Core; }), Rich); },
         [](Bytes& b) { Put16(b, 20, 0); }},
        {"red mask 0", Bits16Bitfields, [](Bytes& b) { Put32(b, Masks, 0); }},
        {"red mask with a hole", Bits16Bitfields, [](Bytes& b) { Put32(b, Masks, 0xD800); }},
        {"red mask over green", Bits16Bitfields, [](Bytes& b) { Put32(b, Masks, 0xFC00); }},
        {"mask beyond 16 bits", Bits16Bitfields, [](Bytes& b) { Put32(b, Masks + 8, 0x1F0000); }},
        {"RLE run past the row",
         [] {
             return Rle8Stream({61, 1, 0, 1});
         },
         none},
        {"RLE run past the row after others",
         [] {
             // 50 + 11 = 61. Neither run is too long alone, so the reader has to check the column
             // it has reached.
             return Rle8Stream({50, 1, 11, 1, 0, 1});
         },
         none},
        {"RLE absolute run past the row",
         [] {
             // 58 + 3 = 61, the same limit for literals. The 0 after the three ones is the pad.
             return Rle8Stream({58, 1, 0, 3, 1, 1, 1, 0, 0, 1});
         },
         none},
        {"RLE run past the picture",
         [] {
             // Forty ends of line lead to row 40, which is allowed as a place to stop but not to
             // paint.
             return Rle8Stream(Repeat({0, 0}, 40, {1, 1, 0, 1}));
         },
         none},
        {"RLE end of line past the picture",
         [] {
             return Rle8Stream(Repeat({0, 0}, 41, {0, 1}));
         },
         none},
        {"RLE delta past the row",
         [] {
             return Rle8Stream({0, 2, 61, 0, 0, 1});
         },
         none},
        {"RLE delta past the picture",
         [] {
             // Row 40 cannot be reached by a delta, though an end of line may lead there.
             return Rle8Stream({0, 2, 0, 40, 0, 1});
         },
         none},
        {"RLE delta past the picture after rows",
         [] {
             // 30 + 10 = 40: the delta counts from the current row, not from the bottom.
             return Rle8Stream(Repeat({0, 0}, 30, {0, 2, 0, 10, 0, 1}));
         },
         none},
        {"RLE without end of bitmap",
         [] {
             // Every pixel of the picture is painted, and the file is still refused, because the
             // stream must say that it ends.
             return Rle8Stream(Repeat({60, 1, 0, 0}, 40));
         },
         none},
        {"RLE absolute run cut short",
         [] {
             return Rle8Stream({0, 5, 1, 1});
         },
         none},
        {"RLE absolute run without its pad",
         [] {
             return Rle8Stream({0, 3, 1, 1, 1});
         },
         none},
        {"RLE delta cut short",
         [] {
             return Rle8Stream({0, 2, 5});
         },
         none},
        {"RLE8 index past the palette",
         [] {
             return Rle8Stream({3, 200, 0, 1});
         },
         none},
        {"RLE8 absolute index past the palette",
         [] {
             // 16 is the first index past a palette of 16, so the check has to be exact.
             return Rle8Stream({0, 3, 1, 16, 1, 0, 0, 1});
         },
         none},
        {"RLE4 index past the palette",
         [] {
             // Only the second nibble, 5, lies past the four entries: both halves of the byte have
             // to be checked.
             return RleFile(Rle4, {4, 0x15, 0, 1}, 4);
         },
         none},
        {"RLE4 absolute index past the palette",
         [] {
             // The third pixel is the high nibble of 0x50. The low nibble belongs to no pixel.
             return RleFile(Rle4, {0, 3, 0x12, 0x50, 0, 1}, 4);
         },
         none},
        {"RLE offset at the very end", Rle8File,
         [](Bytes& b) { Put32(b, OffBits, uint32_t(b.size())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.make();
        if (c.damage) {
            // Proves that the damage alone causes the refusal, and not some other flaw in the made
            // file.
            MapPicture map;
            ASSERT_EQ(Read(file, map), BmpStatus::Ok) << "the undamaged file must load";
            c.damage(file);
        }
        // Exactly sized, so that the sanitizer build catches a read past the end.
        const std::unique_ptr<uint8_t[]> copy(new uint8_t[file.size()]);
        std::memcpy(copy.get(), file.data(), file.size());
        MapPicture map;
        // The null shows that a caller who does not want the size may leave `info` out.
        EXPECT_EQ(ReadMapBitmap(copy.get(), file.size(), file.size(), map, nullptr),
                  BmpStatus::Unreadable);
    }
}

TEST(BmpReader, EveryCutOfAFileIsUnreadable) {
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"4-bit", BuiltIn4Bit()},
        {"24-bit top-down", WriteBmp(With([](Spec& s) {
                                         s.bpp = 24;
                                         s.height = -40;
                                     }),
                                     Rich)},
        {"16-bit V5 bit fields", Bits16Bitfields()},
        {"core 8-bit", WriteBmp(With([](Spec& s) {
                                    s.header = Header::Core;
                                    s.bpp = 8;
                                    // The full table a core header implies. The black filler does
                                    // no harm, as `PaletteIndex` finds index 0 first.
                                    s.palette.resize(256);
                                }),
                                Rich)},
        {"RLE8", Rle8File()},
        {"RLE4", WriteRle(With([](Spec& s) { s.compression = Rle4; }), Rich)},
    };
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        MapPicture map;
        ASSERT_EQ(Read(file, map), BmpStatus::Ok);
        // Even the last byte counts. In the 4-bit file it is row padding and holds no pixel, yet a
        // cut just before it must be refused.
        for (size_t cut = 0; cut < file.size(); ++cut) {
            const std::unique_ptr<uint8_t[]> copy(new uint8_t[cut + 1]);
            std::memcpy(copy.get(), file.data(), cut);
            // As the whole file, and as the part of a longer file that was read.
            const BmpStatus whole = ReadMapBitmap(copy.get(), cut, cut, map, nullptr);
            // Here the file size says that the rest exists. A reader that checked offsets against
            // it, and not against the bytes in hand, would run past the buffer.
            const BmpStatus part = ReadMapBitmap(copy.get(), cut, file.size(), map, nullptr);
            if (whole != BmpStatus::Unreadable || part != BmpStatus::Unreadable) {
                ADD_FAILURE() << "cut at " << cut << " of " << file.size();
                // One report per file is enough, since a fault at one length tends to repeat at
                // many.
                break;
            }
        }
    }
}

TEST(BmpReader, PixelsBeyondWhatWasReadAreUnreadable) {
    // The caller reads at most a fixed window of a large file; pixel data beyond it is
    // not guessed at, even when the header says where it would be.
    const Bytes file = BuiltIn4Bit();
    MapPicture map;
    EXPECT_EQ(ReadMapBitmap(file.data(), file.size() - 1, file.size(), map, nullptr),
              BmpStatus::Unreadable);
    // A size of 2^40 does not fit in 32 bits. All the bytes needed are present, so the file loads.
    EXPECT_EQ(ReadMapBitmap(file.data(), file.size(), uint64_t{1} << 40, map, nullptr),
              BmpStatus::Ok);

    Bytes far = file;
    // The offset lies inside the stated 3,000,000 bytes but far beyond the 1,398 that were read.
    Put32(far, OffBits, 2000000);
    BmpInfo info;
    EXPECT_EQ(ReadMapBitmap(far.data(), far.size(), 3000000, map, &info), BmpStatus::Unreadable);
    EXPECT_EQ(info.Width, 60);  // the header was readable
}

TEST(BmpReader, NothingAtAllIsUnreadable) {
    MapPicture map;
    // Starts from 7 so that the 0 below must have been written by the reader: a failure does not
    // leave an earlier size behind.
    BmpInfo info{7, 7};
    EXPECT_EQ(ReadMapBitmap(nullptr, 0, 0, map, &info), BmpStatus::Unreadable);
    EXPECT_EQ(info.Width, 0);
    // The signature is right but no header follows, which must be noticed although the stated file
    // size would leave room for one.
    const uint8_t bm[2] = {'B', 'M'};
    EXPECT_EQ(ReadMapBitmap(bm, 2, 1000, map, &info), BmpStatus::Unreadable);
}

}  // namespace
}  // namespace delvaro
