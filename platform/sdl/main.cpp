// Program start: the window system, the main window Form1 and the event loop.
#include <cstdio>
#include <new>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "ui/form.h"

int main() {
    delvaro::sdl::SdlPlatform platform;
    std::string error;
    if (!platform.Open(&error)) {
        std::fprintf(stderr, "delvaro: %s\n", error.c_str());
        return 1;
    }

    // Form1 holds the play field and the pictures (some 15 MB): on the heap, aligned
    // for the row copies into the window.
    void* storage = ::operator new(sizeof(delvaro::TForm1), std::align_val_t{64});
    auto* form = new (storage) delvaro::TForm1(platform);
    platform.Attach(*form);
    form->FormCreate();
    const int status = platform.Run();

    form->~TForm1();
    ::operator delete(storage, std::align_val_t{64});
    return status;
}
