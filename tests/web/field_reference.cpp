// The desktop's picture of a game state, for the browser tests to hold the page's canvas to.
//
//   delvaro_field_reference SCRIPT TICKS WIDTH HEIGHT OUT.ppm [PACE_MS]
//
// Plays a delvaro-sim script's start, bombs, key, answer and tick lines on a logical screen
// of WIDTH by HEIGHT until TICKS ticks have run, composes the whole window with the
// desktop's compositor and writes it as a binary PPM. Level files are read from the
// working directory. On standard output: the ticks run and the time they took, in ms.
// With PACE_MS the ticks come that many ms apart, as the game's clock spaces them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/sdl/compose.h"
#include "platform/sdl/fonts.h"
#include "tools/sim/runner.h"
#include "ui/form.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "delvaro_field_reference: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace delvaro;
    if (argc != 6 && argc != 7) return Fail("usage: SCRIPT TICKS WIDTH HEIGHT OUT.ppm [PACE_MS]");
    const int pace = argc == 7 ? std::atoi(argv[6]) : 0;
    std::ifstream script(argv[1]);
    if (!script) return Fail(std::string("cannot read ") + argv[1]);
    const long wanted = std::atol(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    if (width <= 0 || height <= 0) return Fail("the screen needs a width and a height");

    ScriptedPlatform platform(width, height);
    auto form = std::make_unique<TForm1>(platform);
    form->FormCreate();
    long ticks = 0;
    double tickTime = 0;
    std::string line;
    int number = 0;
    while (ticks < wanted && std::getline(script, line)) {
        ++number;
        SimCommand c;
        std::string error;
        if (!ParseSimCommand(line, &c, &error))
            return Fail(std::string(argv[1]) + ":" + std::to_string(number) + ": " + error);
        switch (c.kind) {
            case SimCommand::Kind::Start:
                form->NewGame(c.first, c.flag ? LevelSource::External : LevelSource::BuiltIn);
                break;
            case SimCommand::Kind::Bombs: form->WriteCounter(form->Label14, c.first); break;
            case SimCommand::Kind::Key: form->FormKeyDown(c.key, c.shift); break;
            case SimCommand::Kind::Answer: platform.QueueAnswer(c.flag); break;
            case SimCommand::Kind::Tick:
                for (int i = 0; i < c.first && ticks < wanted && platform.clockRunning; ++i) {
                    if (pace > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pace));
                    const auto started = std::chrono::steady_clock::now();
                    form->Timer1Timer();
                    tickTime += std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - started)
                                    .count();
                    ++ticks;
                }
                break;
            default: break;
        }
    }
    if (ticks < wanted) return Fail("the script ends before that many ticks");

    sdl::FontSet fonts;
    std::string error;
    if (!fonts.Open(&error)) return Fail(error);
    sdl::Compositor compositor(fonts);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    const sdl::Target target{pixels.data(), width, width, height};
    compositor.Compose(*form, target, IRect{0, 0, width, height});

    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    ppm.reserve(ppm.size() + pixels.size() * 3);
    for (const uint32_t p : pixels) {
        ppm.push_back(static_cast<char>(p >> 16));
        ppm.push_back(static_cast<char>(p >> 8));
        ppm.push_back(static_cast<char>(p));
    }
    if (!WriteOutputFile(argv[5], reinterpret_cast<const uint8_t*>(ppm.data()), ppm.size(), &error))
        return Fail(std::string(argv[5]) + ": " + error);
    std::printf("ticks %ld ms %.6f\n", ticks, tickTime);
    return 0;
}
