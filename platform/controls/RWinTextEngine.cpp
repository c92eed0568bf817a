/*
 * Runs a native edit control on behalf of a view: text, selection, font and edit commands travel
 * as window messages to the control, which holds the text itself. Mouse presses and keys are
 * passed on to it too, and the program's own caret is then placed again from the control's
 * selection and caret position. Since that caret is drawn by inverting pixels, work that repaints
 * the control hides it first. The colour of edit text is shared by the whole process and is
 * switched for a moment while a disabled control paints.
 */
#include "platform/controls/RWinTextEngine.h"

#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/strings/DoubleByte.h"
#include "foundation/utilities/UITextStyle.h"
#include "platform/controls/ControlWindows.h"
#include "platform/controls/RNativeControl.h"
#include "platform/controls/RWinNativeControl.h"
#include "platform/events/InputState.h"
#include "platform/ports/UIFonts.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxInput.h"
#include "platform/windows/RNativeWindow.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"

namespace {

int gEditTextColor = COLOR_WINDOWTEXT;

constexpr int32_t kUndoCommand = 101;
constexpr int32_t kCutCommand = 103;
constexpr int32_t kCopyCommand = 104;
constexpr int32_t kPasteCommand = 105;
constexpr int32_t kClearCommand = 106;

// The messages that end the edit control's tracking of a press.
bool EndsClick(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_LBUTTONUP ||
           message == WM_USER;
}

}  // namespace

// Walks from the end so that an insertion shifts only characters already visited. "a\rb" becomes
// "a\r\nb" and "\r\r" becomes "\r\n\r\n", while "\r\n" and "\n\r" stay as they are.
std::string WithLineFeeds(std::string_view text) {
    std::string result(text);
    for (size_t index = result.size(); index-- > 0;) {
        if (result[index] != '\r') continue;
        const bool followed = index + 1 < result.size() && result[index + 1] == '\n';
        const bool preceded = index > 0 && result[index - 1] == '\n';
        if (!followed && !preceded) result.insert(index + 1, 1, '\n');
    }
    return result;
}

int GetEditTextColor() {
    return gEditTextColor;
}

void SetEditTextColor(int colorIndex) {
    gEditTextColor = colorIndex;
}

RWinTextEngine::RWinTextEngine(RNativeControlOwner* view, bool multiLine, bool useContainer)
    : multiLine_(multiLine), view_(view), caret_(view) {
    ShortRect extent;
    view->GetControlExtentInWindow(&extent);
    HWND parent = GetParentWindow(view->GetControlWindow());
    if (useContainer) {
        // The control becomes a child of the clipper, so moving or parking the clipper carries the
        // control with it.
        container_ = NewClipper(parent);
        parent = container_;
    }
    DWORD style = WS_CHILD | WS_VISIBLE;
    style |= multiLine ? (ES_MULTILINE | ES_AUTOVSCROLL) : ES_AUTOHSCROLL;
    control_ =
        CreateWindowExA(0, kEditClassName, "", style, 0, 0, extent.right - extent.left,
                        extent.bottom - extent.top, parent, nullptr, GetProgramInstance(), nullptr);
    if (control_ == nullptr) {
        // Destroyed before the failure is raised, because the destructor does not run for an
        // object whose constructor throws.
        if (container_ != nullptr) DestroyWindow(container_);
        RaiseFailure(kFailNullObject);
        return;
    }
    SetControlOwner(control_, view);
    // Without a clipper the control is its own container. Later code can then use container_
    // without a test, and the destructor compares the two handles to tell the cases apart.
    if (container_ == nullptr) container_ = control_;
    caret_.Measure(control_, nullptr);
}

RWinTextEngine::~RWinTextEngine() {
    if (container_ != control_) DestroyWindow(container_);
    DestroyWindow(control_);
    if (ownsFont_) DeleteObject(font_);
}

void RWinTextEngine::Click(const ShortPoint& point, REvent* event) {
    // The point is in the view's window coordinates, where the control lies at the view's
    // extent: the window's origin moves both alike.
    ShortRect extent;
    view_->GetControlExtentInWindow(&extent);
    // The control expects positions relative to its own corner: a point at (110, 45) with the
    // extent starting at (100, 40) is sent as (10, 5).
    const LPARAM position = MAKELPARAM(point.h - extent.left, point.v - extent.top);
    // If the button is already up, no real release will come. One is queued before the press is
    // sent, so that whatever waits for the release finds it.
    if (!IsMouseButtonHeld()) PostMessageA(control_, WM_LBUTTONUP, 0, position);
    const bool doubleClick = event != nullptr && event->clickCount == 2;
    SendMessageA(control_, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, position);
    // Ends as a release would when nothing more can arrive.
    MSG message{};
    DeferredPaints paints(container_);
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (paints.Defer(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
        // Tested after the dispatch, so the control still receives the message that ends the loop.
        if (EndsClick(message.message)) break;
    }
    view_->MarkMenusForSetup();
    UpdateCaret();
}

void RWinTextEngine::HandleKey(REvent* event) {
    // The caret must be erased while the pixels under it are unchanged; inverting again after the
    // control has repainted would leave a mark.
    HideCaret();
    // Without an event or a key value nothing is sent, and the caret stays hidden.
    if (event == nullptr || event->nativeMessage.wParam == 0) return;
    SendMessageA(control_, event->nativeMessage.message, event->nativeMessage.wParam,
                 event->nativeMessage.lParam);
    // Paints the changed text at once, so that the caret is inverted over the final pixels.
    UpdateWindow(control_);
    UpdateCaret();
}

void RWinTextEngine::Draw() {
    HideCaret();
    ShortRect extent;
    view_->GetControlExtentInWindow(&extent);
    // The extent moved to the control's own origin: 20 to 120 across becomes 0 to 100.
    const RECT rect{0, 0, extent.right - extent.left, extent.bottom - extent.top};
    InvalidateRect(control_, &rect, TRUE);
    if (enabled_) {
        UpdateWindow(control_);
        return;
    }
    // A disabled edit control greys its text in its own way, so it is enabled just for this paint
    // and the grey comes from the shared colour. UpdateWindow paints before it returns, which
    // keeps the change of colour within these lines.
    EnableWindow(control_, TRUE);
    SetEditTextColor(COLOR_GRAYTEXT);
    UpdateWindow(control_);
    EnableWindow(control_, FALSE);
    SetEditTextColor(COLOR_WINDOWTEXT);
}

void RWinTextEngine::SetText(const RString& text) {
    const std::string value = WithLineFeeds(
        std::string_view(text.GetBuffer(), static_cast<size_t>(text.GetByteLength())));
    SendMessageA(control_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

void RWinTextEngine::GetText(RString* text) {
    const auto length = static_cast<size_t>(SendMessageA(control_, WM_GETTEXTLENGTH, 0, 0));
    // One byte more than the text, for the terminating null that WM_GETTEXT writes; an empty text
    // still gets a buffer of one byte. The null is not passed on to the string.
    std::vector<char> buffer(length + 1, '\0');
    SendMessageA(control_, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    text->AssignBytes(buffer.data(), static_cast<int32_t>(length));
}

void RWinTextEngine::AttachToWindow(RNativeWindow* window) {
    // When parking, the window is null, so the view's current window tells whether it floats.
    RNativeWindow* floatingCheck = window != nullptr ? window : view_->GetControlWindow();
    const bool floats = floatingCheck != nullptr && floatingCheck->GetSpec().floating;
    HWND captured = GetCapture();
    EmbedRequest request{container_, control_, view_, window};
    request.focusByMessage = floats;
    request.focusToFrame = floats;
    // Focus is not taken while a candidate window is open or while a window other than the frame
    // holds the mouse capture.
    request.takeFocus =
        !IsCandidateWindowOpen() && (captured == nullptr || captured == GetFrameWindow());
    Embed(request);
}

void RWinTextEngine::SetBounds(bool redraw) {
    Draw();
    if (!redraw) HideCaret();
}

void RWinTextEngine::Idle() {
    caret_.Idle([&] { UpdateCaret(); });
}

void RWinTextEngine::SetSelection(int16_t start, int16_t end) {
    // Negative values keep their sign and so their meaning to the control: 0 to -1 selects the
    // whole text, and a start of -1 removes the selection.
    SendMessageA(control_, EM_SETSEL, static_cast<WPARAM>(start), end);
}

void RWinTextEngine::GetSelection(int16_t* start, int16_t* end) {
    // The start comes back in the low word and the end in the high word.
    const auto packed = static_cast<DWORD>(SendMessageA(control_, EM_GETSEL, 0, 0));
    *start = static_cast<int16_t>(LOWORD(packed));
    *end = static_cast<int16_t>(HIWORD(packed));
}

int32_t RWinTextEngine::GetTextLength() {
    return static_cast<int32_t>(SendMessageA(control_, WM_GETTEXTLENGTH, 0, 0));
}

void RWinTextEngine::SetTextStyle(const UITextStyle& style) {
    if (ownsFont_) DeleteObject(font_);
    // The result tells whether the font is the engine's to delete, here at the next change of
    // style or in the destructor.
    ownsFont_ = GetFontForTextStyle(style, &font_);
    SendMessageA(control_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // Measured only after the control has its new font.
    caret_.Measure(control_, nullptr);
}

void RWinTextEngine::DoEditCommand(int32_t command) {
    UINT message = 0;
    switch (command) {
        case kUndoCommand:
            message = EM_UNDO;
            break;
        case kCutCommand:
            message = WM_CUT;
            break;
        case kCopyCommand:
            message = WM_COPY;
            break;
        case kPasteCommand:
            message = WM_PASTE;
            break;
        case kClearCommand:
            message = WM_CLEAR;
            break;
        default:
            // Commands other than these five are ignored.
            return;
    }
    SendMessageA(control_, message, 0, 0);
}

void RWinTextEngine::GetCaretRect(ShortRect* rect) {
    POINT position{0, 0};
    // Gives the thread's caret relative to the window that owns it, so adding the extent's corner
    // is right while that window is this control.
    GetCaretPos(&position);
    ShortRect extent;
    view_->GetControlExtentInWindow(&extent);
    rect->left = static_cast<int16_t>(position.x + extent.left);
    rect->top = static_cast<int16_t>(position.y + extent.top);
    rect->right = static_cast<int16_t>(rect->left + caret_.GetWidth());
    rect->bottom = static_cast<int16_t>(rect->top + caret_.GetHeight());
}

void RWinTextEngine::UpdateCaret() {
    HWND window = caret_.GetWindow();
    if (window == nullptr) return;
    int16_t start = 0;
    int16_t end = 0;
    GetSelection(&start, &end);
    // The control's caret is in its own coordinates; the program's is drawn in the window's
    // client area, which the window's origin does not move.
    POINT at{0, 0};
    GetCaretPos(&at);
    MapWindowPoints(control_, window, &at, 1);
    // A start that differs from the end means text is selected.
    caret_.Update(start != end, at);
}

void RWinTextEngine::HideCaret() {
    caret_.Hide();
}

void RWinTextEngine::SetEnabled(bool enabled) {
    EnableWindow(control_, enabled ? TRUE : FALSE);
    enabled_ = enabled;
}

RTextEngine* NewTextEngine(RNativeControlOwner* view, bool multiLine, bool useContainer) {
    // Double-byte systems get a multi-line control inside a clipper, whatever the caller asked
    // for.
    if (IsDoubleByteSystem()) multiLine = useContainer = true;
    return new RWinTextEngine(view, multiLine, useContainer);
}

uint32_t GetCaretBlinkTicks() {
    // Divides the milliseconds by 16: 530 gives 33. When blinking is turned off the system answers
    // INFINITE, which becomes a very long interval.
    return GetCaretBlinkTime() >> 4;
}
