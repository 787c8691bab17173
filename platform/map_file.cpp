// Reading a level map from a file, as a bitmap the game would load or as the text form.
#include "platform/map_file.h"

#include "platform/files.h"
#include "world/level_files.h"
#include "world/map_text.h"

namespace delvaro {

// Loads a map file whole with ReadInputFile, then picks the parser from the form asked for, with
// ReadAsBitmap deciding when either form will do. Failures to read the file or parse the text are
// given `reason` to fill in directly, while a refused bitmap has its reason worded by
// BitmapRefusal.
std::string BitmapRefusal(BmpStatus status, const BmpInfo& info) {
    const std::string game = std::string(" (the game says \"") + RefusalMessage(status) + "\")";
    if (status == BmpStatus::WrongSize)
        return "wrong size: " + std::to_string(info.Width) + "x" + std::to_string(info.Height) +
               ", a level map is 60x40" + game;
    // Tested after WrongSize, so a 0x0 picture with that status is still reported as a size.
    if (info.Width == 0 && info.Height == 0)
        return "unreadable header: not a bitmap the game reads" + game;
    return "damaged or unsupported picture data" + game;
}

bool ReadMapFile(const char* path, MapForm form, MapPicture* map, std::string* reason,
                 std::vector<uint8_t>* bitmap, BmpInfo* info) {
    std::string bytes;
    if (!ReadInputFile(path, LevelFileCapacity, &bytes, reason)) return false;
    const bool asBitmap =
        form == MapForm::Bitmap || (form == MapForm::Either && ReadAsBitmap(path, bytes));
    if (!asBitmap) return ParseMapText(bytes, *map, reason);
    BmpInfo declared;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const BmpStatus status = ReadMapBitmap(data, bytes.size(), bytes.size(), *map, &declared);
    // Copied out before the status is checked, so the caller also gets the size a refused bitmap
    // declared.
    if (info) *info = declared;
    if (status != BmpStatus::Ok) {
        *reason = BitmapRefusal(status, declared);
        return false;
    }
    // Filled only on success: a refused file leaves the caller's vector as it was.
    if (bitmap) bitmap->assign(data, data + bytes.size());
    return true;
}

}  // namespace delvaro
