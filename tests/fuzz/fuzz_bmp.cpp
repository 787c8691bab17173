// libFuzzer entry for the level-map bitmap reader, with the invariants every answer keeps.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "world/bmp_reader.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using delvaro::BmpInfo;
    using delvaro::BmpStatus;
    using delvaro::MapPicture;
    using delvaro::ReadMapBitmap;

    // The input as a whole file.
    static MapPicture whole;
    BmpInfo info;
    const BmpStatus a = ReadMapBitmap(data, size, size, whole, &info);
    if (a == BmpStatus::Ok) Check(info.Width == 60 && info.Height == 40);
    if (a == BmpStatus::WrongSize)
        Check(info.Width > 0 && info.Height > 0 && !(info.Width == 60 && info.Height == 40));

    // The input as the part that was read of a larger file. A picture that loads needs
    // only bytes that are present, so it loads the same either way.
    static MapPicture part;
    BmpInfo partInfo;
    const BmpStatus b = ReadMapBitmap(data, size, uint64_t{size} + 4096, part, &partInfo);
    Check((a == BmpStatus::Ok) == (b == BmpStatus::Ok));
    if (a == BmpStatus::Ok) Check(std::memcmp(&whole, &part, sizeof whole) == 0);
    if (b != BmpStatus::Unreadable) Check(partInfo.Width > 0 && partInfo.Height > 0);
    return 0;
}
