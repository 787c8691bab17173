// The tile atlas file: its one header, and its rows decoded into pixels.
#include "ui/atlas_file.h"

#include "ui/tiles.h"
#include "world/bmp_headers.h"

namespace delvaro {

namespace {

constexpr uint32_t AtlasRowBytes = AtlasWidth * 3;  // 360: no padding needed
constexpr uint32_t AtlasPixelBytes = AtlasRowBytes * AtlasHeight;

// The one header the atlas has: 24 bits, bottom-up, no compression, no palette.
constexpr BmpHeaders AtlasHeaders() {
    BmpHeaders h;
    h.FileSize = BmpHeadersSize + AtlasPixelBytes;  // 64,854
    h.PixelOffset = BmpHeadersSize;
    h.Width = AtlasWidth;
    h.Height = AtlasHeight;
    h.BitsPerPixel = 24;
    h.ImageSize = AtlasPixelBytes;
    h.XPixelsPerMetre = 3798;
    h.YPixelsPerMetre = 3798;
    return h;
}

}  // namespace

bool DecodeAtlas(const uint8_t* data, size_t size, uint32_t* pixels) {
    constexpr BmpHeaders expected = AtlasHeaders();
    BmpHeaders headers;
    if (size != expected.FileSize || !ReadBmpHeaders(data, size, &headers)) return false;
    if (headers != expected) return false;
    for (int y = 0; y < AtlasHeight; ++y) {
        const uint8_t* src = data + BmpHeadersSize + (AtlasHeight - 1 - y) * AtlasRowBytes;
        uint32_t* out = pixels + y * AtlasWidth;
        for (int x = 0; x < AtlasWidth; ++x, src += 3)
            out[x] = (uint32_t{src[2]} << 16) | (uint32_t{src[1]} << 8) | src[0];
    }
    return true;
}

}  // namespace delvaro
