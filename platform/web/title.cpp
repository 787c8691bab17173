// The title picture in the web build, which has no JPEG decoder: the native build decoded the
// built-in JPEG into pixels, and those are built in instead.
#include <cstring>

#include "ui/pictures.h"

namespace delvaro {

namespace embedded {
extern const uint8_t title_pixels[];
extern const size_t title_pixels_size;
}  // namespace embedded

bool DecodeTitleJpeg(const uint8_t*, size_t, uint32_t* pixels) {
    constexpr size_t bytes = static_cast<size_t>(TitleWidth) * TitleHeight * sizeof(uint32_t);
    if (embedded::title_pixels_size != bytes) return false;
    std::memcpy(pixels, embedded::title_pixels, bytes);
    return true;
}

}  // namespace delvaro
