/*
 * Shows a dialog description as a Win32 dialog, modal or modeless. Run builds a template in memory
 * and creates the window from it; during creation Procedure receives the object's pointer, stores
 * it in the window and lets Initialize fill the controls. Later messages find the object through
 * that pointer. The window also carries the dialog template in its user data, which TemplateOf
 * hands to other code. The window handle, the font and the modal flag are shared between these
 * steps, and Run sets the flag before the window exists because Initialize and Procedure depend on
 * it.
 */
#include "platform/dialogs/RWinDialog.h"

#include <algorithm>
#include <new>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/utilities/UISettings.h"
#include "platform/dialogs/DialogItemClasses.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/DialogTemplateBuilder.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/shell/ShellState.h"
#include "platform/toolbox/DialogUnits.h"
#include "platform/toolbox/PlatformModal.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windowprocs/WindowProcedures.h"

namespace {

constexpr size_t kItemTextLimit = 255;

// Initialize passes only 0 to 2, so the last return stands for 2.
LPCSTR SystemIcon(int16_t number) {
    if (number == 0) return IDI_HAND;
    if (number == 1) return IDI_ASTERISK;
    return IDI_QUESTION;  // the caution icon
}

bool HasControlText(int16_t kind) {
    return kind == kPushButtonItem || kind == kCheckBoxItem || kind == kRadioButtonItem ||
           kind == kEditTextItem;
}

TemplateMetrics CurrentMetrics() {
    TemplateMetrics metrics;
    // The horizontal unit is in the low word and the vertical one in the high word: 0x00100008
    // gives 8 and 16. Neither metric is allowed below 1.
    const LONG units = GetDialogBaseUnits();
    metrics.baseX = std::max(1, static_cast<int>(LOWORD(units)));
    metrics.baseY = std::max(1, static_cast<int>(HIWORD(units)));
    metrics.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    metrics.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int32_t width = GetUISettings().defaultButtonWidth;
    int32_t height = GetUISettings().defaultButtonHeight;
    ScaleToDialogUnits(&width, &height);
    metrics.buttonWidth = width;
    metrics.buttonHeight = height;
    metrics.applicationName = GetFoundationHooks().shell.getApplicationName();
    return metrics;
}

// The template in a locked block for as long as the dialog is made from it.
class LockedTemplate {
public:
    explicit LockedTemplate(const DialogDescription& description) {
        size_t size = 0;
        block_ = BuildDialogTemplate(description, CurrentMetrics(), &size);
        if (block_ == nullptr) RaiseFailure(kFailOutOfMemory);
        bytes_ = static_cast<LPCDLGTEMPLATEA>(GlobalLock(block_));
        if (bytes_ == nullptr) {
            // The destructor doesn't run for an object whose constructor is left by a failure, so
            // the block is freed here before the failure is raised.
            GlobalFree(block_);
            RaiseFailure(kFailNullObject);
        }
    }
    ~LockedTemplate() {
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
    // The object is the only owner of its block; a copy would unlock and free it a second time.
    LockedTemplate(const LockedTemplate&) = delete;
    LockedTemplate& operator=(const LockedTemplate&) = delete;

    LPCDLGTEMPLATEA Bytes() const { return bytes_; }

private:
    HGLOBAL block_ = nullptr;
    LPCDLGTEMPLATEA bytes_ = nullptr;
};

}  // namespace

RWinDialog::RWinDialog(const DialogTemplate& dialogTemplate)
    : template_(dialogTemplate), description_(dialogTemplate.Description()) {
    const LONG units = GetDialogBaseUnits();
    baseX_ = LOWORD(units);
    baseY_ = HIWORD(units);
}

RWinDialog::~RWinDialog() {
    // The window goes before the font, because its controls draw with the font until they are
    // destroyed.
    Close();
    if (font_ != nullptr) DeleteObject(font_);
}

int16_t RWinDialog::Run() {
    const int width = description_.bounds.right - description_.bounds.left;
    const int height = description_.bounds.bottom - description_.bounds.top;
    // Used only by modal dialogs, in Initialize. A description 400 wide on a screen of 1024 gives
    // x = (1024 - 400) / 2 = 312.
    centre_ = {(GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
    modal_ = description_.modal;
    if (modal_) {
        LockedTemplate bytes(description_);
        PlatformModalScope modal(1);
        // Returns only when the dialog has ended. Meanwhile Initialize has set window_, so
        // SetItemText works from code that runs inside the dialog; the handle is cleared
        // afterwards because the window is gone.
        const INT_PTR result =
            DialogBoxIndirectParamA(GetProgramInstance(), bytes.Bytes(), GetActiveWindow(),
                                    Procedure, reinterpret_cast<LPARAM>(this));
        window_ = nullptr;
        // The result is the wParam that Procedure gave to EndDialog, and the cast keeps its low 16
        // bits, where WM_COMMAND carries the item number. A dialog that can't be created gives -1.
        return static_cast<int16_t>(result);
    }
    // A modeless dialog that is already open is kept, so running it again makes no second window.
    if (window_ == nullptr) {
        LockedTemplate bytes(description_);
        window_ = CreateDialogIndirectParamA(GetProgramInstance(), bytes.Bytes(), nullptr,
                                             Procedure, reinterpret_cast<LPARAM>(this));
    }
    return 0;
}

// Does nothing without a window, so the destructor may call it after an earlier Close. The cancel
// command passes through Procedure first, and the window is destroyed only if it still exists
// then.
void RWinDialog::Close() {
    if (window_ == nullptr) return;
    HWND window = window_;
    SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    if (IsWindow(window)) DestroyWindow(window);
    window_ = nullptr;
}

void RWinDialog::SetItemText(int16_t item, std::string_view text) {
    if (window_ == nullptr) return;
    // A string_view need not end in a NUL, but WM_SETTEXT needs one, hence the copy. SendMessageA
    // returns after the text has been taken, so the copy can be local. Text beyond 255 bytes is
    // cut, and without a window the text is dropped.
    const std::string copy(text.substr(0, kItemTextLimit));
    SendMessageA(GetDlgItem(window_, item), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

void RWinDialog::Initialize(HWND dialog) {
    window_ = dialog;
    if (modal_) SetWindowPos(dialog, HWND_TOPMOST, centre_.x, centre_.y, 0, 0, SWP_NOSIZE);
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&template_));
    // Made at the first run and reused by later ones; the destructor deletes it.
    if (font_ == nullptr) {
        LOGFONTA face{};
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
        font_ = CreateFontIndirectA(&face);
    }
    for (const DialogItemDescription& item : description_.items) {
        HWND control = GetDlgItem(dialog, item.number);
        if (control == nullptr) continue;
        // The control is given the address of the item in the description, not of a copy, and
        // ColorStatic gets it back with GetStaticItem. The items must therefore not move while the
        // window exists.
        if (IsColoredStatic(control)) SetStaticItem(control, &item);
        // The template names only static texts; buttons and edit texts would stay blank.
        if (HasControlText(item.kind)) SetWindowTextA(control, item.text.c_str());
        // Only the resource numbers 0 to 2 name system icons; an icon item with another number
        // gets no icon here.
        if (item.kind == kIconItem && item.resourceID >= 0 && item.resourceID <= 2)
            SendMessageA(control, STM_SETICON,
                         reinterpret_cast<WPARAM>(LoadIconA(nullptr, SystemIcon(item.resourceID))),
                         0);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
}

// Answers the brush for the background of the dialog or a static control. 0 means that no brush
// was chosen, and Windows then uses its own.
INT_PTR RWinDialog::ColorStatic(HDC dc, HWND control) {
    HBRUSH brush = GetShellState().backgroundBrush;
    if (brush == nullptr) {
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return 0;
    }
    LOGBRUSH face{};
    GetObjectA(brush, sizeof face, &face);
    // The text's own background takes the brush's colour, so that no differing box shows behind
    // the letters.
    SetBkColor(dc, face.lbColor);
    const DialogItemDescription* item = GetStaticItem(control);
    if (item == nullptr) return reinterpret_cast<INT_PTR>(brush);
    const uint16_t* text = item->textColor;
    // Colours have 16 bits per channel and RGB takes 8, so the high byte is used: 0x8000 becomes
    // 128. Three zeros leave the text colour as Windows set it.
    if (text[0] != 0 || text[1] != 0 || text[2] != 0)
        SetTextColor(dc, RGB(text[0] >> 8, text[1] >> 8, text[2] >> 8));
    const uint16_t* back = item->backColor;
    // Three zeros here select a black background, with the text drawn over it transparently. Other
    // background values are not used as a colour; they get the shared brush.
    if (back[0] == 0 && back[1] == 0 && back[2] == 0) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetStockObject(BLACK_BRUSH));
    }
    return reinterpret_cast<INT_PTR>(brush);
}

INT_PTR RWinDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Stored before Initialize runs, because the calls made there send messages that come back
        // to this procedure and need the object.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        reinterpret_cast<RWinDialog*>(lParam)->Initialize(dialog);
        return TRUE;
    }
    auto* self = reinterpret_cast<RWinDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no object and are left to the default
    // handling.
    if (self == nullptr) return FALSE;
    switch (message) {
        case WM_COMMAND:
            // Only a modal dialog may be ended with EndDialog. A modeless one counts the command
            // as handled but stays open; Close destroys it.
            if (self->modal_) EndDialog(dialog, static_cast<INT_PTR>(wParam));
            return TRUE;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
            // For the colour messages the procedure's return value is itself the brush, so it is
            // not put in DWLP_MSGRESULT.
            return self->ColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_PAINT:
            PaintFrame(dialog);
            // FALSE lets the default dialog handling of the paint message follow.
            return FALSE;
        case WM_QUERYNEWPALETTE:
        case WM_PALETTECHANGED:
            return RealizeScreenPaletteInWindow(dialog, message, wParam);
        default:
            return FALSE;
    }
}

const DialogTemplate* RWinDialog::TemplateOf(HWND dialog) {
    // The user data of other windows may hold anything, so it is read as a template only when the
    // dialog procedure is this class's own.
    if (dialog == nullptr ||
        GetWindowLongPtrA(dialog, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&Procedure))
        return nullptr;
    return reinterpret_cast<const DialogTemplate*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

void RWinDialog::PaintFrame(HWND dialog) {
    if (GetUISettings().threeDLook != 0 && (GetWindowLongA(dialog, GWL_STYLE) & DS_MODALFRAME) == 0)
        PaintThreeDFrame(dialog);
}

std::unique_ptr<RNativeDialog> NewWinDialog(const DialogTemplate& dialogTemplate) {
    // The nothrow form returns null instead of throwing, so a lack of memory is reported through
    // RaiseFailure like other failures here.
    RNativeDialog* dialog = new (std::nothrow) RWinDialog(dialogTemplate);
    if (dialog == nullptr) RaiseFailure(kFailOutOfMemory);
    return std::unique_ptr<RNativeDialog>(dialog);
}
