/*
 * Chooses between an X11 display, when DISPLAY names one that opens, and headless running, and
 * owns the X11Host while it is in use.
 */
#include "winsys/control/DisplayHost.h"

#include <cstdlib>

#include "winsys/x11/X11Host.h"

namespace {

std::unique_ptr<X11Host> display;

}  // namespace

bool UseX11DisplayIfAvailable() {
    UseHeadlessDisplay();
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == 0) return false;
    display = X11Host::Open(name);
    if (display) SetWindowHost(display.get());
    return display != nullptr;
}

void UseHeadlessDisplay() {
    if (!display) return;
    // Unhooked before the host is destroyed, so no pointer to it stays registered.
    SetWindowHost(nullptr);
    display.reset();
}

X11Host* CurrentX11Host() {
    return display.get();
}
