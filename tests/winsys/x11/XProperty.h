#pragma once
#include <string>
#include <vector>

typedef struct _XDisplay Display;

// A property of an X window as another client reads it: its type, and its items as bytes
// (format 8) or as longs (format 32, the way Xlib hands them). Empty when absent.
struct XProperty {
    unsigned long type = 0;
    std::string bytes;
    std::vector<long> longs;
};
XProperty ReadXProperty(Display* display, unsigned long window, const char* name);
// The name of the atom that a property of type ATOM holds first; empty when none.
std::string ReadXAtomName(Display* display, unsigned long window, const char* name);
