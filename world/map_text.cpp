// The text form of a level map and the two bitmap encodings the game writes.
#include "world/map_text.h"

namespace delvaro {

namespace {

// The order in which the legend is listed to a level author.
constexpr CellKind LegendOrder[] = {HardWall, Earth,    Empty,     Stone,       Diamond,    Bomb,
                                    SoftWall, BombCrate, ExtraLife, YellowEnemy, OliveEnemy, Player};

// "# : . o * b = B + Y V P"
std::string LegendListing() {
    std::string listing;
    for (CellKind kind : LegendOrder) {
        if (!listing.empty()) listing += ' ';
        listing += InfoOf(kind).legend;
    }
    return listing;
}

// The standard 16-colour palette of the built-in maps, in palette order.
constexpr Rgb Palette16[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

void Put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// File header and a 40-byte info header.
void PutHeaders(std::vector<uint8_t>& out, uint32_t fileSize, uint32_t dataOffset, unsigned bpp,
                uint32_t imageSize, uint32_t xppm, uint32_t yppm, uint32_t coloursUsed) {
    out.push_back('B');
    out.push_back('M');
    Put32(out, fileSize);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, dataOffset);
    Put32(out, 40);
    Put32(out, GridColumns);
    Put32(out, GridRows);
    Put16(out, 1);
    Put16(out, bpp);
    Put32(out, 0);  // no compression
    Put32(out, imageSize);
    Put32(out, xppm);
    Put32(out, yppm);
    Put32(out, coloursUsed);
    Put32(out, 0);
}

}  // namespace

char LegendOfKind(CellKind kind) { return InfoOf(kind).legend; }

bool ColourOfLegend(char c, Rgb* colour) {
    for (const CellKindInfo& e : CellKinds) {
        if (e.legend == c) {
            *colour = e.colour;
            return true;
        }
    }
    return false;
}

bool ParseMapText(std::string_view text, MapPicture& map, std::string* error) {
    auto fail = [&](int line, const std::string& what) {
        if (error) *error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    int row = 0;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        ++lineNo;
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (row >= GridRows) {
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            return fail(lineNo, "more than 40 lines");
        }
        if (line.size() != GridColumns)
            return fail(lineNo, "expected 60 characters, found " + std::to_string(line.size()));
        for (int x = 0; x < GridColumns; ++x) {
            Rgb c;
            if (!ColourOfLegend(line[x], &c))
                return fail(lineNo, "column " + std::to_string(x) + ": '" + std::string(1, line[x]) +
                                        "' is not in the legend " + LegendListing());
            map.Set(x, row, c);
        }
        ++row;
    }
    if (row != GridRows)
        return fail(lineNo + 1, "expected 40 lines, found " + std::to_string(row));
    return true;
}

std::string MapToText(const MapPicture& map) {
    std::string out;
    out.reserve(GridRows * (GridColumns + 1));
    for (int y = 0; y < GridRows; ++y) {
        for (int x = 0; x < GridColumns; ++x) {
            bool known = false;
            CellKind kind = KindOfColour(map.At(x, y), &known);
            out.push_back(known ? LegendOfKind(kind) : '?');
        }
        out.push_back('\n');
    }
    return out;
}

std::vector<uint8_t> EncodeMap4Bit(const MapPicture& map) {
    std::vector<uint8_t> out;
    out.reserve(1398);
    PutHeaders(out, 1398, 118, 4, 1280, 3790, 3800, 16);
    for (Rgb c : Palette16) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
        out.push_back(static_cast<uint8_t>((c >> 16) & 0xFF));
        out.push_back(0);
    }
    auto index = [](Rgb c) {
        for (int i = 0; i < 16; ++i)
            if (Palette16[i] == c) return i;
        return 0;
    };
    for (int y = GridRows - 1; y >= 0; --y) {
        for (int x = 0; x < GridColumns; x += 2)
            out.push_back(static_cast<uint8_t>(index(map.At(x, y)) << 4 | index(map.At(x + 1, y))));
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
    PutHeaders(out, 54 + imageSize, 54, 24, imageSize, 3780, 3780, 0);
    for (int y = GridRows - 1; y >= 0; --y) {
        for (int x = 0; x < GridColumns; ++x) {
            Rgb c = map.At(x, y);
            out.push_back(static_cast<uint8_t>(c & 0xFF));
            out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
            out.push_back(static_cast<uint8_t>((c >> 16) & 0xFF));
        }
    }
    return out;
}

}  // namespace delvaro
