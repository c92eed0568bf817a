#pragma once
#include <string>

#include "winsys/api/WinControls.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinUser.h"

// Internal to winsys: what the system control classes share. Each control keeps an object
// of its class in its first window bytes, made at WM_NCCREATE and deleted after
// WM_NCDESTROY (later, when the destruction comes from inside one of its own messages).
class Control {
public:
    explicit Control(HWND window) : window_(window) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Answers the messages every control shares (fonts, enabling, the ID) and hands the
    // rest to DefWindowProcA.
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)); }
    UINT Id() const { return static_cast<UINT>(GetWindowLongPtrA(window_, GWLP_ID)); }
    HWND Parent() const { return GetParent(window_); }
    bool Enabled() const { return IsWindowEnabled(window_) != FALSE; }
    bool Focused() const { return GetFocus() == window_; }
    std::string Text() const;
    // WM_COMMAND to the parent with the code.
    void Notify(WORD code) const;
    // The parent's colours for the control (WM_CTLCOLOR* of the kind), set into the DC;
    // the answer is the brush to fill the background with.
    HBRUSH AskColours(HDC dc, UINT message) const;
    // The control's font selected into the DC; the answer is the font it replaced.
    HGDIOBJ SelectFont(HDC dc) const;
    void Redraw() const;
    void PaintBorder() const;

    HWND window_;
    HFONT font_ = nullptr;  // null: the default GUI font

private:
    friend LRESULT RunControl(Control* (*make)(HWND), HWND window, UINT message, WPARAM wParam,
                              LPARAM lParam);
    int depth_ = 0;      // messages of this control being handled now
    bool gone_ = false;  // destroyed while one of them was being handled
};

// The window procedure of a control class.
template <class T>
LRESULT ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RunControl(Control* (*make)(HWND), HWND window, UINT message, WPARAM wParam, LPARAM lParam);
template <class T>
LRESULT ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunControl([](HWND made) -> Control* { return new T(made); }, window, message, wParam,
                      lParam);
}

// Drawing shared by the controls.
void FillWithColour(HDC dc, const RECT& rect, int colour);
// A raised or sunken 3D edge of two pixels, the rectangle inside it answered.
RECT DrawRaisedEdge(HDC dc, const RECT& rect);
RECT DrawSunkenEdge(HDC dc, const RECT& rect);
// A one-pixel etched (sunken) line frame.
void DrawEtchedFrame(HDC dc, const RECT& rect);
// An arrow of the given direction (0 up, 1 down, 2 left, 3 right) centred in the rect.
void DrawArrow(HDC dc, const RECT& rect, int direction, int colour);
// The average character height of the DC's font plus its external leading.
int LineHeight(HDC dc);
// The height of a line of the window's font.
int FontLineHeight(HWND window, HFONT font);
