// libFuzzer entry for the solver's plans: every goal read lies on the grid and names its
// line, and a refusal is one printable line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "tools/solve/solver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace delvaro;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<solve::Goal> goals;
    std::string error;
    if (!solve::ParsePlan(text, &goals, &error)) {
        fuzz::Check(error.rfind("line ", 0) == 0);
        fuzz::Check(fuzz::PrintableMessage(error));
        return 0;
    }
    int lastLine = 0;
    for (const solve::Goal& g : goals) {
        fuzz::Check(g.column >= 0 && g.column < GridColumns && g.row >= 0 && g.row < GridRows);
        fuzz::Check(g.line > lastLine);
        lastLine = g.line;
    }
    return 0;
}
