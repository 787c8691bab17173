// On X11: errors about windows that no longer exist are dropped, every other error
// goes to the handler that was there before.
#include "platform/sdl/x11_errors.h"

#ifdef DELVARO_HAVE_XLIB
#include <X11/Xlib.h>

namespace delvaro::sdl {

namespace {

XErrorHandler previousHandler = nullptr;

int Handle(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void ForgiveErrorsAboutGoneWindows() {
    // SDL keeps the handler it finds at its start and puts it back before it closes
    // its connections, so this one is still there when the last errors are read.
    XErrorHandler old = XSetErrorHandler(Handle);
    if (old != Handle) previousHandler = old;
}

}  // namespace delvaro::sdl

#else

namespace delvaro::sdl {
void ForgiveErrorsAboutGoneWindows() {}
}  // namespace delvaro::sdl

#endif
