/*
 * Shows a fixed piece of text, an icon or a simple shape, chosen by the type bits of the window
 * style. Handle keeps the icon and asks for a redraw when icon or text changes; Paint reads the
 * style anew each time and passes the work to one of three painters. Text and icons use the
 * colours the parent is asked for, shapes use system colours.
 */
#include "winsys/controls/Static.h"

#include "winsys/api/WinIcons.h"

namespace {

class Static : public Control {
public:
    explicit Static(HWND window) : Control(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    DWORD Type() const { return Style() & SS_TYPEMASK; }
    // SS_LEFT, SS_CENTER and SS_RIGHT are the lowest type values, so one comparison covers all
    // three.
    bool IsText() const {
        return Type() <= SS_RIGHT || Type() == SS_SIMPLE || Type() == SS_LEFTNOWORDWRAP;
    }
    void Paint();
    void PaintText(HDC dc, const RECT& client);
    void PaintIcon(HDC dc, const RECT& client) const;
    static void PaintShape(HDC dc, const RECT& client, DWORD type);

    // Null until an icon is loaded or set. Replacing it destroys nothing: STM_SETICON hands the
    // previous handle back to the caller.
    HICON icon_ = nullptr;
};

LRESULT Static::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            // The name may be a resource number instead of a pointer, so that is tested before its
            // first character is read.
            if (Type() == SS_ICON && create != nullptr && create->lpszName != nullptr &&
                (IS_INTRESOURCE(create->lpszName) || create->lpszName[0] != 0))
                icon_ = LoadIconA(create->hInstance, create->lpszName);
            return 0;
        }
        case WM_NCHITTEST:
            // HTTRANSPARENT lets the mouse through to the window beneath, so a plain label does
            // not block what it covers.
            return (Style() & SS_NOTIFY) != 0 ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
            if ((Style() & SS_NOTIFY) != 0) Notify(STN_CLICKED);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_SETTEXT: {
            // The default procedure stores the text first; the redraw then shows the new one.
            const LRESULT answer = DefWindowProcA(window_, message, wParam, lParam);
            Redraw();
            return answer;
        }
        case STM_SETICON: {
            HICON previous = icon_;
            icon_ = reinterpret_cast<HICON>(wParam);
            Redraw();
            return reinterpret_cast<LRESULT>(previous);
        }
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(icon_);
        default:
            return Control::Handle(message, wParam, lParam);
    }
}

void Static::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client;
    GetClientRect(window_, &client);
    if (IsText())
        PaintText(dc, client);
    else if (Type() == SS_ICON)
        PaintIcon(dc, client);
    else
        PaintShape(dc, client, Type());
    EndPaint(window_, &paint);
}

void Static::PaintText(HDC dc, const RECT& client) {
    FillRect(dc, &client, AskColours(dc, WM_CTLCOLORSTATIC));
    // Comes after AskColours, so that grey wins over a text colour chosen by the parent.
    if (!Enabled()) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // Keeps the previously selected object, which is put back before the DC is released.
    HGDIOBJ font = SelectFont(dc);
    SetBkMode(dc, TRANSPARENT);
    UINT format = Type() == SS_CENTER ? DT_CENTER : Type() == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    if (Type() == SS_SIMPLE || Type() == SS_LEFTNOWORDWRAP)
        format |= DT_SINGLELINE;
    else
        format |= DT_WORDBREAK;
    if ((Style() & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
    // DT_VCENTER works only together with DT_SINGLELINE, so vertically centred text does not wrap.
    if ((Style() & SS_CENTERIMAGE) != 0) format |= DT_SINGLELINE | DT_VCENTER;
    const std::string text = Text();
    RECT rect = client;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SelectObject(dc, font);
}

void Static::PaintIcon(HDC dc, const RECT& client) const {
    FillRect(dc, &client, AskColours(dc, WM_CTLCOLORSTATIC));
    if (icon_ != nullptr) DrawIcon(dc, client.left, client.top, icon_);
}

// The filled and framed types follow the system colours, so black, gray and white are names of
// roles rather than fixed colours. An unknown type draws nothing.
void Static::PaintShape(HDC dc, const RECT& client, DWORD type) {
    switch (type) {
        case SS_BLACKRECT:
            return FillWithColour(dc, client, COLOR_WINDOWFRAME);
        case SS_GRAYRECT:
            return FillWithColour(dc, client, COLOR_BTNSHADOW);
        case SS_WHITERECT:
            return FillWithColour(dc, client, COLOR_WINDOW);
        case SS_BLACKFRAME:
            FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
            return;
        case SS_GRAYFRAME:
            FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
            return;
        case SS_WHITEFRAME:
            FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
            return;
        case SS_ETCHEDHORZ:
            // A dark row with a light row under it looks engraved. The line is two pixels high at
            // the top of the window, however tall that is.
            FillWithColour(dc, {client.left, client.top, client.right, client.top + 1},
                           COLOR_BTNSHADOW);
            FillWithColour(dc, {client.left, client.top + 1, client.right, client.top + 2},
                           COLOR_BTNHIGHLIGHT);
            return;
        case SS_ETCHEDVERT:
            FillWithColour(dc, {client.left, client.top, client.left + 1, client.bottom},
                           COLOR_BTNSHADOW);
            FillWithColour(dc, {client.left + 1, client.top, client.left + 2, client.bottom},
                           COLOR_BTNHIGHLIGHT);
            return;
        case SS_ETCHEDFRAME:
            return DrawEtchedFrame(dc, client);
        default:
            return;
    }
}

}  // namespace

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<Static>(window, message, wParam, lParam);
}
