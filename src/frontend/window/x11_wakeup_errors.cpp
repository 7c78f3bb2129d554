#include "frontend/window/x11_wakeup_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler replaced = nullptr;

int lateWakeupOrReplaced(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0; // a wake-up for a window already gone
    }
    return replaced != nullptr ? replaced(display, error) : 0;
}

} // namespace

void ignoreLateWakeupErrors()
{
    if (replaced != nullptr) {
        return;
    }
    // Xlib as SDL loads it (pbond links no X library of its own), held for
    // the rest of the run: the handler lives in it.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
    if (xlib == nullptr) {
        return;
    }
    if (auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler")); setHandler != nullptr) {
        replaced = setHandler(lateWakeupOrReplaced);
    }
}
