// The little-endian numbers of bitmap files, and the two headers (14-byte file header,
// 40-byte info header) that open the bitmaps the game and its tools write, field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace delvaro {

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t BmpHeadersSize = FileHeaderSize + InfoHeaderSize;  // 54

// Every field after the "BM" signature, in file order.
struct BmpHeaders {
    uint32_t FileSize = 0;
    uint32_t Reserved = 0;
    uint32_t PixelOffset = 0;
    uint32_t InfoSize = InfoHeaderSize;
    int32_t Width = 0;
    int32_t Height = 0;  // positive: rows bottom-up
    uint16_t Planes = 1;
    uint16_t BitsPerPixel = 0;
    uint32_t Compression = 0;
    uint32_t ImageSize = 0;
    uint32_t XPixelsPerMetre = 0;
    uint32_t YPixelsPerMetre = 0;
    uint32_t ColoursUsed = 0;
    uint32_t ColoursImportant = 0;

    bool operator==(const BmpHeaders&) const = default;
};

// False when there are fewer than 54 bytes or no "BM"; the fields are not checked.
inline bool ReadBmpHeaders(const uint8_t* data, size_t length, BmpHeaders* h) {
    if (data == nullptr || length < BmpHeadersSize || data[0] != 'B' || data[1] != 'M')
        return false;
    h->FileSize = Le32(data + 2);
    h->Reserved = Le32(data + 6);
    h->PixelOffset = Le32(data + 10);
    h->InfoSize = Le32(data + 14);
    h->Width = static_cast<int32_t>(Le32(data + 18));
    h->Height = static_cast<int32_t>(Le32(data + 22));
    h->Planes = Le16(data + 26);
    h->BitsPerPixel = Le16(data + 28);
    h->Compression = Le32(data + 30);
    h->ImageSize = Le32(data + 34);
    h->XPixelsPerMetre = Le32(data + 38);
    h->YPixelsPerMetre = Le32(data + 42);
    h->ColoursUsed = Le32(data + 46);
    h->ColoursImportant = Le32(data + 50);
    return true;
}

inline void PutBmpHeaders(std::vector<uint8_t>& out, const BmpHeaders& h) {
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, h.FileSize);
    PutLe32(out, h.Reserved);
    PutLe32(out, h.PixelOffset);
    PutLe32(out, h.InfoSize);
    PutLe32(out, static_cast<uint32_t>(h.Width));
    PutLe32(out, static_cast<uint32_t>(h.Height));
    PutLe16(out, h.Planes);
    PutLe16(out, h.BitsPerPixel);
    PutLe32(out, h.Compression);
    PutLe32(out, h.ImageSize);
    PutLe32(out, h.XPixelsPerMetre);
    PutLe32(out, h.YPixelsPerMetre);
    PutLe32(out, h.ColoursUsed);
    PutLe32(out, h.ColoursImportant);
}

}  // namespace delvaro
