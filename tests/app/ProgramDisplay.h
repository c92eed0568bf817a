#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"

typedef struct _XDisplay Display;

namespace program_test {

// A client of a private X display that drives the program as a user would: synthetic keys
// and clicks through the XTEST extension, and windows read back from the server. Window
// handles are X window IDs.
class DisplayDriver {
public:
    DisplayDriver() = default;
    DisplayDriver(const DisplayDriver&) = delete;
    DisplayDriver& operator=(const DisplayDriver&) = delete;
    ~DisplayDriver();

    // Connects to the display; false when it cannot.
    bool Open(const std::string& name);

    // The largest top-level window mapped (the program's frame beside any dialog), or 0.
    unsigned long LargestTopLevel() const;
    // The mapped top-level windows, bottom to top.
    std::vector<unsigned long> MappedTopLevels() const;
    // Whether the window is placed by the program alone, past any window manager: menus
    // and tips, never a captioned window.
    bool IsPopUp(unsigned long window) const;
    // The root window: the whole screen as it shows.
    unsigned long Root() const;
    // Where the window's top-left corner lies on the screen.
    Corner Origin(unsigned long window) const;
    // The window's pixels as 0xRRGGBB; empty when it is gone.
    Picture Grab(unsigned long window) const;
    void Focus(unsigned long window) const;
    // Presses the keys (X key names such as "Control_L", "o", "F4") in order and releases
    // them in reverse.
    void PressKeys(const std::vector<std::string>& keys) const;
    // Types printable ASCII text, with Shift where the keyboard map needs it.
    void Type(const std::string& text) const;
    // A left click at a point of the window.
    void Click(unsigned long window, int x, int y) const;
    // Two left clicks at the point, in the time of a double click.
    void DoubleClick(unsigned long window, int x, int y) const;
    // A left-button drag through points of the window: pressed at the first, moved in
    // small steps to each next one with a pause between steps and a longer rest on each
    // point (so that a tracking loop sees each), released at the last.
    void Drag(unsigned long window, const std::vector<Corner>& path) const;
    void Drag(unsigned long window, Corner from, Corner to) const { Drag(window, {from, to}); }

private:
    void MoveTo(unsigned long window, int x, int y) const;

    Display* display_ = nullptr;
};

}  // namespace program_test
