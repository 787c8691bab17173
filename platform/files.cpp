// Files in the working directory: the regular-file test, a bounded, non-blocking read and
// the tools' whole-file write, which replaces a file only once the new one is complete.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace delvaro {

bool RegularFileExists(const char* name) {
    struct stat st;
    return ::stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadRegularFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                     uint64_t* fileSize) {
    *length = 0;
    *fileSize = 0;
    // O_NONBLOCK: opening a FIFO named like a level must not wait for a writer.
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    *fileSize = static_cast<uint64_t>(st.st_size);
    size_t got = 0;
    while (got < capacity) {
        ssize_t n = ::read(fd, buffer + got, capacity - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    *length = got;
    return true;
}

bool ReadInputFile(const char* name, size_t limit, std::string* bytes, std::string* reason) {
    bytes->clear();
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = errno == ENOENT ? "no such file" : std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *reason = "not a regular file";
        return false;
    }
    auto tooLarge = [&](uint64_t size) {
        ::close(fd);
        *reason = "too large (" + std::to_string(size) + " bytes; at most " +
                  std::to_string(limit) + " are read)";
        return false;
    };
    if (static_cast<uint64_t>(st.st_size) > limit)
        return tooLarge(static_cast<uint64_t>(st.st_size));
    // One byte more than the limit tells a file that grew since fstat.
    bytes->resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == bytes->size()) {
            if (bytes->size() > limit) return tooLarge(got);
            bytes->resize(bytes->size() * 2 > limit + 1 ? limit + 1 : bytes->size() * 2);
        }
        ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            *reason = std::strerror(errno);
            ::close(fd);
            bytes->clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes->resize(got);
    return true;
}

namespace {

// The file a write to `name` replaces: the target of a link, else `name` itself.
std::string Target(const char* name) {
    struct stat st;
    if (::lstat(name, &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(name, nullptr);
        if (real != nullptr) {
            std::string target = real;
            std::free(real);
            return target;
        }
    }
    return name;
}

// The folder that holds `path`, with a trailing '/', or "" for the working directory.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A fresh temporary file beside `target`: its descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string* temporary) {
    const size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    *temporary = FolderOf(target) + "." + base + ".XXXXXX";
    return ::mkostemp(temporary->data(), O_CLOEXEC);
}

bool Fail(std::string* reason, int error) {
    *reason = std::strerror(error);
    return false;
}

}  // namespace

bool WriteOutputFile(const char* name, const uint8_t* data, size_t size, std::string* reason) {
    const std::string target = Target(name);
    struct stat old;
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        *reason = "not a regular file";
        return false;
    }
    std::string temporary;
    const int fd = CreateTemporary(target, &temporary);
    if (fd < 0) return Fail(reason, errno);
    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(reason, error);
    };
    // The new file keeps the old one's permissions, or gets the usual ones for a new file.
    mode_t mode = 0;
    if (existed) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) return abandon(errno);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        if (n == 0) return abandon(EIO);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Fail(reason, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Fail(reason, error);
    }
    // The rename itself reaches the disk with the folder.
    const std::string folder = FolderOf(target);
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool CheckOutputFile(const char* name, const char* input, std::string* reason) {
    if (*name == '\0') {
        *reason = "an empty file name";
        return false;
    }
    const std::string target = Target(name);
    struct stat out;
    if (::stat(target.c_str(), &out) == 0) {
        if (S_ISDIR(out.st_mode)) {
            *reason = "a directory";
            return false;
        }
        if (!S_ISREG(out.st_mode)) {
            *reason = "not a regular file";
            return false;
        }
        struct stat in;
        if (input != nullptr && ::stat(input, &in) == 0 && in.st_dev == out.st_dev &&
            in.st_ino == out.st_ino) {
            *reason = "the same file as the input " + std::string(input);
            return false;
        }
    }
    // The surest test of the folder is a file made there and taken away again.
    std::string temporary;
    const int fd = CreateTemporary(target, &temporary);
    if (fd < 0) return Fail(reason, errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return true;
}

}  // namespace delvaro
