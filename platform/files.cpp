// Files in the working directory: the regular-file test and a bounded, non-blocking read.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace delvaro
