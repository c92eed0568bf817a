/*
 * Works one X connection from the client side: window state and pixels are read back with round
 * trips to the server, and input is faked as key, button and motion events. Open has to succeed
 * before anything else is called, since the other methods use its connection unchecked. Faked
 * events only queue in Xlib's output buffer, so the public input methods end with a flush, while
 * MoveTo leaves that to its callers. Faked keys carry no target window: they go wherever the focus
 * is, which is why Focus or a click comes first.
 */
#include "tests/app/ProgramDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace program_test {

DisplayDriver::~DisplayDriver() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

// The error handler is set for the whole process, not for this connection alone. Xlib's default
// handler would end the test process at the first failed request.
bool DisplayDriver::Open(const std::string& name) {
    // The program's windows come and go while the test looks at them: a request about one
    // already gone fails alone, as the answer's empty result says.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display_ = XOpenDisplay(name.c_str());
    return display_ != nullptr;
}

std::vector<unsigned long> DisplayDriver::MappedTopLevels() const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> mapped;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
        return mapped;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // A child can be destroyed between the tree query and this request; the zero status then
        // drops it from the list. IsViewable also leaves out a mapped window that has an unmapped
        // ancestor.
        if (XGetWindowAttributes(display_, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            mapped.push_back(children[i]);
    }
    // Xlib allocates the child list, and leaves it null when the root has no children.
    if (children != nullptr) XFree(children);
    return mapped;
}

unsigned long DisplayDriver::LargestTopLevel() const {
    unsigned long found = 0;
    int64_t largest = 0;
    for (unsigned long window : MappedTopLevels()) {
        XWindowAttributes attributes{};
        // The product is taken in 64 bits, so large sizes cannot overflow an int. With the strict
        // comparison, the lowest of several equally large windows in the stack wins.
        if (XGetWindowAttributes(display_, window, &attributes) &&
            int64_t{attributes.width} * attributes.height > largest) {
            largest = int64_t{attributes.width} * attributes.height;
            found = window;
        }
    }
    return found;
}

bool DisplayDriver::IsPopUp(unsigned long window) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) && attributes.override_redirect;
}

unsigned long DisplayDriver::Root() const {
    return DefaultRootWindow(display_);
}

Corner DisplayDriver::Origin(unsigned long window) const {
    Corner origin;
    Window child = 0;
    // Translating the window's own point (0, 0) stays right when a window manager has put the
    // window inside another one; the attributes' x and y would then be relative to that parent.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &origin.x,
                          &origin.y, &child);
    return origin;
}

Picture DisplayDriver::Grab(unsigned long window) const {
    XWindowAttributes attributes{};
    Picture picture;
    if (!XGetWindowAttributes(display_, window, &attributes)) return picture;
    // The server refuses this request for a window that is not viewable or reaches past the
    // screen's edge. The image is then null, and the caller gets the same empty picture as for a
    // lost window.
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    // Pixels are stored row by row from the top, so (x, y) lands at index y * width + x. The mask
    // drops whatever the server keeps above the 24 colour bits.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return picture;
}

void DisplayDriver::Focus(unsigned long window) const {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XFlush(display_);
}

void DisplayDriver::PressKeys(const std::vector<std::string>& keys) const {
    std::vector<KeyCode> codes;
    // The codes are looked up before the first press. For {"Alt_L", "f"} the events are Alt down,
    // f down, f up, Alt up, so f arrives while the modifier is held.
    for (const std::string& key : keys)
        codes.push_back(XKeysymToKeycode(display_, XStringToKeysym(key.c_str())));
    for (KeyCode code : codes) XTestFakeKeyEvent(display_, code, True, 0);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(display_, *code, False, 0);
    XFlush(display_);
}

void DisplayDriver::Type(const std::string& text) const {
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    for (char c : text) {
        // Printable ASCII characters are their own key symbols.
        const auto symbol = static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        // Compares with the key's symbol at level 0, the one it gives without Shift. On a US map
        // 'A' and 'a' share a key whose level 0 is 'a', so 'A' differs and gets Shift around it,
        // while 'a' does not.
        const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != symbol;
        if (shifted) XTestFakeKeyEvent(display_, shift, True, 0);
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        if (shifted) XTestFakeKeyEvent(display_, shift, False, 0);
    }
    XFlush(display_);
}

void DisplayDriver::MoveTo(unsigned long window, int x, int y) const {
    int rootX = 0, rootY = 0;
    Window child = 0;
    // Faked motion takes screen coordinates. They are worked out again at each call, so a window
    // that has moved meanwhile is still hit at the right point.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, 0);
}

void DisplayDriver::Drag(unsigned long window, const std::vector<Corner>& path) const {
    constexpr int kSteps = 6;
    constexpr int kCornerRest = 150;
    if (path.empty()) return;
    MoveTo(window, path[0].x, path[0].y);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XFlush(display_);
    for (size_t i = 1; i < path.size(); ++i) {
        const Corner& from = path[i - 1];
        const Corner& to = path[i];
        for (int step = 1; step <= kSteps; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            // Multiplying before dividing keeps the integer steps even and makes the last one land
            // exactly on the point: from 10 to 70 the stops are 20, 30, 40, 50, 60 and 70. One leg
            // takes at least 6 * 40 + 150 = 390 ms.
            MoveTo(window, from.x + (to.x - from.x) * step / kSteps,
                   from.y + (to.y - from.y) * step / kSteps);
            XFlush(display_);
        }
        // The pointer rests on each point of the path a moment, as a hand does at a corner.
        std::this_thread::sleep_for(std::chrono::milliseconds(kCornerRest));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
}

void DisplayDriver::Click(unsigned long window, int x, int y) const {
    MoveTo(window, x, y);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
}

// Both clicks go in one request batch: the server stamps them together, so a test slowed
// down between them still makes a double click.
void DisplayDriver::DoubleClick(unsigned long window, int x, int y) const {
    // The round trip inside MoveTo is over before the first button event is queued, so nothing in
    // the loop waits for the server.
    MoveTo(window, x, y);
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(display_, 1, True, 0);
        XTestFakeButtonEvent(display_, 1, False, 0);
    }
    XFlush(display_);
}

}  // namespace program_test
