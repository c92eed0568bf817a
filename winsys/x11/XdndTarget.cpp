/*
 * Runs the receiving end of an XDND drag as a small state machine driven by X events. Handle sorts
 * the events: an enter message records the source, the target window and whether files are
 * offered, position messages are answered with a status, and a drop asks the source to convert its
 * data. The answer arrives later as a SelectionNotify, whose paths are injected before a finished
 * message goes back. source_ is zero when no drag is current, and dropping_ marks the wait between
 * that request and its answer.
 */
#include "winsys/x11/XdndTarget.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "winsys/control/WinsysControl.h"
#include "winsys/x11/UriList.h"

namespace {

constexpr long kVersion = 5;
constexpr long kMoreThanThreeTypes = 1;
// The most a drop's list of files may hold; a larger one is refused.
constexpr long kMaxListLongs = 1 << 18;

// One byte of the zeroed buffer is held back, so a name cut to fit still ends in a null. Failure
// gives an empty string.
std::string HostName() {
    char name[256] = "";
    if (gethostname(name, sizeof(name) - 1) != 0) return {};
    return name;
}

}  // namespace

XdndTarget::XdndTarget(Display* display)
    : display_(display),
      aware_(XInternAtom(display, "XdndAware", False)),
      enter_(XInternAtom(display, "XdndEnter", False)),
      position_(XInternAtom(display, "XdndPosition", False)),
      status_(XInternAtom(display, "XdndStatus", False)),
      leave_(XInternAtom(display, "XdndLeave", False)),
      drop_(XInternAtom(display, "XdndDrop", False)),
      finished_(XInternAtom(display, "XdndFinished", False)),
      selection_(XInternAtom(display, "XdndSelection", False)),
      typeList_(XInternAtom(display, "XdndTypeList", False)),
      uriList_(XInternAtom(display, "text/uri-list", False)),
      actionCopy_(XInternAtom(display, "XdndActionCopy", False)),
      property_(XInternAtom(display, "VELMORA_DROP", False)) {}

void XdndTarget::Advertise(Window window) {
    // Xlib takes format 32 data as an array of long even where long has 64 bits, so a 32-bit
    // variable would not do here.
    long version = kVersion;
    XChangeProperty(display_, window, aware_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&version), 1);
}

bool XdndTarget::Handle(const XEvent& event) {
    if (event.type == SelectionNotify) {
        // Answers to other selection requests return false, leaving them to the caller.
        if (!dropping_ || event.xselection.requestor != target_ ||
            event.xselection.selection != selection_)
            return false;
        Fetched(event.xselection);
        return true;
    }
    if (event.type != ClientMessage || event.xclient.format != 32) return false;
    const XClientMessageEvent& message = event.xclient;
    Atom type = message.message_type;
    if (type == enter_) {
        Enter(message);
        return true;
    }
    if (type != position_ && type != leave_ && type != drop_) return false;
    // A stray message is still a drag message, so it counts as handled though nothing is done.
    if (source_ == 0 || static_cast<Window>(message.data.l[0]) != source_) return true;
    if (type == position_) Position(message);
    if (type == drop_) Drop(message);
    if (type == leave_) source_ = 0;
    return true;
}

// A new drag ends a drop whose source never delivered.
void XdndTarget::Enter(const XClientMessageEvent& message) {
    dropping_ = false;
    source_ = static_cast<Window>(message.data.l[0]);
    target_ = message.window;
    // Must follow the assignment of source_, whose window holds the longer type list.
    offersFiles_ = OffersUriList(message);
}

bool XdndTarget::OffersUriList(const XClientMessageEvent& enter) {
    // Bit 0 tells where the types are: with 0x05000000 they sit in items 2 to 4, with 0x05000001
    // in a property on the source window.
    if ((enter.data.l[1] & kMoreThanThreeTypes) == 0) {
        for (int i = 2; i < 5; ++i)
            if (static_cast<Atom>(enter.data.l[i]) == uriList_) return true;
        return false;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most the first 1024 atoms are searched. The property
    // is the source's, so it is not deleted.
    if (XGetWindowProperty(display_, source_, typeList_, 0, 1024, False, XA_ATOM, &type, &format,
                           &count, &left, &data) != Success)
        return false;
    bool found = false;
    if (data != nullptr && type == XA_ATOM && format == 32) {
        const Atom* types = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = types[i] == uriList_;
    }
    if (data != nullptr) XFree(data);
    return found;
}

// The point comes in root coordinates, which are winsys's screen coordinates.
void XdndTarget::Position(const XClientMessageEvent& message) {
    // The drop point stays fixed while its data is being fetched.
    if (dropping_) return;
    // x is in the high half and y in the low: 0x012C00C8 gives 300, 200.
    unsigned long packed = static_cast<unsigned long>(message.data.l[2]);
    x_ = static_cast<int>((packed >> 16) & 0xFFFF);
    y_ = static_cast<int>(packed & 0xFFFF);
    Reply(status_, offersFiles_ ? 1 : 0, offersFiles_ ? actionCopy_ : None);
}

void XdndTarget::Drop(const XClientMessageEvent& message) {
    if (dropping_) return;
    if (!offersFiles_) {
        Reply(finished_, 0, None);
        source_ = 0;
        return;
    }
    dropping_ = true;
    // Returns without waiting for the data. The source writes it to property_ on target_, and
    // Handle passes the notification to Fetched.
    XConvertSelection(display_, selection_, uriList_, property_, target_,
                      static_cast<Time>(message.data.l[2]));
}

void XdndTarget::Fetched(const XSelectionEvent& selection) {
    std::vector<std::string> paths;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // A property of None means the source could not convert. The limit is 262144 units of four
    // bytes, or 1 MiB; anything beyond it makes left nonzero and the list is refused whole, not
    // cut.
    if (selection.property != None &&
        XGetWindowProperty(display_, target_, property_, 0, kMaxListLongs, True, AnyPropertyType,
                           &type, &format, &count, &left, &data) == Success &&
        data != nullptr && format == 8 && left == 0)
        paths = DroppedFilePaths({reinterpret_cast<const char*>(data), count}, HostName());
    if (data != nullptr) XFree(data);
    bool accepted = !paths.empty() && InjectDropFiles(POINT{x_, y_}, paths);
    Reply(finished_, accepted ? 1 : 0, accepted ? actionCopy_ : None);
    // Cleared only after the reply, which is addressed to source_.
    dropping_ = false;
    source_ = 0;
}

// Status asks for every further position (bit 1), so no rectangle is given.
void XdndTarget::Reply(Atom type, long accepted, Atom action) {
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = display_;
    reply.xclient.window = source_;
    reply.xclient.message_type = type;
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = static_cast<long>(target_);
    // A status of 1 goes out as 3 and a refusal of 0 as 2, so positions keep coming either way.
    reply.xclient.data.l[1] = type == status_ ? (accepted | 2) : accepted;
    // The action is item 4 of a status but item 2 of a finished message.
    reply.xclient.data.l[type == status_ ? 4 : 2] = static_cast<long>(action);
    XSendEvent(display_, source_, False, NoEventMask, &reply);
    XFlush(display_);
}
