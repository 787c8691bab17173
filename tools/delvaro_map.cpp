// delvaro-map: converts level maps between the text form and bitmaps, and checks them.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "world/map_text.h"

using namespace delvaro;

static int Usage() {
    std::fprintf(stderr,
                 "usage: delvaro-map bmp TEXT OUT.bmp [--24]\n"
                 "       delvaro-map text FILE.bmp\n"
                 "       delvaro-map check FILE.bmp\n");
    return 2;
}

static int ToBmp(const char* textPath, const char* outPath, bool deep) {
    std::ifstream in(textPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "delvaro-map: cannot read %s\n", textPath);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MapPicture map;
    std::string error;
    if (!ParseMapText(text, map, &error)) {
        std::fprintf(stderr, "delvaro-map: %s: %s\n", textPath, error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes = deep ? EncodeMap24Bit(map) : EncodeMap4Bit(map);
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "delvaro-map: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "bmp") == 0) {
        bool deep = argc == 5 && std::strcmp(argv[4], "--24") == 0;
        if (argc > 5 || (argc == 5 && !deep)) return Usage();
        return ToBmp(argv[2], argv[3], deep);
    }
    return Usage();
}
