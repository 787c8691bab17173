// Whole-file reads and writes for the tests that hand files to the tools.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace delvaro {

// The whole file's bytes; empty when it cannot be read.
inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes `bytes` as the whole file, replacing what was there.
inline void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace delvaro
