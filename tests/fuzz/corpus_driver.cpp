// Runs a fuzz entry over files or directories of seed inputs, and over prefixes of each:
// every prefix, or with --prefixes=N the whole file and N prefixes spread over its length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

size_t sampled = 0;  // 0: every prefix

void RunPrefix(const std::vector<uint8_t>& bytes, size_t n) {
    // Each prefix in a buffer of its own size, so that a sanitizer sees any read past it.
    std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(n));
    LLVMFuzzerTestOneInput(prefix.data(), prefix.size());
}

void RunOne(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (sampled == 0) {
        for (size_t n = 0; n <= bytes.size(); ++n) RunPrefix(bytes, n);
        return;
    }
    RunPrefix(bytes, bytes.size());
    for (size_t i = 0; i < sampled && i < bytes.size(); ++i)
        RunPrefix(bytes, bytes.size() * i / sampled);
}

}  // namespace

int main(int argc, char** argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--prefixes=", 11) == 0) {
            sampled = std::strtoul(argv[i] + 11, nullptr, 10);
            continue;
        }
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& e : std::filesystem::directory_iterator(arg))
                if (e.is_regular_file()) RunOne(e.path()), ++files;
        } else {
            RunOne(arg), ++files;
        }
    }
    if (sampled == 0)
        std::printf("%d inputs, every prefix of each\n", files);
    else
        std::printf("%d inputs, whole and %zu prefixes of each\n", files, sampled);
    return files > 0 ? 0 : 1;
}
