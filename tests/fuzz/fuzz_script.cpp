// libFuzzer entry for delvaro-sim's scripts: every line parses or is refused with one
// printable line, and a script of a modest number of ticks plays to its end.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "tools/sim/runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace delvaro;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int64_t ticks = 0;
    int lines = 0;
    for (size_t at = 0; at <= text.size(); ++lines) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        SimCommand command;
        std::string error;
        if (ParseSimCommand(text.substr(at, end - at), &command, &error)) {
            if (command.kind == SimCommand::Kind::Tick) ticks += command.first;
        } else {
            fuzz::Check(!error.empty() && fuzz::PrintableMessage(error));
        }
        at = end + 1;
    }
    if (ticks > 3000 || lines > 4000) return 0;
    std::istringstream script{std::string(text)};
    std::ostringstream out, err;
    SimRunner runner(out, err);
    const int status = runner.Run(script);
    fuzz::Check(status == SimRunner::ExitOk || status == SimRunner::ExitBadScript ||
                status == SimRunner::ExitUnanswered);
    return 0;
}
