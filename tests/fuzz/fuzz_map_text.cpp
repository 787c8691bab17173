// libFuzzer entry for the text form of level maps: a map that parses comes back the same
// through its text, and a refusal is one printable line.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "world/map_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace delvaro;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static MapPicture map, again;
    std::string error;
    if (!ParseMapText(text, map, &error)) {
        fuzz::Check(error.rfind("line ", 0) == 0);
        fuzz::Check(fuzz::PrintableMessage(error));
        return 0;
    }
    fuzz::Check(error.empty());
    const std::string written = MapToText(map);
    fuzz::Check(written.size() == static_cast<size_t>(GridRows) * (GridColumns + 1));
    fuzz::Check(ParseMapText(written, again, &error));
    fuzz::Check(std::memcmp(&map, &again, sizeof map) == 0);
    fuzz::Check(MapToText(again) == written);
    return 0;
}
