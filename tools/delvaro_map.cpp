// delvaro-map: converts level maps between the text form and bitmaps, and checks them.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/map/map_png.h"
#include "world/bmp_reader.h"
#include "world/level_files.h"
#include "world/map_text.h"

using namespace delvaro;

namespace {

// Runs one of four map commands, picked by the first word together with the exact number of
// arguments; what fits none of them gets the usage text and status 2. bmp parses the text form
// into a MapPicture and encodes that, while text and check fill a MapPicture and a BmpInfo from a
// bitmap through LoadMap. png is handed whole to MapToPng. The number each command returns becomes
// the exit status of the program.
int Usage() {
    std::fprintf(stderr,
                 "usage: delvaro-map bmp TEXT OUT.bmp [--24]\n"
                 "       delvaro-map text FILE.bmp\n"
                 "       delvaro-map check FILE.bmp\n"
                 "       delvaro-map png FILE OUT.png   (FILE: a bitmap or the text form)\n");
    return 2;
}

int ToBmp(const char* textPath, const char* outPath, bool deep) {
    std::ifstream in(textPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "delvaro-map: cannot read %s\n", textPath);
        return 1;
    }
    // The parentheses round the first iterator matter: without them this would declare a function
    // named text instead of reading the file.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MapPicture map;
    std::string error;
    if (!ParseMapText(text, map, &error)) {
        std::fprintf(stderr, "delvaro-map: %s: %s\n", textPath, error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes = deep ? EncodeMap24Bit(map) : EncodeMap4Bit(map);
    // Opened only after the text has parsed, because trunc empties an existing file: a text with a
    // mistake leaves the old bitmap as it was.
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "delvaro-map: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

// Reads a level file exactly as the game does.
BmpStatus LoadMap(const char* path, MapPicture& map, BmpInfo& info) {
    std::vector<uint8_t> buffer(LevelFileCapacity);
    size_t length = 0;
    uint64_t fileSize = 0;
    // On this path the bitmap reader is not called, so `map` and `info` stay as the caller made
    // them.
    if (!ReadRegularFile(path, buffer.data(), buffer.size(), &length, &fileSize))
        return BmpStatus::Unreadable;
    return ReadMapBitmap(buffer.data(), length, fileSize, map, &info);
}

int ToText(const char* path) {
    MapPicture map;
    BmpInfo info;
    BmpStatus status = LoadMap(path, map, info);
    if (status != BmpStatus::Ok) {
        std::fprintf(stderr, "%s\n", RefusalMessage(status));
        return 1;
    }
    std::fputs(MapToText(map).c_str(), stdout);
    return 0;
}

std::string Cell(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

int Check(const char* path) {
    MapPicture map;
    BmpInfo info;
    BmpStatus status = LoadMap(path, map, info);
    // Handled before the size line, since LoadMap has filled no size into `info` for a file it
    // could not read.
    if (status == BmpStatus::Unreadable) {
        std::printf("%s\n", RefusalMessage(status));
        return 1;
    }
    std::printf("size: %dx%d\n", static_cast<int>(info.Width), static_cast<int>(info.Height));
    if (status == BmpStatus::WrongSize) {
        std::printf("%s\n", RefusalMessage(status));
        return 1;
    }

    // The order of the count lines: the map's material first, then what moves or is taken.
    static constexpr CellKind CountOrder[] = {
        Earth,     HardWall,  SoftWall,    Stone,      Bomb,  Diamond,
        BombCrate, ExtraLife, YellowEnemy, OliveEnemy, Empty, Player,
    };
    // Indexed by CellKind and zeroed here, so a kind the map lacks prints 0.
    int counts[CellKindCount] = {};
    std::vector<std::string> starts, unknown, ringGaps;
    // Column by column, top to bottom: the order in which the game scans a map, so the
    // first start found is the one the game uses.
    for (int x = 0; x < GridColumns; ++x) {
        for (int y = 0; y < GridRows; ++y) {
            bool known = false;
            CellKind kind = KindOfColour(map.At(x, y), &known);
            // A cell goes either to `unknown` or to one count, so the counts and the unknown cells
            // together make up the whole grid.
            if (!known) unknown.push_back(Cell(x, y));
            else ++counts[kind];
            if (kind == Player) starts.push_back(Cell(x, y));
            bool ring = x == 0 || y == 0 || x == GridColumns - 1 || y == GridRows - 1;
            // A cell can land in several lists: a start on the edge is both a start and a gap in
            // the ring.
            if (ring && kind != HardWall) ringGaps.push_back(Cell(x, y));
        }
    }
    for (CellKind kind : CountOrder) std::printf("%-12s %d\n", InfoOf(kind).name, counts[kind]);

    // Joins the cells from index `from` on, each with a space before it: for (3,4) and (5,1), from
    // 1 gives " (5,1)". Starting at 1 leaves out the start that the game uses.
    auto list = [](const std::vector<std::string>& cells, size_t from) {
        std::string out;
        for (size_t i = from; i < cells.size(); ++i) out += " " + cells[i];
        return out;
    };
    if (starts.empty())
        std::printf("start: none (the game puts the player at (1,1))\n");
    else
        std::printf("start: %s\n", starts[0].c_str());
    // The joined string is a temporary that lives until the printf call is over, so its c_str() is
    // valid there but must not be kept in a variable.
    std::printf("ring: %s\n", ringGaps.empty() ? "whole" : ("broken at" + list(ringGaps, 0)).c_str());
    // The size is unsigned, so an empty list is tested first: 0 - 1 would wrap to a huge number.
    std::printf("extra starts: %zu%s\n", starts.empty() ? 0 : starts.size() - 1,
                starts.size() > 1 ? (" (read as Empty):" + list(starts, 1)).c_str() : "");
    std::printf("unknown colours: %zu%s\n", unknown.size(),
                unknown.empty() ? "" : (" (read as Empty):" + list(unknown, 0)).c_str());
    // Gaps, extra starts and unknown colours are reported but leave the status at 0.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const char* command = argv[1];
    if (std::strcmp(command, "bmp") == 0 && (argc == 4 || argc == 5)) {
        // The fifth word may only be --24; anything else there is refused before a file is
        // touched.
        bool deep = argc == 5 && std::strcmp(argv[4], "--24") == 0;
        if (argc == 5 && !deep) return Usage();
        return ToBmp(argv[2], argv[3], deep);
    }
    if (std::strcmp(command, "text") == 0 && argc == 3) return ToText(argv[2]);
    if (std::strcmp(command, "check") == 0 && argc == 3) return Check(argv[2]);
    if (std::strcmp(command, "png") == 0 && argc == 4) return MapToPng(argv[2], argv[3]);
    return Usage();
}
