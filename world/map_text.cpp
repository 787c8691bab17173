// The text form of a level map and the two bitmap encodings the game writes.
#include "world/map_text.h"

#include "world/bmp_headers.h"

namespace delvaro {

namespace {

// The order in which the legend is listed to a level author.
constexpr CellKind LegendOrder[] = {HardWall,  Earth,       Empty,      Stone,
                                    Diamond,   Bomb,        SoftWall,   BombCrate,
                                    ExtraLife, YellowEnemy, OliveEnemy, Player};

// "# : . o * b = B + Y V P"
std::string LegendListing() {
    std::string listing;
    for (CellKind kind : LegendOrder) {
        if (!listing.empty()) listing += ' ';
        listing += InfoOf(kind).legend;
    }
    return listing;
}

// The headers of a 60 by 40 map bitmap with no compression.
BmpHeaders MapHeaders(uint32_t fileSize, uint32_t dataOffset, uint16_t bpp, uint32_t imageSize,
                      uint32_t xppm, uint32_t yppm, uint32_t coloursUsed) {
    BmpHeaders h;
    h.FileSize = fileSize;
    h.PixelOffset = dataOffset;
    h.Width = GridColumns;
    // A positive height means rows stored bottom-up, so both encoders write the last map row
    // first.
    h.Height = GridRows;
    h.BitsPerPixel = bpp;
    h.ImageSize = imageSize;
    h.XPixelsPerMetre = xppm;
    h.YPixelsPerMetre = yppm;
    h.ColoursUsed = coloursUsed;
    return h;
}

}  // namespace

// A byte outside the kinds gives '.', because InfoOf falls back to Empty.
char LegendOfKind(CellKind kind) { return InfoOf(kind).legend; }

// Leaves *colour untouched when no entry matches.
bool ColourOfLegend(char c, Colour* colour) {
    for (const CellKindInfo& e : CellKinds) {
        if (e.legend == c) {
            *colour = e.colour;
            return true;
        }
    }
    return false;
}

namespace {

// The length of the UTF-8 character that starts at `at`, or 0 when the bytes there are
// not one (a stray continuation byte, a cut-short or overlong sequence, a surrogate).
size_t Utf8Length(std::string_view s, size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    size_t n = 0;
    uint32_t code = 0;
    // C0 and C1 are left out because they could only start an overlong form, and leads above F4
    // because they would pass 10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + n > s.size()) return 0;
    // Each continuation byte adds six bits below those gathered so far: C3 A9 starts with 3, then
    // 3 << 6 | 0x29 gives 0xE9.
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    // Indexed by length in bytes, the smallest code that needs that many. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong. Entries 0 and 1 only fill the places of lengths
    // that cannot reach here.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string EscapeForMessage(std::string_view bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\\') {
            out += "\\\\";
            ++i;
        } else if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
        } else if (const size_t n = b >= 0x80 ? Utf8Length(bytes, i) : 0) {
            // Stepping over the whole character keeps its continuation bytes from being escaped
            // one by one.
            out += bytes.substr(i, n);
            i += n;
        } else {
            out += "\\x";
            // High digit first, so byte 0x07 becomes \x07.
            out += Hex[b >> 4];
            out += Hex[b & 0xF];
            ++i;
        }
    }
    return out;
}

bool ParseMapText(std::string_view text, MapPicture& map, std::string* error) {
    // Returns false so that a caller can return its result directly. The message is dropped when
    // error is null.
    auto fail = [&](int line, const std::string& what) {
        if (error) *error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    // A UTF-8 byte order mark, as some editors write, is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int row = 0;
    int lineNo = 0;
    size_t pos = 0;
    // A final newline leaves pos at the end of the text, so it does not count as one more line.
    while (pos < text.size()) {
        ++lineNo;
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        // Accepts lines ending in CR LF, where the CR would otherwise count as a 61st character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (row >= GridRows) {
            // Blank lines are allowed only after the 40th row; an earlier one fails the length
            // check with 0 characters.
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            return fail(lineNo, "more than 40 lines");
        }
        // Lengths and columns count characters: a letter outside ASCII is one, however
        // many bytes UTF-8 gives it.
        size_t characters = 0, firstWide = std::string_view::npos, wideColumn = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            // Plain char may be signed, and then a byte from 0x80 up would compare as negative.
            const auto byte = static_cast<unsigned char>(line[i]);
            // Continuation bytes belong to a character already counted at its lead byte.
            if ((byte & 0xC0) == 0x80) continue;
            if (byte >= 0x80 && firstWide == std::string_view::npos) {
                firstWide = i;
                wideColumn = characters;
            }
            ++characters;
        }
        if (characters != GridColumns)
            return fail(lineNo, "expected 60 characters, found " + std::to_string(characters));
        // The legend is all ASCII, so a wide character can be refused without a lookup. It is
        // handled before the loop below, which takes byte offsets as columns. With six characters
        // before it, the message says column 7.
        if (firstWide != std::string_view::npos) {
            // Gathers the character's continuation bytes so that the message shows it whole. This
            // end hides the line's own, which is no longer needed since pos has already moved on.
            size_t end = firstWide + 1;
            while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
                ++end;
            return fail(lineNo, "column " + std::to_string(wideColumn + 1) + ": '" +
                                    EscapeForMessage(line.substr(firstWide, end - firstWide)) +
                                    "' is not in the legend " + LegendListing());
        }
        for (int x = 0; x < GridColumns; ++x) {
            Colour c;
            if (!ColourOfLegend(line[x], &c))
                return fail(lineNo, "column " + std::to_string(x + 1) + ": '" +
                                        EscapeForMessage(line.substr(x, 1)) +
                                        "' is not in the legend " + LegendListing());
            // Rows go into the map as they are read, so a failure further down leaves the earlier
            // ones overwritten.
            map.Set(x, row, c);
        }
        ++row;
    }
    if (row != GridRows) return fail(lineNo + 1, "expected 40 lines, found " + std::to_string(row));
    return true;
}

std::string MapToText(const MapPicture& map) {
    std::string out;
    out.reserve(GridRows * (GridColumns + 1));
    for (int y = 0; y < GridRows; ++y) {
        for (int x = 0; x < GridColumns; ++x) {
            bool known = false;
            CellKind kind = KindOfColour(map.At(x, y), &known);
            // '?' is not in the legend, so ParseMapText refuses a text that contains one.
            out.push_back(known ? LegendOfKind(kind) : '?');
        }
        out.push_back('\n');
    }
    return out;
}

std::vector<uint8_t> EncodeMap4Bit(const MapPicture& map) {
    std::vector<uint8_t> out;
    out.reserve(1398);
    // The pixels start at 118, after 54 bytes of headers and 16 palette entries of 4 bytes. A row
    // is 30 bytes padded to 32, and 40 rows make 1280, so the file has 118 + 1280 = 1398 bytes.
    PutBmpHeaders(out, MapHeaders(1398, 118, 4, 1280, 3790, 3800, 16));
    // A palette entry is stored blue, green, red, then a zero byte: ClMaroon becomes 00 00 80 00.
    for (Colour c : StandardPalette) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
        out.push_back(static_cast<uint8_t>((c >> 16) & 0xFF));
        out.push_back(0);
    }
    auto index = [](Colour c) {
        for (int i = 0; i < 16; ++i)
            if (StandardPalette[i] == c) return i;
        return 0;
    };
    for (int y = GridRows - 1; y >= 0; --y) {
        // Two pixels share a byte, the left one in the high half: red (9) then maroon (1) gives
        // 0x91. The even width keeps x + 1 inside the row.
        for (int x = 0; x < GridColumns; x += 2)
            out.push_back(static_cast<uint8_t>(index(map.At(x, y)) << 4 | index(map.At(x + 1, y))));
        // Bitmap rows must fill a multiple of 4 bytes, so two zeros follow the 30 bytes of pixels.
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> EncodeMap24Bit(const MapPicture& map) {
    const uint32_t rowBytes = GridColumns * 3;  // 180, already a multiple of 4
    const uint32_t imageSize = rowBytes * GridRows;
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    // With no palette the pixels follow the headers at once, at 54, and the file has 54 + 7200 =
    // 7254 bytes.
    PutBmpHeaders(out, MapHeaders(54 + imageSize, 54, 24, imageSize, 3780, 3780, 0));
    for (int y = GridRows - 1; y >= 0; --y) {
        for (int x = 0; x < GridColumns; ++x) {
            Colour c = map.At(x, y);
            out.push_back(static_cast<uint8_t>(c & 0xFF));
            out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
            out.push_back(static_cast<uint8_t>((c >> 16) & 0xFF));
        }
    }
    return out;
}

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> SplitWords(std::string_view line) {
    // The words are views into the caller's text and hold good only as long as it does.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks leave start at the end of the line, and this test keeps them from adding
        // an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A decimal number of digits only, from `low` to `high`.
bool ParseNumber(std::string_view word, int32_t low, int32_t high, int32_t* value) {
    if (word.empty()) return false;
    int64_t n = 0;
    for (char c : word) {
        // Signs are refused here, while leading zeros pass: "007" reads as 7.
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
        // Checking after each digit keeps n far inside 64 bits however long the word is. With high
        // 60, "100" passes 1 and 10 and stops at 100.
        if (n > high) return false;
    }
    // The lower limit has to wait for the last digit: with low 10, "12" is only 1 after its first.
    if (n < low) return false;
    *value = static_cast<int32_t>(n);
    return true;
}

}  // namespace delvaro
