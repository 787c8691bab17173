// Files in the working directory, for the level maps: the only files the game reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace delvaro {

// True when `name` is a regular file or a link to one (a directory, FIFO or device is not).
bool RegularFileExists(const char* name);

// Reads at most `capacity` bytes of the regular file `name`, without blocking on a FIFO
// or device and without reading past `capacity`. False when it is not a regular file or
// cannot be opened or read.
bool ReadRegularFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                     uint64_t* fileSize);

// Reads the whole of a tool's input file `name` into `bytes`: a regular file (or a link to
// one) of at most `limit` bytes, never blocking on a FIFO or device. False, with the
// reason in `reason` ("no such file", "not a regular file", "too large: ..."), otherwise.
bool ReadInputFile(const char* name, size_t limit, std::string* bytes, std::string* reason);

}  // namespace delvaro
