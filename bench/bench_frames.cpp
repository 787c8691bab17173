// Benchmarks of the SDL layer's frames: composing what a tick changed, and a whole
// window, at scale 1 and 2 on a 3840 by 2160 screen, without a display.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "platform/sdl/compose.h"
#include "platform/sdl/fonts.h"
#include "ui/form.h"

namespace {

using namespace delvaro;
using namespace delvaro::sdl;

constexpr int RealWidth = 3840, RealHeight = 2160;

// The scripted platform, measuring texts with the real font at the scale.
class FramePlatform : public ScriptedPlatform {
public:
    FramePlatform(FontSet& fonts, int scale)
        : ScriptedPlatform(RealWidth / scale, RealHeight / scale), fonts_(fonts), scale_(scale) {}
    int TextWidth(std::string_view line, int charHeight) override {
        return fonts_.LogicalWidth(line, charHeight, scale_);
    }

private:
    FontSet& fonts_;
    int scale_;
};

FontSet& Fonts() {
    static FontSet fonts;
    static bool opened = [] {
        std::string error;
        if (!fonts.Open(&error)) std::fprintf(stderr, "%s\n", error.c_str());
        return true;
    }();
    (void)opened;
    return fonts;
}

struct Screen {
    explicit Screen(int scale)
        : platform(Fonts(), scale),
          compositor(Fonts(), scale),
          pixels(static_cast<size_t>(RealWidth) * RealHeight) {
        target = Target{pixels.data(), RealWidth, RealWidth, RealHeight};
        form->FormCreate();
        form->NewGame(1, LevelSource::BuiltIn);
        Frame();
    }
    // What the platform does with the damage: composes its rectangles. Real pixels.
    long long Frame() {
        const IRect whole{0, 0, form->Width, form->Height};
        const int n = FrameAreas(form->Damage, whole, areas);
        long long painted = 0;
        for (int i = 0; i < n; ++i) {
            compositor.Compose(*form, target, areas[i]);
            painted += static_cast<long long>(areas[i].w) * areas[i].h * compositor.Scale() *
                       compositor.Scale();
        }
        form->Damage.Clear();
        return painted;
    }

    FramePlatform platform;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(platform);
    Compositor compositor;
    std::vector<uint32_t> pixels;
    Target target;
    IRect areas[DamageList::Capacity];
};

// One tick of level 1 and a step of the player to and fro, then the frame that shows it.
void BM_TickFrame(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    TForm1& f = *screen.form;
    long long painted = 0, frames = 0;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        f.Timer1Timer();
        f.FormKeyDown(right ? VK_RIGHT : VK_LEFT, ShiftState{});
        right = !right;
        if (f.World.GameHalted) f.NewGame(1, LevelSource::BuiltIn);
        state.ResumeTiming();
        painted += screen.Frame();
        ++frames;
    }
    state.counters["real_pixels"] = static_cast<double>(painted) / static_cast<double>(frames);
}
BENCHMARK(BM_TickFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The whole window, as after the view has moved far.
void BM_WholeFrame(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        screen.form->Damage.AddAll();
        benchmark::DoNotOptimize(screen.Frame());
    }
}
BENCHMARK(BM_WholeFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
