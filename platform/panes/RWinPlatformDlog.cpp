/*
 * Runs a modeless dialog as a pane inside a view and passes clicks, keys and item values between
 * the two. Presses and keys are resent to the dialog's own controls, and changes come back through
 * the dialog procedure, which looks the pane up in a process-wide list and sends an event to its
 * view. The control that last had the focus is remembered, so that keys and a later activation
 * find it again. The caret of an edit field is drawn by the program and has to be hidden before
 * anything under it is repainted.
 */
#include "platform/panes/RWinPlatformDlog.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/events/REventHandler.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceContext.h"
#include "foundation/utilities/UITextStyle.h"
#include "foundation/utilities/ValueRecords.h"
#include "platform/controls/ControlWindows.h"
#include "platform/controls/RNativeControl.h"
#include "platform/controls/RWinNativeControl.h"
#include "platform/panes/ColorButtonClass.h"
#include "platform/ports/UIFonts.h"
#include "platform/toolbox/ToolboxInput.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinDialogs.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinUser.h"

namespace {

// Does not own the panes: the constructor adds each one, and the destructor or a failed
// construction takes it out.
std::vector<RWinPlatformDlog*> gPanes;

constexpr uint32_t kLongType = FourCharCode("long");
constexpr uint32_t kShortType = FourCharCode("shrt");
constexpr uint32_t kFixedType = FourCharCode("qfix");
constexpr uint32_t kFixed16Type = FourCharCode("qf16");
constexpr uint32_t kTextType = FourCharCode("c255");
constexpr uint32_t kBoolType = FourCharCode("bool");
constexpr uint32_t kColorType = FourCharCode("colo");
constexpr size_t kTextBytes = 256;
constexpr size_t kColorBytes = kButtonColorWords * 4;

enum class ItemClass { kTrackBar, kUpDown, kEdit, kButton, kColorButton, kOther };

// The colour button is built on the system button but registered under its own name, so it never
// matches "Button" here.
ItemClass ClassOf(HWND control) {
    char name[64] = {};
    GetClassNameA(control, name, sizeof name);
    if (strcasecmp(name, "msctls_trackbar32") == 0) return ItemClass::kTrackBar;
    if (strcasecmp(name, "msctls_updown32") == 0) return ItemClass::kUpDown;
    if (strcasecmp(name, "Edit") == 0) return ItemClass::kEdit;
    if (strcasecmp(name, "Button") == 0) return ItemClass::kButton;
    if (strcasecmp(name, kColorButtonClassName) == 0) return ItemClass::kColorButton;
    return ItemClass::kOther;
}

// Positions scaled by a shift, left when read and right when written; the shift depends on
// the control's class and the value type. Answers false for a type the class does not take.
bool PositionShift(ItemClass kind, uint32_t type, int* shift) {
    if (type == kLongType || type == kShortType) return *shift = 0, true;
    if (type == kFixed16Type) return *shift = 8, true;
    // An up-down counts whole units, so position 3 reads as 0x30000, while a track bar's position
    // is itself taken as the fixed value.
    if (type == kFixedType) return *shift = kind == ItemClass::kUpDown ? 16 : 0, true;
    return false;
}

// Only "shrt" occupies two bytes at the caller; the other position types occupy four. Copying by
// bytes asks no alignment of the caller's storage.
int32_t ReadPositionValue(uint32_t type, const void* value) {
    if (type == kShortType) {
        int16_t number = 0;
        std::memcpy(&number, value, sizeof number);
        return number;
    }
    int32_t number = 0;
    std::memcpy(&number, value, sizeof number);
    return number;
}

void WritePositionValue(uint32_t type, int32_t number, void* value) {
    if (type == kShortType) {
        // Keeps the low 16 bits, so 70000 is written as 4464.
        const auto narrow = static_cast<int16_t>(number);
        std::memcpy(value, &narrow, sizeof narrow);
        return;
    }
    std::memcpy(value, &number, sizeof number);
}

// A key going down or up ends the click as well as the release does, whichever window the message
// is for.
bool EndsClick(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_LBUTTONUP;
}

// The range stops before the wheel messages, whose position is in screen coordinates and must stay
// so.
bool IsClientMouse(UINT message) {
    return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK;
}

// The mouse's messages to a control tracking a click, in the coordinates of the place
// where the control shows rather than of its window.
void ShowAt(MSG& message, POINT origin) {
    if (!IsClientMouse(message.message)) return;
    // With the mouse at (210, 95) on the screen and the control shown at (200, 80), the control is
    // told (10, 15).
    message.lParam = MAKELPARAM(message.pt.x - origin.x, message.pt.y - origin.y);
}

bool IsProgramActive() {
    return GetFoundationHooks().application.isInForeground();
}

// Null for a dialog that is still being created: its pane learns the handle only when the creation
// returns, so changes notified before that reach no view.
RWinPlatformDlog* FindPane(HWND dialog) {
    for (RWinPlatformDlog* pane : gPanes)
        if (pane->GetDialog() == dialog) return pane;
    return nullptr;
}

// Clicks, edits and the ends of track-bar and scroll drags tell the pane's view. A field
// that takes the focus keeps its own caret hidden: the pane draws its caret itself.
INT_PTR PaneProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_SETFOCUS)
        ::HideCaret(reinterpret_cast<HWND>(lParam));
    // A notification code of 0 is a button click, which is also what the colour button sends after
    // a new choice. TB_ENDTRACK has the same value as the scroll bars' end code, so one test
    // serves both.
    const bool changed =
        (message == WM_COMMAND && (HIWORD(wParam) == 0 || HIWORD(wParam) == EN_CHANGE)) ||
        ((message == WM_HSCROLL || message == WM_VSCROLL) && LOWORD(wParam) == TB_ENDTRACK);
    if (!changed) return 0;
    if (RWinPlatformDlog* pane = FindPane(dialog)) {
        REventHandler* view = pane->GetView()->GetHandler();
        if (view != nullptr) view->DoEvent(kPaneChangedEvent, view, nullptr);
    }
    return 0;
}

}  // namespace

RWinPlatformDlog::RWinPlatformDlog(RNativeControlOwner* view, int16_t dialogID, bool useContainer)
    : view_(view), caret_(view) {
    gPanes.push_back(this);
    HWND parent = GetParentWindow(view->GetControlWindow());
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            // The dialog becomes a child of the clipper, which then stands for the pane wherever
            // it is embedded.
            if (useContainer) parent = container_ = NewClipper(parent);
            auto* instance = static_cast<HINSTANCE>(gCurrentModuleInstance);
            if (instance == nullptr) instance = GetModuleHandleA(nullptr);
            dialog_ = CreateDialogParamA(
                instance, MAKEINTRESOURCEA(static_cast<uint16_t>(dialogID)), parent, PaneProc, 0);
            if (dialog_ == nullptr) RaiseFailure(kFailNullObject);
        })) {
        // A constructor that fails gets no destructor call, so the clipper and the list entry are
        // undone here before the failure goes on.
        if (container_ != nullptr) DestroyWindow(container_);
        gPanes.erase(std::find(gPanes.begin(), gPanes.end(), this));
        RaiseFailure(failure->code, failure->message);
    }
    // From here on the container is never null. Without a clipper it is the dialog itself, which
    // the destructor must not destroy twice.
    if (container_ == nullptr) container_ = dialog_;
    caret_.Measure(dialog_, nullptr);
}

RWinPlatformDlog::~RWinPlatformDlog() {
    // Taken off the list first, so notifications sent while the windows go down no longer find the
    // pane or reach its view.
    gPanes.erase(std::find(gPanes.begin(), gPanes.end(), this));
    DestroyWindow(dialog_);
    if (container_ != dialog_) DestroyWindow(container_);
    if (ownsFont_) DeleteObject(font_);
}

// Finds the control under the point, sends it the press and then runs a message loop of its own
// until the click ends. The caller gets control back only after that.
void RWinPlatformDlog::Click(const ShortPoint& point, REvent* event) {
    // The point is in the port's coordinates, which the window's context maps to its
    // client area through the viewport origin, as embedding does.
    HWND parent = GetParent(container_);
    HDC dc = GetDC(parent);
    POINT origin{0, 0};
    GetViewportOrgEx(dc, &origin);
    ReleaseDC(parent, dc);
    // With a viewport origin of (10, 20), the port's point (30, 40) is (40, 60) in the client
    // area.
    POINT at{point.h + origin.x, point.v + origin.y};
    MapWindowPoints(parent, dialog_, &at, 1);
    HWND child = ChildWindowFromPoint(dialog_, at);
    // Null means a point outside the dialog, and the dialog itself means a point between its
    // controls; neither has anything to press.
    if (child == nullptr || child == dialog_) return;
    MapWindowPoints(dialog_, child, &at, 1);
    const LPARAM position = MAKELPARAM(at.x, at.y);
    // The pane's window may be parked away from where the view shows it: the control's
    // own origin on the screen, where it shows.
    POINT shown{point.h + origin.x, point.v + origin.y};
    ClientToScreen(parent, &shown);
    // For a press at (500, 300) on the screen that lies (12, 5) inside the control, the origin is
    // (488, 295). ShowAt measures the later moves from there.
    shown.x -= at.x;
    shown.y -= at.y;
    // Ends as a release would when nothing more can arrive. Read without pumping: a pump
    // would run the moves and the release that come meanwhile before the control has the
    // capture, and hand the release to the window.
    if (!IsMouseButtonHeldUnpumped()) PostMessageA(child, WM_LBUTTONUP, 0, position);
    const bool doubleClick = event != nullptr && event->clickCount == 2;
    // Sent rather than posted, so the control has handled the press before the loop reads the next
    // message.
    SendMessageA(child, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, position);
    MSG message{};
    DeferredPaints paints(container_);
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // A message that is put off is not dispatched here and cannot end the click.
        if (paints.Defer(message)) continue;
        if (message.hwnd == child) ShowAt(message, shown);
        TranslateMessage(&message);
        DispatchMessageA(&message);
        // Tested after the dispatch, so the control has received its release by the time the loop
        // ends.
        if (EndsClick(message.message)) break;
    }
    // The press may have moved the focus. It is remembered only when it lies inside this pane.
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(dialog_, focus)) focused_ = focus;
    UpdateCaret();
}

// Passes the original native message on to the remembered control, or to the dialog when there is
// none. The caret is hidden first, as the key may change the text beneath it.
void RWinPlatformDlog::HandleKey(REvent* event) {
    HideCaret();
    if (event == nullptr) return;
    // The handle may be of a control that has since gone or left the dialog, so it is checked
    // before use.
    if (focused_ != nullptr && !IsChild(dialog_, focused_)) focused_ = nullptr;
    SendMessageA(focused_ != nullptr ? focused_ : dialog_, event->nativeMessage.message,
                 event->nativeMessage.wParam, event->nativeMessage.lParam);
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(dialog_, focus)) focused_ = focus;
    // The repaint hides the caret and draws over its place, so the caret can only be drawn after
    // it.
    Draw({});
    UpdateCaret();
}

// Repaints the whole dialog at once, whatever the rectangle. The caret is inverted pixels, so it
// must be off before they are replaced, or the next inversion would leave a mark.
void RWinPlatformDlog::Draw(const ShortRect&) {
    HideCaret();
    InvalidateRect(dialog_, nullptr, TRUE);
    UpdateWindow(dialog_);
}

void RWinPlatformDlog::Activate(RNativeWindow* window) {
    const bool target = view_->IsApplicationTarget() && IsProgramActive();
    // The focus is recorded before the pane is parked, so that the next activation can give it
    // back. Neither happens unless the view is the target and the program is in front.
    if (window == nullptr && target) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(dialog_, focus)) focused_ = focus;
    }
    EmbedRequest request{container_, dialog_, view_, window};
    request.focusByMessage = true;
    Embed(request);
    if (window != nullptr && target && focused_ != nullptr && IsChild(dialog_, focused_))
        SetFocus(focused_);
}

// Taking the pane away also forgets the focused control, so the next activation returns the focus
// to no field unless one has been recorded again.
void RWinPlatformDlog::SetBounds(bool shown) {
    if (!shown) focused_ = nullptr;
    Draw({});
    if (!shown) HideCaret();
}

void RWinPlatformDlog::Idle() {
    caret_.Idle([&] { UpdateCaret(); });
}

void RWinPlatformDlog::HideCaret() {
    caret_.Hide();
}

void RWinPlatformDlog::UpdateCaret() {
    HWND field = GetFocus();
    if (field == nullptr || !IsChild(dialog_, field) || ClassOf(field) != ItemClass::kEdit) return;
    // The low word is the start of the selection and the high word its end: 3 and 3 is a bare
    // caret, 3 and 7 a selection, which shows no caret.
    const auto selection = static_cast<DWORD>(SendMessageA(field, EM_GETSEL, 0, 0));
    // The field's caret is in its own coordinates; the program's is drawn in the window's.
    POINT at{0, 0};
    // The system caret is hidden in these fields but still moves with the text, so its position
    // tells where to draw ours.
    GetCaretPos(&at);
    HWND window = caret_.GetWindow();
    if (window == nullptr) return;
    MapWindowPoints(field, window, &at, 1);
    caret_.Update(LOWORD(selection) != HIWORD(selection), at);
}

void RWinPlatformDlog::DoEditCommand(int32_t command) {
    UINT message = 0;
    switch (command) {
        case 101:
            message = EM_UNDO;
            break;
        case 103:
            message = WM_CUT;
            break;
        case 104:
            message = WM_COPY;
            break;
        case 105:
            message = WM_PASTE;
            break;
        default:
            return;
    }
    SendMessageA(dialog_, message, 0, 0);
}

void RWinPlatformDlog::SetEnabled(bool enabled) {
    EnableWindow(dialog_, enabled ? TRUE : FALSE);
}

// True says that the item exists, not that a value was written: a type that the control's class
// does not take leaves the caller's storage as it was.
bool RWinPlatformDlog::GetItemValue(int16_t item, uint32_t type, void* value) {
    HWND control = GetDlgItem(dialog_, item);
    if (control == nullptr) return false;
    // A control that is being set answers nothing, as its notification may ask.
    if (settingValues_) return true;
    const ItemClass kind = ClassOf(control);
    int shift = 0;
    switch (kind) {
        case ItemClass::kTrackBar:
        case ItemClass::kUpDown: {
            if (!PositionShift(kind, type, &shift)) break;
            const LRESULT raw =
                SendMessageA(control, kind == ItemClass::kTrackBar ? TBM_GETPOS : UDM_GETPOS, 0, 0);
            // An up-down answers its position in the low word and an error flag in the high one.
            // The low word is sign-extended, so 0xFFFB reads as -5.
            const int32_t position = kind == ItemClass::kTrackBar
                                         ? static_cast<int32_t>(raw)
                                         : static_cast<int16_t>(LOWORD(static_cast<DWORD>(raw)));
            // Shifted as unsigned so that the sign bit needs no special care: -5 shifted by 16
            // gives 0xFFFB0000, which is -5.0.
            WritePositionValue(type, static_cast<int32_t>(static_cast<uint32_t>(position) << shift),
                               value);
            break;
        }
        case ItemClass::kEdit:
            // The count includes the terminating null, so the caller needs 256 bytes and gets at
            // most 255 characters.
            if (type == kTextType)
                SendMessageA(control, WM_GETTEXT, kTextBytes, reinterpret_cast<LPARAM>(value));
            break;
        case ItemClass::kButton: {
            // A three-state box can answer 2. The number types keep it, while "bool" turns it into
            // 1.
            const auto checked = static_cast<int32_t>(SendMessageA(control, BM_GETCHECK, 0, 0));
            if (type == kBoolType)
                *static_cast<uint8_t*>(value) = checked != 0 ? 1 : 0;
            else if (type == kLongType || type == kShortType)
                WritePositionValue(type, checked, value);
            break;
        }
        case ItemClass::kColorButton:
            // Fills the five words of a colour record, so the caller must provide 20 bytes.
            if (type == kColorType)
                SendMessageA(control, kGetButtonColorMessage, 0, reinterpret_cast<LPARAM>(value));
            break;
        case ItemClass::kOther:
            break;
    }
    return true;
}

bool RWinPlatformDlog::SetItemValue(int16_t item, uint32_t type, const void* value) {
    HWND control = GetDlgItem(dialog_, item);
    if (control == nullptr) return false;
    // Setting an edit field notifies the dialog procedure during the send, and the view may then
    // ask for values. GetItemValue leaves them alone as long as this is set.
    settingValues_ = true;
    const ItemClass kind = ClassOf(control);
    int shift = 0;
    switch (kind) {
        case ItemClass::kTrackBar:
        case ItemClass::kUpDown: {
            if (!PositionShift(kind, type, &shift)) break;
            // The fraction is dropped towards minus infinity: 0x28000 sets an up-down to 2, and
            // -0x8000 sets it to -1.
            const int32_t position = ReadPositionValue(type, value) >> shift;
            if (kind == ItemClass::kTrackBar)
                SendMessageA(control, TBM_SETPOS, TRUE, position);
            else
                SendMessageA(control, UDM_SETPOS, 0, MAKELPARAM(position, 0));
            break;
        }
        case ItemClass::kEdit:
            if (type == kTextType) {
                // The additional byte keeps the text terminated even when none of the 256 copied
                // bytes is null. The copy has a fixed length, so the caller's storage must hold
                // all 256.
                char text[kTextBytes + 1] = {};
                std::memcpy(text, value, kTextBytes);
                SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
            }
            break;
        case ItemClass::kButton: {
            const int32_t checked = type == kBoolType ? *static_cast<const uint8_t*>(value)
                                    : type == kLongType || type == kShortType
                                        ? ReadPositionValue(type, value)
                                        : 0;
            // Any nonzero number checks the button, so a 2 read from a three-state box is written
            // back as 1.
            if (type == kBoolType || type == kLongType || type == kShortType)
                SendMessageA(control, BM_SETCHECK, checked != 0 ? 1 : 0, 0);
            break;
        }
        case ItemClass::kColorButton:
            if (type == kColorType) {
                uint8_t words[kColorBytes];
                // A local copy is enough, because the button stores the words before the send
                // returns.
                std::memcpy(words, value, kColorBytes);
                SendMessageA(control, kSetButtonColorMessage, 0, reinterpret_cast<LPARAM>(words));
            }
            break;
        case ItemClass::kOther:
            break;
    }
    // The cases leave by break so that they come through here; a return among them would keep
    // GetItemValue silent from then on.
    settingValues_ = false;
    return true;
}

// The limits are positions of the control itself: the type is ignored and nothing is shifted.
bool RWinPlatformDlog::SetItemRange(int16_t item, uint32_t, int32_t minimum, int32_t maximum) {
    HWND control = GetDlgItem(dialog_, item);
    if (control == nullptr) return true;
    switch (ClassOf(control)) {
        case ItemClass::kTrackBar:
            // Only the second message asks for a redraw, so the track bar is not painted with half
            // of the new range.
            SendMessageA(control, TBM_SETRANGEMIN, FALSE, minimum);
            SendMessageA(control, TBM_SETRANGEMAX, TRUE, maximum);
            break;
        case ItemClass::kUpDown:
            // The maximum goes in the low word and the minimum in the high one, so both are
            // limited to 16 bits.
            SendMessageA(control, UDM_SETRANGE, 0, MAKELPARAM(maximum, minimum));
            break;
        default:
            break;
    }
    return true;
}

void RWinPlatformDlog::SetTextStyle(const UITextStyle& style) {
    if (ownsFont_) DeleteObject(font_);
    // The answer tells whether the font is the pane's to delete; a font that is not owned must be
    // left alone here and in the destructor.
    ownsFont_ = GetFontForTextStyle(style, &font_);
    SendMessageA(dialog_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    caret_.Measure(dialog_, font_);
}

void RWinPlatformDlog::GetSize(ShortPoint* size) {
    // The outer size of the dialog window, any border included, in pixels.
    RECT rect{};
    GetWindowRect(dialog_, &rect);
    size->v = static_cast<int16_t>(rect.bottom - rect.top);
    size->h = static_cast<int16_t>(rect.right - rect.left);
}

// The caller owns the pane; deleting it destroys its windows and takes it off the list.
RPlatformDlog* NewWinPlatformDlog(RNativeControlOwner* view, int16_t dialogID, bool useContainer) {
    return new RWinPlatformDlog(view, dialogID, useContainer);
}
