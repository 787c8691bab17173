// The web page's program: the options from the page's address, the main window Form1 and the
// event loop, and the few entry points the page calls.
#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/options.h"
#include "platform/web/web_platform.h"
#include "ui/form.h"

namespace {
delvaro::web::WebPlatform* Running = nullptr;
}

extern "C" {

// Implemented in library.js: the page shows why the game could not start.
void delvaro_failed(const char* reason);

// The page's audio callback asks for the mix here.
EMSCRIPTEN_KEEPALIVE void delvaro_mix(int16_t* out, int frames) {
    if (Running != nullptr) Running->MixSound(out, frames);
}

// Figures for the page's tests (see WebPlatform::Stat).
EMSCRIPTEN_KEEPALIVE double delvaro_stat(int which) {
    return Running != nullptr ? Running->Stat(which) : -1;
}

}  // extern "C"

int main(int argc, char** argv) {
    delvaro::GameOptions options;
    // The options come from the page's address; what is wrong with them is shown there.
    std::ostringstream complaint;
    auto outcome = delvaro::ParseGameOptions(argc, argv, &options, std::cout, complaint);
    if (outcome != delvaro::cli::Outcome::Run) {
        std::string reason = complaint.str();
        while (!reason.empty() && reason.back() == '\n') reason.pop_back();
        std::fprintf(stderr, "%s\n", reason.c_str());
        delvaro_failed(reason.c_str());
        return delvaro::cli::StatusOf(outcome);
    }

    // It lives as long as the page: the page's callbacks may still come after the game.
    static delvaro::web::WebPlatform platform;
    platform.RequestScale(options.scale);
    std::string error;
    if (!platform.Open(&error)) {
        delvaro_failed(error.c_str());
        return delvaro::cli::Refuse(
            std::cerr, "delvaro",
            platform.ScaleRefused() ? delvaro::cli::ExitUsage : delvaro::cli::ExitNoResources,
            error);
    }
    Running = &platform;

    auto form = std::make_unique<delvaro::TForm1>(platform);
    if (options.firstLevel > 0) form->FirstBuiltInLevel = options.firstLevel;
    form->View = options.edgeView ? delvaro::ViewKind::Edges : delvaro::ViewKind::Centred;
    form->TitleAfterGame = true;
    platform.Attach(*form);
    platform.SetSoundOn(!options.mute);
    form->FormCreate();
    const int status = platform.Run();
    Running = nullptr;
    return status;
}
