// Files in the working directory: the regular-file test, a bounded, non-blocking read and
// the tools' whole-file write.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

bool WriteOutputFile(const char* name, const uint8_t* data, size_t size, std::string* reason) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) {
        *reason = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(data, 1, size, f) == size;
    const int error = errno;
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return true;
    *reason = std::strerror(written ? errno : error);
    return false;
}

}  // namespace delvaro
