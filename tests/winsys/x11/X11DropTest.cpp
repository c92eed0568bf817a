/*
 * Drags files onto a winsys window with the XDND protocol, the test's own X connection acting as
 * the source. Offer announces the list and a position, the target answers with XdndStatus, and
 * XdndDrop makes it ask for the data, which Deliver writes to a property. The target then reports
 * XdndFinished, and the window gets WM_DROPFILES if local files were found. Both sides run on one
 * thread, so the source polls from inside RunUntil while the message loop serves the target.
 */
#include <string>
#include <utility>

#include "tests/winsys/x11/X11HostFixture.h"

namespace {

// The user's connection plays a file manager that drags files onto the window.
class DragSource {
public:
    DragSource(Display* display, std::string uriList)
        : display_(display),
          window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
          uriList_(std::move(uriList)) {
        // As owner of XdndSelection, this window receives the target's requests for the data, so
        // ownership is taken before anything is offered.
        XSetSelectionOwner(display, Intern("XdndSelection"), window_, CurrentTime);
    }
    // The connection is borrowed and must still be open here; the fixture closes it only in
    // TearDown.
    ~DragSource() { XDestroyWindow(display_, window_); }

    void Send(Window target, const char* type, long l2, long l4 = 0) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = Intern(type);
        event.xclient.format = 32;
        // The target sends its replies to the window named here.
        event.xclient.data.l[0] = static_cast<long>(window_);
        // XdndEnter carries the protocol version, 5, in its top byte. The low bit stays clear,
        // which says that the offered types fit into the message itself.
        event.xclient.data.l[1] = type == std::string("XdndEnter") ? 5L << 24 : 0;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[4] = l4;
        XSendEvent(display_, target, False, NoEventMask, &event);
        XFlush(display_);
    }
    void Offer(Window target, int x, int y) {
        Send(target, "XdndEnter", static_cast<long>(Intern("text/uri-list")));
        // The position is in root coordinates, x in the upper 16 bits and y in the lower: 150 and
        // 130 give (150 << 16) | 130.
        Send(target, "XdndPosition", (x << 16) | y, static_cast<long>(Intern("XdndActionCopy")));
    }

    // Answers the target's requests; true once the reply of the given type came.
    bool Answered(const char* type) {
        // XNextEvent blocks on an empty queue, so it is called only while events are pending;
        // otherwise the target, on the same thread, could never answer.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // The request for the data comes between XdndDrop and XdndFinished, so it is served
            // while waiting for the latter.
            if (event.type == SelectionRequest) Deliver(event.xselectionrequest);
            if (event.type == ClientMessage && event.xclient.message_type == Intern(type)) {
                // Bit 0 means "will accept" in XdndStatus and "drop succeeded" in XdndFinished, so
                // the value depends on the reply last waited for.
                accepted_ = (event.xclient.data.l[1] & 1) != 0;
                return true;
            }
        }
        return false;
    }

    // Whether the last reply took the drag.
    bool Accepted() const { return accepted_; }

private:
    Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

    void Deliver(const XSelectionRequestEvent& request) {
        // The property is written before the notice is sent, because the requestor reads it as
        // soon as SelectionNotify arrives.
        XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(uriList_.data()),
                        static_cast<int>(uriList_.size()));
        XEvent notify{};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.property = request.property;
        notify.xselection.time = request.time;
        XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
        XFlush(display_);
    }

    Display* display_;
    Window window_;
    std::string uriList_;
    bool accepted_ = false;
};

TEST_F(X11HostTest, DroppedLocalFilesArriveAsAFileDrop) {
    HWND window = ShowRecorder(100, 100, 200, 100);
    DragAcceptFiles(window, TRUE);
    DragSource source(user_, "file:///tmp/a%20b.scn\r\nhttp://elsewhere/c\r\nfile:///d.png\r\n");
    source.Offer(XWindowOf(window), 150, 130);
    ASSERT_TRUE(RunUntil([&] { return source.Answered("XdndStatus"); }));
    EXPECT_TRUE(source.Accepted());
    source.Send(XWindowOf(window), "XdndDrop", CurrentTime);
    ASSERT_TRUE(RunUntil([&] { return source.Answered("XdndFinished"); }));
    EXPECT_TRUE(source.Accepted());
    ASSERT_TRUE(RunUntil([] { return FindReceived(WM_DROPFILES) != nullptr; }));
    HDROP drop = reinterpret_cast<HDROP>(FindReceived(WM_DROPFILES)->wParam);
    char path[64];
    // The index 0xFFFFFFFF asks for the number of files: the http entry is left out, so two of
    // three remain.
    ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    DragQueryFileA(drop, 0, path, sizeof(path));
    EXPECT_STREQ(path, "C:\\tmp\\a b.scn");
    POINT point;
    DragQueryPoint(drop, &point);
    // The drop point is in client coordinates: root 150, 130 less the window's corner at 100, 100.
    EXPECT_EQ(point.x, 50);
    EXPECT_EQ(point.y, 30);
}

TEST_F(X11HostTest, ADropWithoutFilesIsRefused) {
    HWND window = ShowRecorder(100, 100, 200, 100);
    DragAcceptFiles(window, TRUE);
    DragSource source(user_, "http://elsewhere/c\r\n");
    source.Offer(XWindowOf(window), 150, 130);
    ASSERT_TRUE(RunUntil([&] { return source.Answered("XdndStatus"); }));
    source.Send(XWindowOf(window), "XdndDrop", CurrentTime);
    ASSERT_TRUE(RunUntil([&] { return source.Answered("XdndFinished"); }));
    // The refusal is checked on the final reply, since the target learns what the list holds only
    // after the drop.
    EXPECT_FALSE(source.Accepted());
    EXPECT_EQ(FindReceived(WM_DROPFILES), nullptr);
}

}  // namespace
