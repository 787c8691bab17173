// Reading and saving the editor's map file, the save by a new file renamed over the old.
#include "editor/map_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/model.h"
#include "platform/files.h"
#include "world/bmp_reader.h"
#include "world/level_files.h"
#include "world/map_text.h"

namespace delvaro::editor {

MapFormat FormatOfName(const std::string& path) {
    if (path.size() < 4) return MapFormat::Text;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return end == ".bmp" ? MapFormat::Bitmap : MapFormat::Text;
}

bool LoadMapFile(const std::string& path, MapPicture* map, bool* existed, std::string* error) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
        *existed = false;
        *map = NewMap();
        return true;
    }
    *existed = true;
    std::string bytes, reason;
    if (!ReadInputFile(path.c_str(), LevelFileCapacity, &bytes, &reason)) {
        *error = reason;
        return false;
    }
    if (FormatOfName(path) == MapFormat::Text) return ParseMapText(bytes, *map, error);
    BmpInfo info;
    const BmpStatus status = ReadMapBitmap(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           bytes.size(), bytes.size(), *map, &info);
    if (status == BmpStatus::Ok) return true;
    *error = status == BmpStatus::WrongSize
                 ? "wrong size: " + std::to_string(info.Width) + "x" + std::to_string(info.Height) +
                       ", a level map is 60x40"
                 : std::string("not a bitmap the game reads");
    return false;
}

std::string EncodeMapFile(const MapPicture& map, MapFormat format) {
    if (format == MapFormat::Text) return MapToText(map);
    const std::vector<uint8_t> bytes = EncodeMap4Bit(map);
    return std::string(bytes.begin(), bytes.end());
}

namespace {

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

bool SaveFileWhole(const std::string& path, const std::string& bytes, std::string* error) {
    auto fail = [&](const char* step, int code) {
        *error = std::string(step) + ": " + std::strerror(code);
        return false;
    };
    // The new file is made in the same folder, so that the rename stays on one file system.
    std::string temp = path + ".saving-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return fail(("cannot create a file in " + Folder(path)).c_str(), errno);
    temp = name.data();
    // The saved file keeps the old one's permissions, or gets the usual ones.
    struct stat st;
    mode_t mode = 0666;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    auto abandon = [&](const char* step, int code) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(step, code);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon("cannot write", n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
    if (::fchmod(fd, mode) != 0) return abandon("cannot set the permissions", errno);
    if (::fsync(fd) != 0) return abandon("cannot write", errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return fail("cannot write", code);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace the file", code);
    }
    return true;
}

bool SaveMapFile(const std::string& path, const MapPicture& map, std::string* error) {
    return SaveFileWhole(path, EncodeMapFile(map, FormatOfName(path)), error);
}

}  // namespace delvaro::editor
