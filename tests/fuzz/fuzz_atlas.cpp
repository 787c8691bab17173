// libFuzzer entry for the tile atlas's decoder: whatever the bytes, it fills the picture
// or refuses, the same way twice.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "ui/atlas_file.h"
#include "ui/tiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace delvaro;
    static std::vector<uint32_t> first(AtlasWidth * AtlasHeight), second(AtlasWidth * AtlasHeight);
    const bool a = DecodeAtlas(data, size, first.data());
    const bool b = DecodeAtlas(data, size, second.data());
    fuzz::Check(a == b);
    if (a) fuzz::Check(std::memcmp(first.data(), second.data(), first.size() * 4) == 0);
    return 0;
}
