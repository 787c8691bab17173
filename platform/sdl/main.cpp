// Program start: the window system, the main window Form1 and the event loop.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "ui/form.h"

namespace {

// Form1 holds the play field and the pictures (some 15 MB). It goes on the heap at an
// address that starts the play field on a 64-byte boundary, for the row copies into
// the window surface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr size_t FieldOffset = offsetof(delvaro::TForm1, PlayField);
#pragma GCC diagnostic pop
constexpr size_t Alignment = 64;
constexpr size_t FieldShift = (Alignment - FieldOffset % Alignment) % Alignment;
// Shifting must keep the form itself aligned; otherwise it stays where it is.
constexpr size_t Shift = FieldShift % alignof(delvaro::TForm1) == 0 ? FieldShift : 0;

}  // namespace

int main() {
    delvaro::sdl::SdlPlatform platform;
    std::string error;
    if (!platform.Open(&error)) {
        std::fprintf(stderr, "delvaro: %s\n", error.c_str());
        return 1;
    }

    void* storage = ::operator new(sizeof(delvaro::TForm1) + Alignment, std::align_val_t{Alignment});
    auto* form = new (static_cast<char*>(storage) + Shift) delvaro::TForm1(platform);
    platform.Attach(*form);
    form->FormCreate();
    const int status = platform.Run();

    form->~TForm1();
    ::operator delete(storage, std::align_val_t{Alignment});
    return status;
}
