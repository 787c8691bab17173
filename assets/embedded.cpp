// Access to the pictures that the build embeds from assets/.
#include "assets/embedded.h"

namespace delvaro {

namespace embedded {
#define DELVARO_EMBEDDED(name) \
    extern const uint8_t name[]; \
    extern const size_t name##_size;
DELVARO_EMBEDDED(atlas_bmp)
DELVARO_EMBEDDED(title_jpg)
DELVARO_EMBEDDED(level1_bmp)
DELVARO_EMBEDDED(level2_bmp)
DELVARO_EMBEDDED(level3_bmp)
DELVARO_EMBEDDED(level4_bmp)
DELVARO_EMBEDDED(level5_bmp)
DELVARO_EMBEDDED(level6_bmp)
DELVARO_EMBEDDED(level7_bmp)
DELVARO_EMBEDDED(level8_bmp)
DELVARO_EMBEDDED(level9_bmp)
DELVARO_EMBEDDED(level10_bmp)
DELVARO_EMBEDDED(level11_bmp)
DELVARO_EMBEDDED(level12_bmp)
DELVARO_EMBEDDED(level13_bmp)
DELVARO_EMBEDDED(level14_bmp)
DELVARO_EMBEDDED(level15_bmp)
#undef DELVARO_EMBEDDED
}  // namespace embedded

EmbeddedFile AtlasBitmap() { return {embedded::atlas_bmp, embedded::atlas_bmp_size}; }
EmbeddedFile TitleJpeg() { return {embedded::title_jpg, embedded::title_jpg_size}; }

EmbeddedFile LevelBitmap(int n) {
    using namespace embedded;
    static const EmbeddedFile maps[BuiltInLevels] = {
        {level1_bmp, level1_bmp_size},   {level2_bmp, level2_bmp_size},
        {level3_bmp, level3_bmp_size},   {level4_bmp, level4_bmp_size},
        {level5_bmp, level5_bmp_size},   {level6_bmp, level6_bmp_size},
        {level7_bmp, level7_bmp_size},   {level8_bmp, level8_bmp_size},
        {level9_bmp, level9_bmp_size},   {level10_bmp, level10_bmp_size},
        {level11_bmp, level11_bmp_size}, {level12_bmp, level12_bmp_size},
        {level13_bmp, level13_bmp_size}, {level14_bmp, level14_bmp_size},
        {level15_bmp, level15_bmp_size},
    };
    if (n < 1 || n > BuiltInLevels) return {nullptr, 0};
    return maps[n - 1];
}

}  // namespace delvaro
