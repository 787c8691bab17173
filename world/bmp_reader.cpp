// A small, strict reader for Windows bitmap level maps: headers, palettes, masks, rows and RLE.
//
// What it accepts:
//   - the 12-byte core header (1, 4, 8 and 24 bits, 3-byte palette entries, 2^bpp of them);
//   - the 40-byte info header and its 52-, 56-, 108- (V4) and 124-byte (V5) extensions;
//   - 1-, 4- and 8-bit palettes (a colour count of 0 means 2^bpp), 16-bit (5-5-5 unless
//     masks are given), 24-bit and 32-bit (8-8-8 unless masks are given);
//   - no compression, BI_BITFIELDS and BI_ALPHABITFIELDS (16 and 32 bits; the alpha mask is
//     ignored), BI_RLE8 (8 bits) and BI_RLE4 (4 bits) with every escape;
//   - rows bottom-up, or top-down for a negative height (never with RLE).
// Everything else is Unreadable: other header sizes (the OS/2 64-byte header among them),
// other compressions (JPEG or PNG inside a bitmap, Huffman, CMYK), planes other than 1.
//
// Choices the format leaves open:
//   - The size field of the file header is not trusted (writers often leave it 0 or
//     wrong); the real file size is what the caller reports.
//   - A width of 0 or below is Unreadable: the format gives a negative width no meaning,
//     so such a header is not "readable". A height of 0 is Unreadable too, and so is a
//     height of INT_MIN, whose magnitude has no int32 value to report.
//   - Any other size is WrongSize once the header, masks and palette are sound and the
//     pixel offset lies between the end of the palette and the end of the file; the pixel
//     data itself is not needed then. Sizes are computed in 64 bits, so 30000 by 30000
//     in a tiny file is just a WrongSize.
//   - Uncompressed pixel data must be present in full, the padding of the last row
//     included; a file cut anywhere before its end is Unreadable.
//   - An RLE stream must end with its end-of-bitmap escape. Pixels it never paints (skipped
//     by a delta, left by an early end of line or end of bitmap) take palette index 0.
//     Moving or painting outside the picture is Unreadable.
//   - A colour table of a 16-, 24- or 32-bit file is not used, but it must fit before the
//     pixel data like any other.
//   - Channels narrower than 8 bits are widened by repeating their bits (5 bits v give
//     (v << 3) | (v >> 2)); wider ones keep their top 8 bits.
//
// Nothing is allocated and nothing outside [data, data + length) is read. On any result
// other than Ok the contents of the map are unspecified.
#include "world/bmp_reader.h"

#include <cstdint>

#include "world/bmp_headers.h"

namespace delvaro {

namespace {

constexpr uint32_t CompressionRgb = 0;
constexpr uint32_t CompressionRle8 = 1;
constexpr uint32_t CompressionRle4 = 2;
constexpr uint32_t CompressionBitfields = 3;
constexpr uint32_t CompressionAlphaBitfields = 6;

// One colour channel of a masked pixel: where it sits and how wide it is.
struct Channel {
    int Shift = 0;
    int Bits = 0;

    // False unless the mask is one non-empty run of set bits.
    bool Set(uint32_t mask) {
        if (mask == 0) return false;
        Shift = 0;
        while (((mask >> Shift) & 1u) == 0) ++Shift;
        uint32_t run = mask >> Shift;
        Bits = 0;
        while (Bits < 32 && ((run >> Bits) & 1u) != 0) ++Bits;
        return Bits == 32 || (run >> Bits) == 0;
    }

    // The channel of `pixel` widened or narrowed to 8 bits.
    uint32_t Extract(uint32_t pixel) const {
        uint32_t v = pixel >> Shift;
        if (Bits < 32) v &= (1u << Bits) - 1u;
        if (Bits >= 8) return v >> (Bits - 8);
        uint32_t out = 0;
        for (int pos = 8 - Bits;; pos -= Bits) {
            if (pos >= 0) {
                out |= v << pos;
            } else {
                out |= v >> -pos;
                break;
            }
            if (pos == 0) break;
        }
        return out & 0xFFu;
    }
};

struct Layout {
    uint32_t HeaderSize = 0;
    int64_t Width = 0;
    int64_t Height = 0;  // magnitude
    bool TopDown = false;
    unsigned Bpp = 0;
    uint32_t Compression = CompressionRgb;
    uint64_t PaletteStart = 0;
    uint64_t PaletteCount = 0;  // entries that are present and may be indexed
    unsigned PaletteEntrySize = 4;
    uint64_t PixelOffset = 0;
    Channel Red, Green, Blue;
};

// The palette colour `index` as 0x00RRGGBB; false when the index is past the palette.
bool PaletteColour(const uint8_t* data, const Layout& lay, unsigned index, Colour* colour) {
    if (index >= lay.PaletteCount) return false;
    const uint8_t* e = data + lay.PaletteStart + uint64_t{index} * lay.PaletteEntrySize;
    *colour = (static_cast<Colour>(e[2]) << 16) | (static_cast<Colour>(e[1]) << 8) | e[0];
    return true;
}

// The picture row that the stored row `r` (0 = first in the file) holds.
int PictureRow(const Layout& lay, int64_t r) {
    return static_cast<int>(lay.TopDown ? r : lay.Height - 1 - r);
}

BmpStatus DecodeUncompressed(const uint8_t* data, size_t length, const Layout& lay,
                             MapPicture& map) {
    const uint64_t stride = (uint64_t(lay.Width) * lay.Bpp + 31) / 32 * 4;
    const uint64_t end = lay.PixelOffset + stride * uint64_t(lay.Height);
    if (end > length) return BmpStatus::Unreadable;

    const bool masked = lay.Bpp == 16 || lay.Bpp == 32;
    for (int64_t r = 0; r < lay.Height; ++r) {
        const uint8_t* row = data + lay.PixelOffset + uint64_t(r) * stride;
        const int y = PictureRow(lay, r);
        for (int x = 0; x < lay.Width; ++x) {
            Colour colour = 0;
            if (lay.Bpp <= 8) {
                const unsigned bit = unsigned(x) * lay.Bpp;
                const unsigned shift = 8 - lay.Bpp - bit % 8;
                const unsigned index = (row[bit / 8] >> shift) & ((1u << lay.Bpp) - 1u);
                if (!PaletteColour(data, lay, index, &colour)) return BmpStatus::Unreadable;
            } else if (lay.Bpp == 24) {
                const uint8_t* p = row + x * 3;
                colour = (Colour{p[2]} << 16) | (Colour{p[1]} << 8) | p[0];
            } else if (masked) {
                const uint32_t pixel = lay.Bpp == 16 ? Le16(row + x * 2) : Le32(row + x * 4);
                colour = (lay.Red.Extract(pixel) << 16) | (lay.Green.Extract(pixel) << 8) |
                         lay.Blue.Extract(pixel);
            }
            map.Set(x, y, colour);
        }
    }
    return BmpStatus::Ok;
}

// Runs an RLE8 or RLE4 stream. Rows count from the bottom of the picture; x and r are the
// position of the next pixel, r == Height meaning "past the last row".
BmpStatus DecodeRle(const uint8_t* data, size_t length, const Layout& lay, MapPicture& map) {
    Colour background = 0;
    if (!PaletteColour(data, lay, 0, &background)) return BmpStatus::Unreadable;
    for (int y = 0; y < GridRows; ++y)
        for (int x = 0; x < GridColumns; ++x) map.Set(x, y, background);

    const bool four = lay.Compression == CompressionRle4;
    const int64_t width = lay.Width;
    const int64_t height = lay.Height;
    uint64_t pos = lay.PixelOffset;
    int64_t x = 0;
    int64_t r = 0;

    auto paint = [&](unsigned index) {
        Colour colour;
        if (!PaletteColour(data, lay, index, &colour)) return false;
        map.Set(static_cast<int>(x), PictureRow(lay, r), colour);
        ++x;
        return true;
    };

    for (;;) {
        if (pos > length || length - pos < 2) return BmpStatus::Unreadable;
        const unsigned count = data[pos];
        const unsigned value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // Encoded run: `count` pixels of one index (RLE4: two alternating indices).
            if (r >= height || x + count > width) return BmpStatus::Unreadable;
            for (unsigned i = 0; i < count; ++i) {
                const unsigned index = four ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value;
                if (!paint(index)) return BmpStatus::Unreadable;
            }
        } else if (value == 0) {
            // End of line.
            if (r >= height) return BmpStatus::Unreadable;
            ++r;
            x = 0;
        } else if (value == 1) {
            return BmpStatus::Ok;  // end of bitmap
        } else if (value == 2) {
            // Delta: right by the first byte, up (to later rows) by the second.
            if (length - pos < 2) return BmpStatus::Unreadable;
            x += data[pos];
            r += data[pos + 1];
            pos += 2;
            if (x > width || r >= height) return BmpStatus::Unreadable;
        } else {
            // Absolute run: `value` indices follow, padded to a 16-bit boundary.
            const uint64_t bytes = four ? (value + 1) / 2 : value;
            const uint64_t padded = (bytes + 1) / 2 * 2;
            if (length - pos < padded) return BmpStatus::Unreadable;
            if (r >= height || x + value > width) return BmpStatus::Unreadable;
            for (unsigned i = 0; i < value; ++i) {
                const uint8_t b = data[pos + (four ? i / 2 : i)];
                const unsigned index = four ? ((i % 2 == 0) ? b >> 4 : b & 0x0F) : b;
                if (!paint(index)) return BmpStatus::Unreadable;
            }
            pos += padded;
        }
    }
}

// The 12-byte core header: a size in 16 bits, always bottom-up, 3-byte palette entries.
bool ReadCoreHeader(const uint8_t* h, Layout& lay, unsigned* planes) {
    lay.Width = Le16(h + 4);
    lay.Height = Le16(h + 6);
    *planes = Le16(h + 8);
    lay.Bpp = Le16(h + 10);
    lay.PaletteEntrySize = 3;
    return lay.Bpp == 1 || lay.Bpp == 4 || lay.Bpp == 8 || lay.Bpp == 24;
}

// Whether the compression goes with the depth (and RLE with bottom-up rows).
bool CompressionFits(const Layout& lay) {
    switch (lay.Compression) {
        case CompressionRgb:
            return lay.Bpp == 1 || lay.Bpp == 4 || lay.Bpp == 8 || lay.Bpp == 16 || lay.Bpp == 24 ||
                   lay.Bpp == 32;
        case CompressionRle8: return lay.Bpp == 8 && !lay.TopDown;
        case CompressionRle4: return lay.Bpp == 4 && !lay.TopDown;
        case CompressionBitfields:
        case CompressionAlphaBitfields: return lay.Bpp == 16 || lay.Bpp == 32;
        default: return false;
    }
}

// The red, green and blue masks of a 16- or 32-bit picture: each one run of bits, inside
// the pixel, none overlapping another.
bool SetChannels(Layout& lay, const uint32_t (&masks)[3]) {
    const uint32_t limit = lay.Bpp == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    if (!lay.Red.Set(masks[0]) || !lay.Green.Set(masks[1]) || !lay.Blue.Set(masks[2])) return false;
    if ((masks[0] | masks[1] | masks[2]) > limit) return false;
    return !((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]));
}

// The 40-byte info header or a longer one: a signed size (a negative height is top-down),
// the compression, the palette's colour count and the masks. The masks follow a 40-byte
// header (`*maskBytes` of them) and are part of the longer ones; without masks a 16-bit
// picture is 5-5-5 and a 32-bit one 8-8-8.
bool ReadInfoHeader(const uint8_t* data, size_t length, Layout& lay, unsigned* planes,
                    uint64_t* colours, uint64_t* maskBytes) {
    const uint8_t* h = data + FileHeaderSize;
    const int32_t w = static_cast<int32_t>(Le32(h + 4));
    const int32_t hgt = static_cast<int32_t>(Le32(h + 8));
    lay.Width = w;
    lay.TopDown = hgt < 0;
    lay.Height = hgt < 0 ? -int64_t{hgt} : int64_t{hgt};
    *planes = Le16(h + 12);
    lay.Bpp = Le16(h + 14);
    lay.Compression = Le32(h + 16);
    *colours = Le32(h + 32);

    uint32_t masks[3] = {0, 0, 0};
    const bool fields =
        lay.Compression == CompressionBitfields || lay.Compression == CompressionAlphaBitfields;
    if (fields) {
        const uint8_t* m = h + 40;
        if (lay.HeaderSize == 40) {
            *maskBytes = lay.Compression == CompressionBitfields ? 12 : 16;
            if (FileHeaderSize + lay.HeaderSize + *maskBytes > length) return false;
        }
        masks[0] = Le32(m);
        masks[1] = Le32(m + 4);
        masks[2] = Le32(m + 8);
    } else if (lay.Bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (lay.Bpp == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }

    if (!CompressionFits(lay)) return false;
    if (lay.Bpp == 16 || lay.Bpp == 32) return SetChannels(lay, masks);
    return true;
}

// The palette: 2^bpp entries unless the header gives a count, never more than 2^bpp,
// all before the pixel data, which starts inside the file.
bool PlacePalette(size_t length, uint64_t fileSize, uint64_t colours, uint64_t maskBytes,
                  Layout& lay) {
    if (lay.Bpp <= 8) {
        const uint64_t most = uint64_t{1} << lay.Bpp;
        if (colours == 0) colours = most;
        if (colours > most) return false;
    }
    lay.PaletteStart = FileHeaderSize + lay.HeaderSize + maskBytes;
    lay.PaletteCount = lay.Bpp <= 8 ? colours : 0;
    const uint64_t paletteEnd = lay.PaletteStart + colours * lay.PaletteEntrySize;
    if (paletteEnd > length) return false;
    return lay.PixelOffset >= paletteEnd && lay.PixelOffset <= fileSize;
}

// Reads the headers, masks and palette into `lay`; Ok when they are sound.
BmpStatus ReadLayout(const uint8_t* data, size_t length, uint64_t fileSize, Layout& lay,
                     BmpInfo* info) {
    if (length < FileHeaderSize + 4) return BmpStatus::Unreadable;
    if (data[0] != 'B' || data[1] != 'M') return BmpStatus::Unreadable;
    lay.PixelOffset = Le32(data + 10);
    lay.HeaderSize = Le32(data + 14);
    const uint32_t hs = lay.HeaderSize;
    if (hs != 12 && hs != 40 && hs != 52 && hs != 56 && hs != 108 && hs != 124)
        return BmpStatus::Unreadable;
    if (FileHeaderSize + hs > length) return BmpStatus::Unreadable;

    unsigned planes = 0;
    uint64_t colours = 0;
    uint64_t maskBytes = 0;
    const bool sound = hs == 12 ? ReadCoreHeader(data + FileHeaderSize, lay, &planes)
                                : ReadInfoHeader(data, length, lay, &planes, &colours, &maskBytes);
    if (!sound || planes != 1) return BmpStatus::Unreadable;
    if (lay.Width <= 0 || lay.Height <= 0 || lay.Height > INT32_MAX) return BmpStatus::Unreadable;
    if (info) {
        info->Width = static_cast<int32_t>(lay.Width);
        info->Height = static_cast<int32_t>(lay.Height);
    }
    if (!PlacePalette(length, fileSize, colours, maskBytes, lay)) return BmpStatus::Unreadable;
    return BmpStatus::Ok;
}

}  // namespace

BmpStatus ReadMapBitmap(const uint8_t* data, size_t length, uint64_t fileSize, MapPicture& map,
                        BmpInfo* info) {
    if (info) *info = BmpInfo{};
    if (data == nullptr) length = 0;
    // The file may have grown between the size check and the read; what was read exists.
    if (fileSize < length) fileSize = length;

    Layout lay;
    const BmpStatus header = ReadLayout(data, length, fileSize, lay, info);
    if (header != BmpStatus::Ok) return header;
    if (lay.Width != GridColumns || lay.Height != GridRows) return BmpStatus::WrongSize;
    if (lay.Compression == CompressionRle8 || lay.Compression == CompressionRle4)
        return DecodeRle(data, length, lay, map);
    return DecodeUncompressed(data, length, lay, map);
}

}  // namespace delvaro
