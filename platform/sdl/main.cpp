// Program start: the command line, the window system, the main window Form1 and the event loop.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "platform/options.h"
#include "platform/sdl/sdl_platform.h"
#include "ui/form.h"

int main(int argc, char** argv) {
    delvaro::GameOptions options;
    auto outcome = delvaro::ParseGameOptions(argc, argv, &options, std::cout, std::cerr);
    if (outcome != delvaro::cli::Outcome::Run) return delvaro::cli::ExitStatus(outcome);

    delvaro::sdl::SdlPlatform platform;
    platform.RequestScale(options.scale);
    std::string error;
    if (!platform.Open(&error)) {
        std::fprintf(stderr, "delvaro: %s\n", error.c_str());
        return platform.ScaleRefused() ? delvaro::cli::ExitBadStatus : 1;
    }

    // Form1 holds the play field and the pictures, some 15 MB: it lives on the heap.
    auto form = std::make_unique<delvaro::TForm1>(platform);
    if (options.firstLevel > 0) form->FirstBuiltInLevel = options.firstLevel;
    form->View = options.edgeView ? delvaro::ViewKind::Edges : delvaro::ViewKind::Centred;
    form->TitleAfterGame = true;
    platform.Attach(*form);
    platform.SetSoundOn(!options.mute);
    form->FormCreate();
    return platform.Run();
}
