// Decoding the built-in pictures: the tile atlas bitmap and the title JPEG.
#include "ui/pictures.h"

namespace delvaro {

bool DecodeAtlas(const uint8_t*, size_t, uint32_t*) { return false; }
bool DecodeTitleJpeg(const uint8_t*, size_t, uint32_t*) { return false; }

}  // namespace delvaro
