// What every fuzz entry shares: a claim that must hold, and the test of a message's text.
#pragma once

#include <cstdlib>
#include <string_view>

namespace delvaro::fuzz {

// Stops the run, so that the fuzzer keeps the input, when a claim does not hold.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

// A message fit for one line of a terminal: no control byte (a NUL, a line break) of
// the input came through unescaped.
inline bool PrintableMessage(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace delvaro::fuzz
