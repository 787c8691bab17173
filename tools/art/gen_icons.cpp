// Draws the desktop icons (16 to 256 pixels square) from the player's tile in the atlas.
//
// Usage: delvaro-gen-icons ATLAS.bmp OUTPUT_DIR
// Writes OUTPUT_DIR/delvaro-N.png for each size N: 8-bit palette PNGs with the black
// around the figure see-through, the image data in stored (uncompressed) deflate blocks,
// so the bytes depend on nothing but the atlas.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "ui/atlas_file.h"
#include "ui/tiles.h"

namespace {

constexpr int TileSize = 30;
// The player facing the viewer: first column, third row of tiles.
constexpr int TileLeft = 0;
constexpr int TileTop = 2 * TileSize;
constexpr int Sizes[] = {16, 32, 48, 64, 128, 256};

using delvaro::AtlasHeight;
using delvaro::AtlasWidth;
using delvaro::Colour;

// Exactly the atlas the art generator writes, decoded as the game decodes it.
bool ReadAtlas(const char* path, std::vector<Colour>* pixels) {
    std::string bytes, reason;
    if (!delvaro::ReadInputFile(path, 1 << 20, &bytes, &reason)) return false;
    pixels->assign(AtlasWidth * AtlasHeight, 0);
    return delvaro::DecodeAtlas(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                pixels->data());
}

// The tile's pixel shown at (x, y) of a size-by-size icon, or -1 for see-through. Sizes
// near a multiple of the tile get whole-pixel blocks with a thin margin; the others pick
// the nearest pixel.
int SourceOf(int size, int v) {
    const int k = size / TileSize;
    const int spare = size - k * TileSize;
    if (k >= 1 && spare <= size / 8) {
        const int inside = v - spare / 2;
        if (inside < 0 || inside >= k * TileSize) return -1;
        return inside / k;
    }
    return (2 * v + 1) * TileSize / (2 * size);
}

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t pos = 0;
    do {
        const size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        out.push_back(pos + n == raw.size() ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(out, b << 16 | a);
    return out;
}

std::vector<uint8_t> Icon(const std::vector<Colour>& atlas, int size) {
    // Index 0 is the see-through black; the others in the order they first appear.
    std::vector<Colour> palette = {0};
    std::vector<uint8_t> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < size; ++x) {
            const int sx = SourceOf(size, x), sy = SourceOf(size, y);
            Colour c = sx < 0 || sy < 0 ? 0 : atlas[(TileTop + sy) * AtlasWidth + TileLeft + sx];
            size_t i = 0;
            while (i < palette.size() && palette[i] != c) ++i;
            if (i == palette.size()) palette.push_back(c);
            raw.push_back(static_cast<uint8_t>(i));
        }
    }
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, size);
    Put32(header, size);
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit palette, no interlace
    Chunk(out, "IHDR", header);
    std::vector<uint8_t> colours;
    for (Colour c : palette)
        colours.insert(colours.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    Chunk(out, "PLTE", colours);
    Chunk(out, "tRNS", {0});
    Chunk(out, "IDAT", Stored(raw));
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ATLAS.bmp OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::vector<Colour> atlas;
    if (!ReadAtlas(argv[1], &atlas)) {
        std::fprintf(stderr, "%s: %s: not the 120x180 24-bit atlas\n", argv[0], argv[1]);
        return 1;
    }
    for (int size : Sizes) {
        const std::string path = std::string(argv[2]) + "/delvaro-" + std::to_string(size) + ".png";
        const std::vector<uint8_t> bytes = Icon(atlas, size);
        std::string reason;
        if (!delvaro::WriteOutputFile(path.c_str(), bytes.data(), bytes.size(), &reason)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
