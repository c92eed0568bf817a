#pragma once
#include <X11/Xlib.h>

// Internal to winsys: the receiving side of drag and drop from other X programs (XDND,
// version 5). A drop that offers text/uri-list is fetched from the source and its local
// files are dropped on winsys at the point of the drop; anything else is refused. Every
// message names its source, and messages from any other source than the current one
// are ignored, so a confused or hostile source cannot mix two drags.
class XdndTarget {
public:
    explicit XdndTarget(Display* display);

    // Marks a window of ours as accepting drops.
    void Advertise(Window window);
    // Answers whether the event belonged to a drag and was handled.
    bool Handle(const XEvent& event);

private:
    void Enter(const XClientMessageEvent& message);
    void Position(const XClientMessageEvent& message);
    void Drop(const XClientMessageEvent& message);
    void Fetched(const XSelectionEvent& selection);
    bool OffersUriList(const XClientMessageEvent& enter);
    void Reply(Atom type, long accepted, Atom action);

    Display* display_;
    Atom aware_, enter_, position_, status_, leave_, drop_, finished_;
    Atom selection_, typeList_, uriList_, actionCopy_, property_;
    Window source_ = 0;
    Window target_ = 0;
    bool offersFiles_ = false;
    bool dropping_ = false;
    int x_ = 0;
    int y_ = 0;
};
