// Files in the working directory, for the level maps: the only files the game reads; and
// the tools' inputs and outputs.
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

// Writes `size` bytes as the whole file `name`: into a temporary file in the same folder,
// flushed to the disk, then renamed over `name`, so that `name` holds either all of the
// new bytes or, after any failure, exactly what it held before. A link is followed: the
// file it points to is replaced. False, with the system's reason in `reason`, otherwise.
bool WriteOutputFile(const char* name, const uint8_t* data, size_t size, std::string* reason);

// Whether `name` can be written by WriteOutputFile before any work is done: it is not a
// directory, device or FIFO, it is not the same file as `input` (when given), and a file
// can be created in its folder. False, with the reason, otherwise.
bool CheckOutputFile(const char* name, const char* input, std::string* reason);

}  // namespace delvaro
