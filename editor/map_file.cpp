// Reading and saving the editor's map file, the save by a new file renamed over the old.
#include "editor/map_file.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include <sys/stat.h>

#include "editor/model.h"
#include "platform/files.h"
#include "platform/map_file.h"
#include "world/bmp_reader.h"
#include "world/level_files.h"
#include "world/map_text.h"

namespace delvaro::editor {

// Turns a path into a map and a map back into a file. The last four characters of the name choose
// the form both ways, so a map is read back in the form it was saved in. A save runs from
// EncodeMapFile, which builds all the bytes in memory, to SaveFileWhole.
MapFormat FormatOfName(const std::string& path) {
    if (path.size() < 4) return MapFormat::Text;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return end == ".bmp" ? MapFormat::Bitmap : MapFormat::Text;
}

bool LoadMapFile(const std::string& path, MapPicture* map, bool* existed, std::string* error) {
    struct stat st;
    // lstat looks at a link itself, so a dangling link counts as existing. It goes on to
    // ReadMapFile, as does any failure other than ENOENT, instead of passing for a new map.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
        *existed = false;
        *map = NewMap();
        return true;
    }
    *existed = true;
    const MapForm form = FormatOfName(path) == MapFormat::Text ? MapForm::Text : MapForm::Bitmap;
    return ReadMapFile(path.c_str(), form, map, error);
}

std::string EncodeMapFile(const MapPicture& map, MapFormat format) {
    if (format == MapFormat::Text) return MapToText(map);
    const std::vector<uint8_t> bytes = EncodeMap4Bit(map);
    // Built from a range, the string keeps the zero bytes of the bitmap.
    return std::string(bytes.begin(), bytes.end());
}

bool SaveFileWhole(const std::string& path, const std::string& bytes, std::string* error) {
    // The game's own whole-or-nothing write: a new file beside the old, renamed over it.
    return WriteOutputFile(path.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
                           bytes.size(), error);
}

bool SaveMapFile(const std::string& path, const MapPicture& map, std::string* error) {
    return SaveFileWhole(path, EncodeMapFile(map, FormatOfName(path)), error);
}

}  // namespace delvaro::editor
