// Dialogs: made from templates, run modal or modeless, and their default procedure.

#include <map>
#include <string>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinDialogs.h"
#include "winsys/api/WinModules.h"
#include "winsys/dialogs/DialogState.h"
#include "winsys/dialogs/DialogTemplate.h"
#include "winsys/messages/ModalLoop.h"
#include "winsys/system/StateReset.h"

namespace {

// Keyed by window handle. Map nodes stay put when other dialogs come or go, so a DialogState
// pointer or reference holds until its own entry is erased, at WM_NCDESTROY or in ResetDialogs.
std::map<HWND, DialogState> gDialogs;

// Computes value * unit / divisor in 64 bits, so the product cannot overflow, and rounds halves
// away from zero: 10 * 7 / 4 is (70 + 2) / 4 = 18, and -10 gives -18.
int Scale(int value, int unit, int divisor) {
    const long long product = static_cast<long long>(value) * unit;
    return static_cast<int>((product >= 0 ? product + divisor / 2 : product - divisor / 2) /
                            divisor);
}

// The template's font, or none (the system font) without DS_SETFONT or when it cannot
// be made.
HFONT MakeFont(const ParsedDialog& description) {
    if ((description.style & DS_SETFONT) == 0 || description.pointSize == 0) return nullptr;
    HDC screen = GetDC(nullptr);
    // Points are 1/72 inch: 8 points at 96 dpi is (768 + 36) / 72 = 11. The negative sign asks for
    // that character height rather than a cell height with internal leading.
    const int height = -Scale(description.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                       description.typeface.c_str());
}

// The base units of a font: the average width of the Latin letters and the line height.
void MeasureUnits(HFONT font, DialogState& state) {
    if (font == nullptr) {
        const LONG units = GetDialogBaseUnits();
        state.unitX = LOWORD(static_cast<DWORD>(units));
        state.unitY = HIWORD(static_cast<DWORD>(units));
        return;
    }
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC screen = GetDC(nullptr);
    HFONT previous = SelectObject(screen, font);
    TEXTMETRICA metrics{};
    SIZE extent{};
    GetTextMetricsA(screen, &metrics);
    GetTextExtentPoint32A(screen, kLetters, 52, &extent);
    // The old font goes back before the DC is released, so that the new one is not left selected
    // when it is deleted later.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    // The width of 52 letters, averaged and rounded: an extent of 338 gives 338 / 26 = 13, then
    // (13 + 1) / 2 = 7 for a true average of 6.5.
    state.unitX = (extent.cx / 26 + 1) / 2;
    state.unitY = metrics.tmHeight;
    // A failed measurement falls back to the system units. The recursion ends there, because the
    // null font branch returns at once.
    if (state.unitX <= 0 || state.unitY <= 0) MeasureUnits(nullptr, state);
}

// Dialog units to pixels: a quarter of the base width, an eighth of the base height.
RECT ScaleRect(const DialogState& state, RECT rect) {
    return {Scale(rect.left, state.unitX, 4), Scale(rect.top, state.unitY, 8),
            Scale(rect.right, state.unitX, 4), Scale(rect.bottom, state.unitY, 8)};
}

// Scales the edges, not the width and height, so items that touch in the template also touch in
// pixels. With unitX 7, x 3 and cx 3 span pixels 5 to 11, and an item at x 6 starts at 11.
RECT PixelRect(const DialogState& state, short x, short y, short cx, short cy) {
    return ScaleRect(state, {x, y, x + cx, y + cy});
}

// The dialog's window rectangle in its parent's coordinates (the screen for top-level
// dialogs): the template places the client area relative to the owner's.
RECT WindowRectFor(const ParsedDialog& description, const DialogState& state, DWORD style,
                   DWORD exStyle, HWND parent, HWND owner) {
    RECT rect = PixelRect(state, description.x, description.y, description.cx, description.cy);
    // The template gives the client size; this grows it outward by the frame and caption that the
    // final styles bring, so the styles must be settled before the call.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    if (parent != nullptr) return rect;
    // Centring ignores the template's position and keeps only its size: a 300 pixel wide dialog on
    // a 1024 pixel screen starts at (1024 - 300) / 2 = 362.
    if (description.style & DS_CENTER) {
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        return {left, top, left + width, top + height};
    }
    // With DS_ABSALIGN, or without an owner, the template's position already counts as screen
    // coordinates.
    if ((description.style & DS_ABSALIGN) == 0 && owner != nullptr) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        OffsetRect(&rect, origin.x, origin.y);
    }
    return rect;
}

// An ordinal title (an icon's resource) reaches the control as "#number".
std::string TitleText(const TemplateName& title) {
    return title.isOrdinal ? "#" + std::to_string(title.ordinal) : title.text;
}

// Needs the dialog's entry in gDialogs filled in, since units and font come from there. On false
// some controls may already exist; the caller destroys the dialog and they go with it.
bool CreateItems(HWND dialog, HINSTANCE instance, const ParsedDialog& description) {
    DialogState& state = gDialogs[dialog];
    for (const ParsedDialogItem& item : description.items) {
        const RECT rect = PixelRect(state, item.x, item.y, item.cx, item.cy);
        const std::string title = TitleText(item.title);
        // WS_CHILD is forced because only for a child window is the menu argument taken as the
        // control's ID. The creation data points into the template's bytes, which must therefore
        // stay valid until the items are made.
        HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(),
                                       title.c_str(), item.style | WS_CHILD, rect.left, rect.top,
                                       rect.right - rect.left, rect.bottom - rect.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)),
                                       instance, const_cast<BYTE*>(item.creationData));
        if (control == nullptr) {
            // DS_NOFAILCREATE leaves out a control that cannot be made and goes on with the rest.
            if (description.style & DS_NOFAILCREATE) continue;
            return false;
        }
        if (state.font != nullptr)
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    }
    return true;
}

// Asks direct children only, in window order. With 0, DM_GETDEFID reports no default and Return
// falls back to IDOK.
WORD FirstDefaultButton(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        if (DialogCodeOf(child, nullptr) & DLGC_DEFPUSHBUTTON)
            return static_cast<WORD>(GetDlgCtrlID(child));
    return 0;
}

// Only controls that say they understand EM_SETSEL get it; the range 0 to -1 selects the whole
// text.
void SelectAllIfEdit(HWND control) {
    if (DialogCodeOf(control, nullptr) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

// Used when the focus moves to an item on purpose, so a field's text is selected; RestoreFocus
// leaves the selection alone. The item is noted as lastFocus first, so a later activation can
// return to it.
void FocusItem(HWND dialog, HWND control) {
    if (control == nullptr) return;
    if (DialogState* state = FindDialogState(dialog)) state->lastFocus = control;
    SetFocus(control);
    SelectAllIfEdit(control);
}

// Shared by the modal and modeless calls. The font is made and measured first because the window's
// size depends on it; then come the hidden window, its state, the items and WM_INITDIALOG, and a
// modeless dialog is shown last. Null means that no dialog is left.
HWND CreateFromDescription(HINSTANCE instance, const ParsedDialog& description, HWND owner,
                           DLGPROC procedure, LPARAM initParam, bool modal) {
    DWORD style = description.style;
    DWORD exStyle = description.exStyle;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    // A DS_CONTROL dialog becomes a page inside its parent. WS_EX_CONTROLPARENT makes keyboard
    // navigation list the page's items in place of the page itself.
    if (style & DS_CONTROL) {
        style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD;
        exStyle |= WS_EX_CONTROLPARENT;
    }
    // Runs after the DS_CONTROL step so that a modal dialog is top-level even then. RunModal shows
    // it itself, once the owner is disabled.
    if (modal) style &= ~(WS_VISIBLE | WS_CHILD);
    HWND parent = (style & WS_CHILD) ? owner : nullptr;
    if ((style & WS_CHILD) && parent == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }

    DialogState measured;
    HFONT font = MakeFont(description);
    MeasureUnits(font, measured);
    const RECT rect = WindowRectFor(description, measured, style, exStyle, parent, owner);
    // The class is an atom for an ordinal, the standard dialog class when none is named, or else
    // the given name.
    LPCSTR className = description.className.isOrdinal ? MAKEINTATOM(description.className.ordinal)
                       : description.className.text.empty() ? WC_DIALOG
                                                            : description.className.text.c_str();
    // Created hidden whatever the template says, so the user does not see it being filled. The
    // local style keeps WS_VISIBLE for the decision to show it at the end.
    HWND dialog = CreateWindowExA(exStyle, className, description.title.c_str(),
                                  style & ~WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent != nullptr ? parent : owner,
                                  nullptr, instance, reinterpret_cast<LPVOID>(initParam));
    if (dialog == nullptr) {
        // No window owns the font yet. Once it is stored in the state, WM_NCDESTROY deletes it.
        if (font != nullptr) DeleteObject(font);
        return nullptr;
    }
    DialogState& state = gDialogs[dialog];
    state = measured;
    state.font = font;
    state.modal = modal;
    // Set only now, so messages sent while the window was being created went to the default
    // handling. The procedure can see WM_SETFONT and control notifications before WM_INITDIALOG.
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    if (font != nullptr) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!CreateItems(dialog, instance, description)) {
        // Destroying the window also frees its state and font through WM_NCDESTROY. The error is
        // set afterwards so that the destruction cannot overwrite it.
        DestroyWindow(dialog);
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Found before WM_INITDIALOG, so that a DM_SETDEFID sent from there is not overwritten.
    state.defaultId = FirstDefaultButton(dialog);

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT focusFirst =
        SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG; the handle and the
    // state reference are then dead.
    if (!IsWindow(dialog)) return nullptr;
    // A nonzero answer accepts the proposed first tab stop; zero means that the procedure has
    // placed the focus itself.
    if (focusFirst) FocusItem(dialog, first);
    if (!modal && (style & WS_VISIBLE)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return dialog;
}

// Null bytes and malformed templates end the same way, with no description and ERROR_INVALID_DATA.
std::optional<ParsedDialog> DescriptionAt(const void* bytes, size_t size) {
    auto description = ReadDialogTemplate(static_cast<const BYTE*>(bytes), size);
    if (!description) SetLastError(ERROR_INVALID_DATA);
    return description;
}

// A module's template: found, locked and read within its resource's size.
std::optional<ParsedDialog> ModuleDescription(HINSTANCE instance, LPCSTR name) {
    HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
    if (resource == nullptr) return std::nullopt;
    const void* bytes = LockResource(LoadResource(instance, resource));
    return DescriptionAt(bytes, SizeofResource(instance, resource));
}

// Can be called repeatedly: EndDialog, RunModal and WM_NCDESTROY all do so, and the cleared field
// keeps a later call from enabling an owner that something else has disabled since.
void ReleaseOwner(DialogState& state) {
    if (state.disabledOwner == nullptr) return;
    EnableWindow(state.disabledOwner, TRUE);
    state.disabledOwner = nullptr;
}

// Returns the value given to EndDialog, -1 when the dialog could not be made or did not outlive
// WM_INITDIALOG, and 0 when it was destroyed during the loop.
INT_PTR RunModal(const ParsedDialog& description, HINSTANCE instance, HWND owner, DLGPROC procedure,
                 LPARAM initParam) {
    // The whole top-level window is disabled, even when the caller names a control inside it.
    if (owner != nullptr) owner = GetAncestor(owner, GA_ROOT);
    HWND dialog = CreateFromDescription(instance, description, owner, procedure, initParam, true);
    if (dialog == nullptr) return -1;
    DialogState* state = FindDialogState(dialog);
    // An owner that is already disabled is not recorded, so a nested dialog does not enable a
    // window that an outer one still holds disabled.
    if (owner != nullptr && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        state->disabledOwner = owner;
    }
    // EndDialog may already have been called during WM_INITDIALOG; such a dialog is never shown
    // here.
    if (!state->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    // Looks the state up each time, since a message handled in the loop can destroy the window and
    // erase its entry.
    auto ended = [dialog] {
        DialogState* current = FindDialogState(dialog);
        return current == nullptr || current->ended;
    };
    auto offer = [dialog](MSG* message) { return IsDialogMessageA(dialog, message) != FALSE; };
    if (RunModalLoop(dialog, MSGF_DIALOGBOX, ended, offer) == ModalLoopEnd::NoInput && !ended()) {
        // Nothing can answer any more: the dialog is cancelled as Escape would cancel it.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        // The procedure may ignore the cancel command, so the dialog is ended here with the same
        // result.
        if (!ended()) EndDialog(dialog, IDCANCEL);
    }
    // The earlier pointer may dangle after the loop, so the state is fetched again.
    state = FindDialogState(dialog);
    if (state == nullptr) return 0;
    const INT_PTR result = state->ended ? state->result : 0;
    ReleaseOwner(*state);
    // The result was copied and the owner enabled first: this call erases the state, and an owner
    // still disabled could not take the activation.
    DestroyWindow(dialog);
    return result;
}

// Messages whose answer is the procedure's own rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    // These answers carry a value themselves: the focus choice for WM_INITDIALOG, a brush for the
    // colour messages, whose numbers form one contiguous range.
    return message == WM_INITDIALOG ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// Activation gives the focus back to the item that had it (the first tab stop at first),
// as it was: a field's selection stays.
void RestoreFocus(HWND dialog, DialogState& state) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(dialog, focus)) return;
    // The remembered item may have been destroyed since; IsChild then fails and the first tab stop
    // takes its place.
    if (state.lastFocus == nullptr || !IsChild(dialog, state.lastFocus))
        state.lastFocus = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (state.lastFocus != nullptr) SetFocus(state.lastFocus);
}

// The old default push button becomes a plain one, the new one the default.
void SetDefaultId(HWND dialog, DialogState& state, WORD id) {
    HWND previous = GetDlgItem(dialog, state.defaultId);
    if (previous != nullptr && IsPushButton(previous))
        SendMessageA(previous, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    // Stored even when no push button has this ID; the style messages are sent to push buttons
    // only.
    state.defaultId = id;
    HWND next = GetDlgItem(dialog, id);
    if (next != nullptr && IsPushButton(next))
        SendMessageA(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Handles what the dialog procedure left unanswered. The state is null while the window is still
// being created, hence the checks in the cases.
LRESULT DefaultAnswer(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = FindDialogState(dialog);
    switch (message) {
        case DM_GETDEFID:
            // The ID goes in the low word and DC_HASDEFID in the high word, which is how
            // PressDefault tells a real default from none.
            return state != nullptr && state->defaultId != 0
                       ? MAKELONG(state->defaultId, DC_HASDEFID)
                       : 0;
        case DM_SETDEFID:
            if (state != nullptr) SetDefaultId(dialog, *state, static_cast<WORD>(wParam));
            return TRUE;
        case WM_NEXTDLGCTL: {
            // A nonzero low word of lParam makes wParam the control to focus; otherwise wParam is
            // a direction, nonzero for the previous tab stop.
            HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                       : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
            FocusItem(dialog, next);
            return 0;
        }
        case WM_SETFOCUS:
            if (state != nullptr) RestoreFocus(dialog, *state);
            return 0;
        case WM_ACTIVATE:
            // On deactivation the focused item is noted, so that the next activation can return to
            // it.
            if (state != nullptr && LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(dialog, focus)) state->lastFocus = focus;
            } else if (state != nullptr) {
                RestoreFocus(dialog, *state);
            }
            return 0;
        case WM_CLOSE:
            // Closing is only a request to cancel: the command is posted, so WM_CLOSE returns
            // first, and the dialog stays open unless its procedure acts on it.
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return 0;
        case WM_GETFONT:
            return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
        case WM_NCDESTROY:
            // The last message of the window, when its controls are already gone and no longer use
            // the font. An owner still disabled, because the dialog was destroyed without
            // EndDialog, is enabled here.
            if (state != nullptr) {
                ReleaseOwner(*state);
                if (state->font != nullptr) DeleteObject(state->font);
                gDialogs.erase(dialog);
            }
            return DefWindowProcA(dialog, message, wParam, lParam);
        default:
            return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

}  // namespace

DialogState* FindDialogState(HWND window) {
    auto found = gDialogs.find(window);
    return found != gDialogs.end() ? &found->second : nullptr;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    // WM_NCDESTROY bypasses the procedure, since a nonzero answer from it would skip the cleanup
    // in DefaultAnswer.
    if (procedure != nullptr && message != WM_NCDESTROY) {
        // Cleared before the call, so that a procedure that sets no result does not return one
        // left from an earlier message.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = procedure(dialog, message, wParam, lParam);
        if (handled) {
            // The window's result slot cannot be read once the procedure has destroyed the window,
            // so its plain answer is returned.
            if (AnswersDirectly(message) || !IsWindow(dialog)) return handled;
            return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        }
        if (!IsWindow(dialog)) return 0;
    }
    return DefaultAnswer(dialog, message, wParam, lParam);
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
    // An in-memory template carries no size: it is trusted to hold what it declares.
    auto description = DescriptionAt(dialogTemplate, SIZE_MAX);
    if (!description) return nullptr;
    return CreateFromDescription(instance, *description, owner, procedure, initParam, false);
}

// A template that cannot be read gives -1, just like a window that cannot be made.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
    auto description = DescriptionAt(dialogTemplate, SIZE_MAX);
    if (!description) return -1;
    return RunModal(*description, instance, owner, procedure, initParam);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam) {
    auto description = ModuleDescription(instance, templateName);
    if (!description) return nullptr;
    return CreateFromDescription(instance, *description, owner, procedure, initParam, false);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam) {
    auto description = ModuleDescription(instance, templateName);
    if (!description) return -1;
    return RunModal(*description, instance, owner, procedure, initParam);
}

// Destroys nothing: it records the result and hides the window, and the loop in RunModal then
// stops and destroys it. A modeless dialog is only hidden and still needs DestroyWindow.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = FindDialogState(dialog);
    if (state == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    // The owner comes back before the dialog hides, so that it takes the activation.
    ReleaseOwner(*state);
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// Converts in place. The rectangle {0, 0, 4, 8} becomes {0, 0, unitX, unitY}, which yields the
// dialog's base units.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
    DialogState* state = FindDialogState(dialog);
    if (state == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = ScaleRect(*state, *rect);
    return TRUE;
}

// Drops the states and their fonts but destroys no window and enables no owner; afterwards
// FindDialogState finds nothing for the old handles.
void ResetDialogs() {
    for (auto& [window, state] : gDialogs)
        if (state.font != nullptr) DeleteObject(state.font);
    gDialogs.clear();
}
