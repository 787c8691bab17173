// A run the solver found, written as a delvaro-sim script: the keys, the ticks between
// them gathered into "tick N", and the comments where they belong.
#include <string>
#include <string_view>
#include <vector>

#include "tools/solve/playout.h"
#include "tools/solve/solver.h"

namespace delvaro::solve {

std::string ScriptOf(const SolveResult& result, const std::vector<std::string>& header,
                     std::string_view startLine) {
    std::string s;
    for (const std::string& h : header) s += h + "\n";
    s += std::string(startLine) + "\n";
    size_t comment = 0;
    int idle = 0;
    auto flush = [&] {
        if (idle == 1)
            s += "tick\n";
        else if (idle > 1)
            s += "tick " + std::to_string(idle) + "\n";
        idle = 0;
    };
    const size_t n = result.actions.size();
    for (size_t i = 0; i <= n; ++i) {
        while (comment < result.comments.size() && result.comments[comment].first == i) {
            flush();
            s += result.comments[comment++].second + "\n";
        }
        if (i == n) break;
        const Action a = result.actions[i];
        if (a != Action::Wait) {
            flush();
            s += KeyLine(a) + "\n";
        }
        const bool last = i + 1 == n;
        if (!(last && result.wonOnKey)) ++idle;
    }
    flush();
    return s;
}

}  // namespace delvaro::solve
