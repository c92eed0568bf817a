/*
 * Implements one window class that acts as push button, check box, radio button, group box or
 * owner-drawn button, with the kind read from the style bits whenever it matters. SystemButtonProc
 * hands messages to Handle, which turns the mouse and the space key into the pushed look and, on
 * release, into Clicked. Clicked first updates the check of the automatic kinds and then notifies
 * the parent. The pushed look changes through SetPushed and the check through SetCheck, which both
 * repaint at once, and Paint picks a drawing routine by kind from the same fields.
 */
#include "winsys/controls/Button.h"

#include <vector>

namespace {

constexpr int kBoxSize = 13;
constexpr int kBoxGap = 4;

class Button : public Control {
public:
    explicit Button(HWND window) : Control(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Asked again at each use and not kept in a field, so a type set by BM_SETSTYLE counts from
    // the next message on.
    DWORD Type() const { return Style() & BS_TYPEMASK; }
    bool IsPush() const { return Type() == BS_PUSHBUTTON || Type() == BS_DEFPUSHBUTTON; }
    bool IsCheckBox() const {
        return Type() == BS_CHECKBOX || Type() == BS_AUTOCHECKBOX || Type() == BS_3STATE ||
               Type() == BS_AUTO3STATE;
    }
    bool IsRadio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }
    LRESULT DialogCode() const;
    LRESULT State() const;
    void SetPushed(bool pushed);
    void SetCheck(WPARAM check);
    void RedrawNow() const;
    void Clicked();
    void UncheckGroupSiblings() const;

    void Paint();
    void PaintPush(HDC dc, const RECT& client);
    void PaintBoxed(HDC dc, const RECT& client);
    void PaintGroup(HDC dc, const RECT& client);
    void PaintOwnerDrawn(HDC dc, const RECT& client);
    void DrawLabel(HDC dc, RECT rect, UINT format) const;

    // Clicked steps this by arithmetic, relying on unchecked, checked and indeterminate being 0, 1
    // and 2.
    WPARAM check_ = BST_UNCHECKED;
    // Besides the look, this records during a mouse press whether the pointer is inside; the
    // release reads it to decide on a click.
    bool pushed_ = false;
    bool tracking_ = false;  // the mouse pressed it and has the capture
    // Set from the first key down to the key up, so that auto-repeat does not press again and a
    // key up without its key down does not click.
    bool spaceDown_ = false;
};

// Dialogs use these codes to find the default button and the radio buttons; UncheckGroupSiblings
// relies on DLGC_RADIOBUTTON too.
LRESULT Button::DialogCode() const {
    switch (Type()) {
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
    }
}

// The check sits in the low bits under the two flags: checked, pushed and focused gives 1 | 4 | 8
// = 13.
LRESULT Button::State() const {
    return static_cast<LRESULT>(check_) | (pushed_ ? BST_PUSHED : 0) | (Focused() ? BST_FOCUS : 0);
}

void Button::SetPushed(bool pushed) {
    if (pushed_ == pushed) return;
    pushed_ = pushed;
    RedrawNow();
}

void Button::SetCheck(WPARAM check) {
    if (!IsCheckBox() && !IsRadio()) return;
    // A two-state button has no third state, so a request for it counts as checked.
    if (check == BST_INDETERMINATE && Type() != BS_3STATE && Type() != BS_AUTO3STATE)
        check = BST_CHECKED;
    if (check_ == check) return;
    check_ = check;
    RedrawNow();
}

// A new state shows before the message returns, as callers expect of a button: a control
// that is shown only while it changes would otherwise never show the change.
void Button::RedrawNow() const {
    Redraw();
    UpdateWindow(window_);
}

// The group runs from the nearest sibling at or before the button with WS_GROUP to the
// next sibling that starts a group.
void Button::UncheckGroupSiblings() const {
    // Walks back until a sibling has WS_GROUP; when none has it, the walk ends at the first
    // sibling, which then starts the group.
    HWND first = window_;
    while ((GetWindowLongA(first, GWL_STYLE) & WS_GROUP) == 0) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (previous == nullptr) break;
        first = previous;
    }
    for (HWND sibling = first; sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // The first sibling is exempt because it normally carries WS_GROUP itself and would end
        // the loop at once.
        if (sibling != first && (GetWindowLongA(sibling, GWL_STYLE) & WS_GROUP) != 0) break;
        if (sibling == window_) continue;
        // Both tests are needed: the low style bits mean other things in other classes (a static's
        // SS_WHITEFRAME is 9, like BS_AUTORADIOBUTTON), while the dialog code alone would also
        // match radio buttons that are not automatic.
        if ((SendMessageA(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0 &&
            (GetWindowLongA(sibling, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The check changes before BN_CLICKED goes out, so a parent that asks BM_GETCHECK in its handler
// gets the new state. Types that are not automatic only notify and leave the check to the parent.
void Button::Clicked() {
    switch (Type()) {
        case BS_AUTOCHECKBOX:
            SetCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            break;
        case BS_AUTO3STATE:
            // Goes round unchecked, checked, indeterminate: 0, 1, 2, then 0 again.
            SetCheck((check_ + 1) % 3);
            break;
        case BS_AUTORADIOBUTTON:
            SetCheck(BST_CHECKED);
            UncheckGroupSiblings();
            break;
        default:
            break;
    }
    Notify(BN_CLICKED);
}

LRESULT Button::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DialogCode();
        case WM_PAINT:
            Paint();
            return 0;
        case WM_NCHITTEST:
            // The mouse passes through a group box to the controls it surrounds.
            if (Type() == BS_GROUPBOX) return HTTRANSPARENT;
            return HTCLIENT;
        case WM_LBUTTONDOWN:
        // The second press of a quick pair arrives as a double click; treated as a press, it
        // clicks like the first.
        case WM_LBUTTONDBLCLK:
            // With the capture, moves and the release reach the button even when the pointer has
            // left it.
            SetCapture(window_);
            tracking_ = true;
            if (GetFocus() != window_) SetFocus(window_);
            SetPushed(true);
            return 0;
        case WM_MOUSEMOVE:
            if (tracking_) {
                RECT client;
                GetClientRect(window_, &client);
                // Under capture the coordinates can be negative, which the signed macros keep.
                // Leaving lifts the button and coming back pushes it again.
                SetPushed(PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
            }
            return 0;
        case WM_LBUTTONUP: {
            if (!tracking_) return 0;
            // Cleared before the capture goes, so the WM_CAPTURECHANGED that follows from
            // ReleaseCapture is not taken for a cancelled press. The pushed state is saved first
            // because SetPushed clears it.
            tracking_ = false;
            const bool inside = pushed_;
            SetPushed(false);
            if (GetCapture() == window_) ReleaseCapture();
            if (inside) Clicked();
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the capture in mid-press: the button comes up without a click.
            if (tracking_) {
                tracking_ = false;
                SetPushed(false);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && !spaceDown_) {
                spaceDown_ = true;
                SetPushed(true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && spaceDown_) {
                spaceDown_ = false;
                SetPushed(false);
                Clicked();
            }
            return 0;
        case WM_SETFOCUS:
            Redraw();
            if ((Style() & BS_NOTIFY) != 0) Notify(BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            // Forgetting the space key here means that its later key up does not click. A mouse
            // press is dropped in the same way.
            spaceDown_ = false;
            if (tracking_ && GetCapture() == window_) ReleaseCapture();
            tracking_ = false;
            SetPushed(false);
            Redraw();
            if ((Style() & BS_NOTIFY) != 0) Notify(BN_KILLFOCUS);
            return 0;
        case WM_SETTEXT: {
            const LRESULT answer = DefWindowProcA(window_, message, wParam, lParam);
            Redraw();
            return answer;
        }
        case BM_GETCHECK:
            return static_cast<LRESULT>(check_);
        case BM_SETCHECK:
            SetCheck(wParam);
            return 0;
        case BM_GETSTATE:
            return State();
        case BM_SETSTATE:
            SetPushed(wParam != FALSE);
            return 0;
        case BM_SETSTYLE:
            // Only the type bits are replaced; the window styles and flags such as BS_NOTIFY stay,
            // and other bits of wParam are ignored.
            SetWindowLongA(window_, GWL_STYLE,
                           static_cast<LONG>((Style() & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
            if (LOWORD(lParam) != 0) Redraw();
            return 0;
        case BM_CLICK:
            // Clicks without showing the button pushed.
            if (Enabled()) Clicked();
            return 0;
        default:
            return Control::Handle(message, wParam, lParam);
    }
}

void Button::DrawLabel(HDC dc, RECT rect, UINT format) const {
    const std::string text = Text();
    if (text.empty()) return;
    SetBkMode(dc, TRANSPARENT);
    // Comes after the caller's choice of text colour, so that grey wins on a disabled button.
    if (!Enabled()) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              format | DT_SINGLELINE | DT_VCENTER);
}

void Button::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client;
    GetClientRect(window_, &client);
    // The font that was selected before is put back ahead of EndPaint.
    HGDIOBJ font = SelectFont(dc);
    if (Type() == BS_OWNERDRAW)
        PaintOwnerDrawn(dc, client);
    else if (IsPush())
        PaintPush(dc, client);
    else if (Type() == BS_GROUPBOX)
        PaintGroup(dc, client);
    else
        PaintBoxed(dc, client);
    SelectObject(dc, font);
    EndPaint(window_, &paint);
}

// A default button wears a black frame outside its edge; a pushed one is sunken and its
// label moves a pixel down and right.
void Button::PaintPush(HDC dc, const RECT& client) {
    FillRect(dc, &client, AskColours(dc, WM_CTLCOLORBTN));
    // Set after AskColours, since a parent answering the colour message may set a text colour of
    // its own in the context.
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT edge = client;
    if (Type() == BS_DEFPUSHBUTTON) {
        FrameRect(dc, &edge, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&edge, -1, -1);
    }
    RECT face{};
    if (pushed_) {
        FrameRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
        face = edge;
        InflateRect(&face, -1, -1);
    } else {
        face = DrawRaisedEdge(dc, edge);
    }
    FillWithColour(dc, face, COLOR_BTNFACE);
    RECT label = face;
    if (pushed_) OffsetRect(&label, 1, 1);
    DrawLabel(dc, label, DT_CENTER);
    if (Focused()) {
        RECT focus = face;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
}

void Button::PaintBoxed(HDC dc, const RECT& client) {
    FillRect(dc, &client, AskColours(dc, WM_CTLCOLORBTN));
    // Centres the box: in a client area 21 high, (0 + 21 - 13) / 2 puts it from 4 to 17.
    const int top = (client.top + client.bottom - kBoxSize) / 2;
    const bool textLeft = (Style() & BS_LEFTTEXT) != 0;
    const int left = textLeft ? client.right - kBoxSize : client.left;
    RECT box{left, top, left + kBoxSize, top + kBoxSize};
    const bool grey = pushed_ || !Enabled();
    if (IsRadio()) {
        // Without a pen each ellipse is a plain disc. The shadow disc, the inner disc set off
        // towards the lower right and the dot lie on one another, so their order matters.
        HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
        HBRUSH brush = SelectObject(dc, GetSysColorBrush(COLOR_BTNSHADOW));
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        SelectObject(dc, GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
        Ellipse(dc, box.left + 2, box.top + 2, box.right - 1, box.bottom - 1);
        if (check_ == BST_CHECKED) {
            SelectObject(dc, GetSysColorBrush(COLOR_WINDOWTEXT));
            Ellipse(dc, box.left + 4, box.top + 4, box.right - 3, box.bottom - 3);
        }
        SelectObject(dc, brush);
        SelectObject(dc, pen);
    } else {
        const RECT inner = DrawSunkenEdge(dc, box);
        FillWithColour(dc, inner, grey ? COLOR_BTNFACE : COLOR_WINDOW);
        if (check_ != BST_UNCHECKED) {
            const int colour = check_ == BST_INDETERMINATE ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
            // A tick: down from the left third, then up to the right.
            for (int i = 0; i < 7; ++i) {
                const int x = inner.left + 1 + i;
                // For i from 0 to 6 the columns start 3, 4, 5, 4, 3, 2 and 1 below the inner top,
                // each three pixels high.
                const int y = i < 3 ? inner.top + 3 + i : inner.top + 5 - (i - 2);
                FillWithColour(dc, {x, y, x + 1, y + 3}, colour);
            }
        }
    }
    RECT label = client;
    if (textLeft)
        label.right = box.left - kBoxGap;
    else
        label.left = box.right + kBoxGap;
    DrawLabel(dc, label, DT_LEFT);
    if (Focused() && !Text().empty()) {
        RECT focus = label;
        const std::string text = Text();
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &focus,
                  DT_SINGLELINE | DT_CALCRECT);
        const int height = focus.bottom - focus.top;
        // DT_CALCRECT measures from the top of the label, so the rectangle is centred by hand with
        // a pixel to spare on each side: client height 21 and text height 16 give 2 - 1 = 1 to 19.
        focus.top = (client.top + client.bottom - height) / 2 - 1;
        focus.bottom = focus.top + height + 2;
        focus.left -= 1;
        focus.right += 1;
        DrawFocusRect(dc, &focus);
    }
}

// The frame runs through the middle of the text's line, broken where the text stands.
void Button::PaintGroup(HDC dc, const RECT& client) {
    FillRect(dc, &client, AskColours(dc, WM_CTLCOLORSTATIC));
    const int middle = LineHeight(dc) / 2;
    RECT frame{client.left, client.top + middle, client.right, client.bottom};
    DrawEtchedFrame(dc, frame);
    const std::string text = Text();
    if (text.empty()) return;
    RECT label{client.left + 8, client.top, client.right - 8, client.top + LineHeight(dc)};
    RECT measured = label;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_SINGLELINE | DT_CALCRECT);
    // Kept within the label, so a long text does not wipe out the right end of the frame.
    RECT gap{label.left - 2, label.top, std::min(measured.right + 2, label.right), label.bottom};
    FillRect(dc, &gap, AskColours(dc, WM_CTLCOLORSTATIC));
    DrawLabel(dc, label, DT_LEFT);
}

// The button draws nothing of its own here. It asks for the entire item each time, so the parent
// must paint the background, label and focus as well; a pushed button is reported as ODS_SELECTED.
void Button::PaintOwnerDrawn(HDC dc, const RECT& client) {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = Id();
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState =
        (pushed_ ? ODS_SELECTED : 0) | (Focused() ? ODS_FOCUS : 0) | (Enabled() ? 0 : ODS_DISABLED);
    draw.hwndItem = window_;
    draw.hDC = dc;
    draw.rcItem = client;
    SendMessageA(Parent(), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

}  // namespace

LRESULT SystemButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<Button>(window, message, wParam, lParam);
}
