// The solver's plans: one goal a line, read and checked.
#include <string>
#include <string_view>
#include <vector>

#include "tools/solve/solver.h"
#include "world/map_text.h"

namespace delvaro::solve {

// Each line is cut at its comment, split into words, then checked in order: the goal's name, the
// word count, the numbers. The first bad line ends the reading with false, and the goals before it
// stay in *goals. An empty text is a valid plan with no goals.
bool ParsePlan(std::string_view text, std::vector<Goal>* goals, std::string* error) {
    goals->clear();
    // A UTF-8 byte order mark, as some editors write, is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNumber = 0;
    size_t at = 0;
    // `<=` lets an empty text, or the empty piece after a last newline, pass as one blank line;
    // the breaks on `end` then leave the loop.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Cut before the split, so a comment may follow a goal on its line and does not add to its
        // word count.
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        const auto w = SplitWords(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        Goal g;
        g.line = lineNumber;
        if (w[0] == "diamond")
            g.kind = Goal::Kind::Diamond;
        else if (w[0] == "kill")
            g.kind = Goal::Kind::Kill;
        else if (w[0] == "reach")
            g.kind = Goal::Kind::Reach;
        else if (w[0] == "wait")
            g.kind = Goal::Kind::Wait;
        else {
            *error = where + "unknown goal \"" + EscapeForMessage(w[0]) +
                     "\" (diamond, kill, reach or wait)";
            return false;
        }
        const bool wait = g.kind == Goal::Kind::Wait;
        if (wait && w.size() != 2 && w.size() != 4) {
            *error = where + "wait needs a number of ticks, or a column, a row and the ticks";
            return false;
        }
        if (!wait && w.size() != 3) {
            *error = where + EscapeForMessage(w[0]) + " needs a column and a row";
            return false;
        }
        // "wait 30" waits where the player is and has no cell to read; "wait 12 7 30" names column
        // 12, row 7 and 30 ticks.
        g.here = wait && w.size() == 2;
        if (!g.here && !ParseNumber(w[1], 0, GridColumns - 1, &g.column)) {
            *error = where + "the column must be 0 to 59, found \"" + EscapeForMessage(w[1]) + "\"";
            return false;
        }
        if (!g.here && !ParseNumber(w[2], 0, GridRows - 1, &g.row)) {
            *error = where + "the row must be 0 to 39, found \"" + EscapeForMessage(w[2]) + "\"";
            return false;
        }
        // The ticks are the last word in both forms of wait.
        if (wait && !ParseNumber(w.back(), 1, MaxWaitTicks, &g.ticks)) {
            *error = where + "the ticks must be 1 to " + std::to_string(MaxWaitTicks) +
                     ", found \"" + EscapeForMessage(w.back()) + "\"";
            return false;
        }
        goals->push_back(g);
        if (end == text.size()) break;
    }
    return true;
}

}  // namespace delvaro::solve
