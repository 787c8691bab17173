// Build helper: decodes the built-in title picture into the raw pixels the web build carries.
//
//   delvaro-title-pixels OUT   writes 400 * 300 XRGB8888 pixels, little-endian
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "platform/files.h"
#include "ui/pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: delvaro-title-pixels OUT\n");
        return 2;
    }
    // The decoder gets a bare pointer and no size, so the buffer has its full 400 * 300 = 120000
    // pixels beforehand.
    std::vector<uint32_t> pixels(static_cast<size_t>(delvaro::TitleWidth) * delvaro::TitleHeight);
    const delvaro::EmbeddedFile title = delvaro::TitleJpeg();
    if (!delvaro::DecodeTitleJpeg(title.data, title.size, pixels.data())) {
        std::fprintf(stderr, "delvaro-title-pixels: the built-in title picture is damaged\n");
        return 1;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    // Shifting puts the lowest byte first whatever the byte order of the building machine:
    // 0x00112233 is written as 33 22 11 00. The web build's DecodeTitleJpeg copies these bytes
    // straight into its pixels and refuses any size but 480000.
    for (uint32_t p : pixels)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(p >> (8 * i)));
    std::string reason;
    if (!delvaro::WriteOutputFile(argv[1], bytes.data(), bytes.size(), &reason)) {
        std::fprintf(stderr, "delvaro-title-pixels: %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    return 0;
}
