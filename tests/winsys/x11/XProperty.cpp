/*
 * Fetches window properties over a given connection and copies them out of Xlib's memory, so
 * callers have nothing to free; the atom lookup builds on the general read.
 */
#include "tests/winsys/x11/XProperty.h"

#include <X11/Xlib.h>

XProperty ReadXProperty(Display* display, unsigned long window, const char* name) {
    XProperty property;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False,
                           AnyPropertyType, &property.type, &format, &count, &after,
                           &data) != Success)
        return property;
    // An absent property reports format 0, so neither branch runs and both containers stay empty.
    if (format == 8) property.bytes.assign(reinterpret_cast<const char*>(data), count);
    if (format == 32)
        property.longs.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data != nullptr) XFree(data);
    return property;
}

std::string ReadXAtomName(Display* display, unsigned long window, const char* name) {
    const XProperty property = ReadXProperty(display, window, name);
    if (property.longs.empty()) return "";
    char* atom = XGetAtomName(display, static_cast<Atom>(property.longs[0]));
    if (atom == nullptr) return "";
    std::string text = atom;
    // The name belongs to Xlib and is freed only after the copy.
    XFree(atom);
    return text;
}
