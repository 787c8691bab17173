// A tape: a script of play read whole and checked before it is played in the window.
//
// Reading it parses every line and then plays it once headless on the real rules, so a
// tape the window cannot play through (a bad line, a question with no answer, an
// external level whose file is missing) is refused before anything is shown.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tape/script.h"

namespace delvaro {

struct Tape {
    struct Step {
        SimCommand command;
        int line = 0;  // in the tape's text, from 1
    };
    // The commands the window plays, in order: no comments, dumps or cue lists, and
    // nothing after the command that ends the run (the window closed, the quit confirmed).
    std::vector<Step> steps;
    // The counters where the headless run ended, as FinalCounters gives them.
    std::string finalCounters;
};

// The largest tape read; a whole evening's play is far smaller.
constexpr size_t MaxTapeBytes = 64u << 20;

// Reads the tape `text` (named `name` in messages) into `tape`. False, with one line
// ("NAME: line 12: unknown command \"jump\"") in `error`, when it cannot be played.
bool ReadTape(std::string_view text, std::string_view name, Tape* tape, std::string* error);

// The same from the file `path`; a missing file, a directory or one too large is refused.
bool LoadTape(const char* path, Tape* tape, std::string* error);

}  // namespace delvaro
