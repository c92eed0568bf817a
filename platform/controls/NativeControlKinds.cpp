/*
 * Builds buttons, scroll bars and drop-down lists on system control windows, and picks the class
 * for a requested kind. Each constructor makes its window through CreateControl of the base and
 * then sets its state by messages, so that call has to come first. Values stay in the native
 * window and are asked for when needed. The pop-up also keeps items_, which turns an entry's index
 * into its menu item number.
 */
#include <algorithm>

#include "foundation/failure/Failure.h"
#include "platform/controls/ControlWindows.h"
#include "platform/controls/RWinNativeControl.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinKeys.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"

namespace {

// A scroll bar at most this wide stands upright.
constexpr int kVerticalBarWidth = 20;
// The list opens above the control when it would end this far below the screen.
constexpr int kScreenBottomSlack = 3;
constexpr int kSelectionFieldInset = 4;
constexpr int kDropDownExtra = 11;

}  // namespace

// The window must exist before SubclassButton gets its handle. Check boxes and radio buttons start
// from value reduced to 0 or 1, so a value of 5 starts as checked; a push button has no check
// state to set.
RWinButtonControl::RWinButtonControl(RNativeWindow* window, const RECT& rect, const RString& title,
                                     int16_t value, int32_t kind, RNativeControlOwner* owner)
    : RWinNativeControl(kind, owner), window_(window) {
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (kind == kPushButtonKind && owner->HasDefaultOutline()) style |= BS_DEFPUSHBUTTON;
    if (kind == kCheckBoxKind) style |= BS_CHECKBOX;
    if (kind == kRadioButtonKind) style |= BS_RADIOBUTTON;
    CreateControl("BUTTON", title, style, rect, GetParentWindow(window));
    SubclassButton(GetControlHandle());
    if (kind != kPushButtonKind) SendMessageA(GetControlHandle(), BM_SETCHECK, value != 0, 0);
}

void RWinButtonControl::SetHilite(int16_t state) {
    if (GetKind() == kPushButtonKind) SendMessageA(Handle(), BM_SETSTATE, state != 0, 0);
}

int16_t RWinButtonControl::GetValue() {
    if (GetKind() == kPushButtonKind) return 0;
    return static_cast<int16_t>(SendMessageA(Handle(), BM_GETCHECK, 0, 0));
}

void RWinButtonControl::SetValue(int16_t value) {
    // An unchanged value sends nothing, which spares the button a repaint.
    if (GetKind() != kPushButtonKind && value != GetValue())
        SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void RWinButtonControl::SetDefaultStyle(bool on) {
    if (GetKind() != kPushButtonKind) return;
    // A floating palette has no default button.
    if (window_ != nullptr &&
        (window_->GetSpec().floating || window_->GetSpec().kind == NativeWindowSpec::kFloating))
        return;
    // BS_DEFPUSHBUTTON is 1 and BS_PUSHBUTTON is 0, so one bit switches the look. BM_SETSTYLE gets
    // the type bits alone and does not redraw; SetDefault and NotifyEvent of the base redraw after
    // this call.
    const auto style = static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE));
    const DWORD wanted = on ? (style | BS_DEFPUSHBUTTON) : (style & ~BS_DEFPUSHBUTTON);
    if (wanted != style) SendMessageA(Handle(), BM_SETSTYLE, wanted & BS_TYPEMASK, FALSE);
    SetWindowLongA(Handle(), GWL_STYLE, static_cast<LONG>(wanted));
}

// The width alone decides the direction: 20 pixels give an upright bar, 21 a horizontal one.
RWinScrollBar::RWinScrollBar(RNativeWindow* window, const RECT& rect, RNativeControlOwner* owner)
    : RWinNativeControl(kScrollBarKind, owner) {
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (rect.right - rect.left <= kVerticalBarWidth) style |= SBS_VERT;
    CreateControl(kScrollBarClassName, RString31(), style, rect, GetParentWindow(window));
    UpdateArrows();
}

// Refreshes the cached ends from the window, narrowed to 16 bits. Methods that use minimum_ or
// maximum_ call this first unless they have just been given both ends.
void RWinScrollBar::ReadRange() {
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(Handle(), SB_CTL, &minimum, &maximum);
    minimum_ = static_cast<int16_t>(minimum);
    maximum_ = static_cast<int16_t>(maximum);
}

int16_t RWinScrollBar::GetMaximum() {
    ReadRange();
    return maximum_;
}

int16_t RWinScrollBar::GetMinimum() {
    ReadRange();
    return minimum_;
}

int16_t RWinScrollBar::GetValue() {
    return static_cast<int16_t>(GetScrollPos(Handle(), SB_CTL));
}

void RWinScrollBar::SetRange(int16_t minimum, int16_t maximum) {
    SetScrollRange(Handle(), SB_CTL, minimum, maximum, TRUE);
    minimum_ = minimum;
    maximum_ = maximum;
    UpdateArrows();
}

void RWinScrollBar::SetMaximum(int16_t maximum) {
    // SetRange writes both ends, so the current minimum is fetched first and passed back
    // unchanged.
    ReadRange();
    SetRange(minimum_, maximum);
}

void RWinScrollBar::SetMinimum(int16_t minimum) {
    ReadRange();
    SetRange(minimum, maximum_);
}

void RWinScrollBar::SetValue(int16_t value) {
    ReadRange();
    // The ends may be in reverse order, and std::clamp needs low not above high. With a range from
    // 10 down to 0, a value of 15 gives low 0 and high 10, and the position becomes 10.
    const int16_t low = std::min(minimum_, maximum_);
    const int16_t high = std::max(minimum_, maximum_);
    SetScrollPos(Handle(), SB_CTL, std::clamp(value, low, high), TRUE);
    UpdateArrows();
}

// Equal ends leave nothing to scroll, so both arrows are disabled. It runs after creation and
// after each change of range or position made here.
void RWinScrollBar::UpdateArrows() {
    ReadRange();
    EnableScrollBar(Handle(), SB_CTL, minimum_ == maximum_ ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
}

bool RWinScrollBar::TrackClick(const ShortPoint& point) {
    ReadRange();
    // The click counts as tracked, but no press reaches the bar and no tracking loop starts.
    if (minimum_ == maximum_) return true;
    return RWinNativeControl::TrackClick(point);
}

// Creates the combo box hidden, fills it from the owner's menu, works out its heights, and shows
// it once it is in place. The steps depend on each other: the heights need the filled items_, and
// the final move needs the heights.
RWinPopupControl::RWinPopupControl(RNativeWindow* window, const RECT& bounds, const RString& title,
                                   RNativeControlOwner* owner)
    : RWinNativeControl(kPopupKind, owner) {
    // A negative count is treated as an empty menu.
    itemCount_ = std::max<int16_t>(owner->CountMenuItems(), 0);
    const int16_t visible = std::min(itemCount_, kVisibleEntries);
    RECT rect = bounds;
    HWND parent = GetParentWindow(window);
    // Inside a clipping view the list gets a Clipper as its parent before it is created. The
    // rectangle also grows to leave room for the frame, for example by one pixel on each side with
    // Ctl3D.
    if (owner->LiesInClippingView()) {
        ownClipper_ = NewClipper(parent);
        parent = ownClipper_;
        owner->AddFrameDrawer();
        if (UsesCtl3D(true))
            InflateRect(&rect, 1, 1);
        else if (IsWindowsVersion4OrLater())
            rect = {rect.left - 2, rect.top - 2, rect.right + 2, rect.bottom + 1};
    } else if (UsesCtl3D(true)) {
        InflateRect(&rect, 1, 1);
    }
    // CBS_HASSTRINGS makes the combo box keep the texts although its entries are owner-drawn;
    // GetTitle and SetTitle depend on that.
    DWORD style = WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    if (itemCount_ > kVisibleEntries) style |= WS_VSCROLL;
    CreateControl(kComboBoxClassName, title, style, rect, parent);
    HWND control = GetControlHandle();
    SendMessageA(control, CB_SETEXTENDEDUI, TRUE, 0);
    for (int16_t item = 1; item <= itemCount_; ++item) {
        RString255 text;
        owner->GetMenuItemText(item, &text);
        // Separators get no entry, so entry indexes and item numbers drift apart. A menu of "A",
        // "-", "B" gives entries 0 and 1 with items_ {1, 3}, and choosing "B" yields value 3.
        if (text.GetByteLength() == 1 && text.GetBuffer()[0] == '-') continue;
        char entry[256] = {};
        text.CopyToNulTerminated(entry);
        const LRESULT index = SendMessageA(control, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(entry));
        if (index == CB_ERR || index == CB_ERRSPACE) {
            RaiseFailure(kFailNullObject);
            return;
        }
        // The item number also travels with the entry as its item data. items_ has to grow in step
        // with the entries, since the index is used for both.
        SendMessageA(control, CB_SETITEMDATA, static_cast<WPARAM>(index), item);
        items_.push_back(item);
    }
    SendMessageA(control, CB_SETCURSEL, 0, 0);
    int fieldHeight = rect.bottom - rect.top;
    if (IsWindowsVersion4OrLater()) fieldHeight -= kSelectionFieldInset;
    // An index of -1 addresses the selection field, not a list entry. A rectangle 22 high gives a
    // field of 18 on version 4 or later.
    SendMessageA(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight);
    for (size_t index = 0; index < items_.size(); ++index)
        SendMessageA(control, CB_SETITEMHEIGHT, index, owner->GetMenuItemHeight(items_[index]));
    const int entryHeight = items_.empty() ? 0 : owner->GetMenuItemHeight(items_[0]);
    // A combo box's window height includes its dropped list. Three entries of 16 with a field of
    // 18 make 48 + 18 + 11 = 77. The height of the first entry stands for all of them, and at most
    // kVisibleEntries are counted.
    dropDownHeight_ = static_cast<int16_t>(entryHeight * visible + fieldHeight + kDropDownExtra);
    if (ownClipper_ != nullptr) {
        // The Clipper takes the place of the closed field, and the control sits at its corner with
        // the full drop-down height. Positions inside the Clipper start at (0, 0), not at the
        // rectangle in the window.
        MoveWindow(ownClipper_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   FALSE);
        MoveWindow(control, 0, 0, rect.right - rect.left, dropDownHeight_, FALSE);
    } else {
        MoveWindow(control, rect.left, rect.top, rect.right - rect.left, dropDownHeight_, FALSE);
    }
    ShowWindow(control, SW_SHOWNA);
}

RWinPopupControl::~RWinPopupControl() {
    // The base destroys the control; the own Clipper goes directly.
    if (ownClipper_ != nullptr) {
        DestroyWindow(GetControlHandle());
        DestroyWindow(ownClipper_);
    }
}

// Returns the menu item number, which starts at 1; 0 means that no entry is selected.
int16_t RWinPopupControl::GetValue() {
    const LRESULT index = SendMessageA(Handle(), CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return 0;
    return items_[static_cast<size_t>(index)];
}

// Zero, a separator's number or a number outside the menu leaves the selection as it is.
void RWinPopupControl::SetValue(int16_t value) {
    const auto found = std::find(items_.begin(), items_.end(), value);
    if (value == 0 || found == items_.end()) return;
    SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(found - items_.begin()), 0);
}

void RWinPopupControl::GetTitle(RString* title) {
    title->AssignBytes("", 0);
    const LRESULT index = SendMessageA(Handle(), CB_GETCURSEL, 0, 0);
    if (index < 0) return;
    char text[256] = {};
    SendMessageA(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text));
    title->AssignNulTerminated(text);
}

void RWinPopupControl::SetTitle(const RString& title) {
    char text[256] = {};
    title.CopyToNulTerminated(text);
    // The search compares the beginnings of the entries without regard to case, starting at the
    // first. When none fits, the selection stays.
    const LRESULT index = SendMessageA(Handle(), CB_FINDSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text));
    if (index >= 0) SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Decides during TrackClick whether a message goes on to be dispatched. False makes the loop drop
// it, as with the press or Return that closes the list.
bool RWinPopupControl::FilterTrackingMessage(const MSG& message) {
    HWND control = GetControlHandle();
    switch (message.message) {
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN: {
            RECT list{};
            SendMessageA(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
            const int entryHeight = static_cast<int>(SendMessageA(control, CB_GETITEMHEIGHT, 0, 0));
            // The reported rectangle lies below the control even when the list opens above, so it
            // is moved up. With a screen height of 768, a list from 700 to 900 and entries of 16,
            // 900 exceeds 771, and the shift of 184 gives 516 to 716.
            if (list.bottom > GetSystemMetrics(SM_CYSCREEN) + kScreenBottomSlack)
                OffsetRect(&list, 0, -(list.bottom - entryHeight - list.top));
            if (IsWindowsVersion4OrLater()) list.bottom += entryHeight;
            // The message's point and the list rectangle are both in screen coordinates, so they
            // compare directly.
            POINT screen = message.pt;
            if (PtInRect(&list, screen)) return true;
            SendMessageA(control, CB_SHOWDROPDOWN, FALSE, 0);
            return false;
        }
        case WM_CHAR:
            if (message.wParam == VK_RETURN) {
                SendMessageA(control, CB_SHOWDROPDOWN, FALSE, 0);
                return false;
            }
            return true;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of the command itself, so they are masked off. The
            // list closes, but the command still goes through.
            if ((message.wParam & 0xFFF0) == SC_TASKLIST)
                SendMessageA(control, CB_SHOWDROPDOWN, FALSE, 0);
            return true;
        default:
            return true;
    }
}

// Scroll bars start without the given limits or value; these have to be set through SetRange and
// SetValue. The result comes from new, so it has to be deleted.
RNativeControl* NewNativeControl(RNativeWindow* window, const ShortRect& rect, const RString& title,
                                 int16_t value, int16_t minimum, int16_t maximum, int32_t kind,
                                 RNativeControlOwner* owner) {
    (void)minimum, (void)maximum;
    // ShortRect stores top before left and RECT left before top, so the sides are copied by name.
    const RECT bounds{rect.left, rect.top, rect.right, rect.bottom};
    switch (kind) {
        case kPushButtonKind:
        case kCheckBoxKind:
        case kRadioButtonKind:
            return new RWinButtonControl(window, bounds, title, value, kind, owner);
        case kScrollBarKind:
            return new RWinScrollBar(window, bounds, owner);
        case kPopupKind:
            return new RWinPopupControl(window, bounds, title, owner);
        default:
            return nullptr;
    }
}
