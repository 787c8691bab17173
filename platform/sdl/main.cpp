// Program start: the command line, the window system, the main window Form1 and the event loop.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "editor/map_file.h"
#include "platform/options.h"
#include "platform/sdl/editor_window.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/tape/recorder.h"
#include "platform/tape/tape.h"
#include "ui/form.h"

namespace cli = delvaro::cli;

constexpr const char* Program = "delvaro";

int main(int argc, char** argv) {
    cli::ExitOnOutOfMemory(Program);
    delvaro::GameOptions options;
    auto outcome = delvaro::ParseGameOptions(argc, argv, &options, std::cout, std::cerr);
    if (outcome != delvaro::cli::Outcome::Run)
        return delvaro::cli::FinishStandardOutput("delvaro", delvaro::cli::StatusOf(outcome));

    // A tape is read and tried whole, and the one to write is created, before any window
    // opens: a tape that cannot be played or written is refused with the reason.
    std::string error;
    delvaro::Tape tape;
    if (options.replay != nullptr && !delvaro::LoadTape(options.replay, &tape, &error))
        return cli::Refuse(std::cerr, Program, cli::ExitBadInput, error);
    delvaro::TapeRecorder recorder;
    if (options.record != nullptr && !recorder.Open(options.record, options.firstLevel, &error))
        return cli::Refuse(std::cerr, Program, cli::ExitBadOutput,
                           "cannot write the tape " + error);

    // The editor's map is read before any window opens: a file that is no map is refused.
    delvaro::MapPicture map;
    bool existed = false;
    if (!options.editPath.empty() &&
        !delvaro::editor::LoadMapFile(options.editPath, &map, &existed, &error))
        return cli::Refuse(std::cerr, Program, cli::ExitBadInput, options.editPath + ": " + error);

    delvaro::sdl::SdlPlatform platform;
    platform.RequestScale(options.scale);
    if (!platform.Open(&error))
        return cli::Refuse(std::cerr, Program,
                           platform.ScaleRefused() ? cli::ExitUsage : cli::ExitNoResources, error);
    platform.SetSoundOn(!options.mute);
    // How the game shows a level, here and in a map the editor plays.
    const delvaro::ViewKind view =
        options.edgeView ? delvaro::ViewKind::Edges : delvaro::ViewKind::Centred;
    platform.SetFormSetup([view](delvaro::TForm1& f) {
        f.View = view;
        f.TitleAfterGame = true;
    });
    if (!options.editPath.empty()) {
        auto window =
            std::make_unique<delvaro::sdl::EditorWindow>(platform, options.editPath, map, existed);
        return window->Run();
    }

    // Form1 holds the play field and the pictures, some 15 MB: it lives on the heap.
    auto form = std::make_unique<delvaro::TForm1>(platform);
    if (options.firstLevel > 0) form->FirstBuiltInLevel = options.firstLevel;
    platform.SetUpForm(*form);
    platform.Attach(*form);
    form->FormCreate();
    if (recorder.IsOpen()) platform.SetRecorder(recorder);
    if (options.replay != nullptr) platform.PlayTape(std::move(tape));
    return platform.Run();
}
