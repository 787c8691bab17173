// A small, strict reader for Windows bitmap level maps.
#include "world/bmp_reader.h"

namespace delvaro {

BmpStatus ReadMapBitmap(const uint8_t*, size_t, uint64_t, MapPicture&, BmpInfo*) {
    return BmpStatus::Unreadable;  // stub, replaced by the real reader
}

}  // namespace delvaro
