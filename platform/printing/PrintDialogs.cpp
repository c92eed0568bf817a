// The print and print set-up dialogs of the Windows printer, the hook that adds the
// rasterize pane, and the pane's own dialog procedure.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "platform/printing/RWinPrinter.h"
#include "platform/toolbox/PlatformModal.h"

namespace {

constexpr int kRasterizeBox = 1040;
constexpr int kResolutionCombo = 1041;
// Four typed digits reach at most 9999, which fits the int16_t of a resolution.
constexpr WPARAM kComboTextLimit = 4;
constexpr size_t kResolutionTextLimit = 15;
constexpr WORD kDevModeSpecVersion = 0x30;
constexpr char kPaneTemplate[] = "KVPRINT95";
constexpr int16_t kStandardResolutions[] = {72, 200, 300, 600};

// Both dialog procedures store the printer in the window's user data at WM_INITDIALOG; before that
// the answer is null.
RWinPrinter* PrinterOf(HWND window) {
    return reinterpret_cast<RWinPrinter*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Searches direct children only and answers null when none has the id.
HWND ChildWithId(HWND parent, int id) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongPtrA(child, GWLP_ID) == id) return child;
    return nullptr;
}

// Empty when the dialog has no printer box; a longer name is cut to 63 characters.
std::string ChosenPrinter(HWND dialog) {
    char name[64] = {};
    if (HWND combo = ChildWithId(dialog, cmb4)) GetWindowTextA(combo, name, sizeof name);
    return name;
}

// At most the first `limit` characters of the combo's text.
std::string ComboText(HWND pane, size_t limit) {
    char text[kResolutionTextLimit + 1] = {};
    // The count passed to Windows includes the terminating null, hence the added one: a limit of 4
    // asks for 5.
    GetDlgItemTextA(pane, kResolutionCombo, text, int(std::min(limit, kResolutionTextLimit) + 1));
    return text;
}

// Text that does not begin with a number gives 0.
long ComboNumber(HWND pane) {
    return std::strtol(ComboText(pane, kResolutionTextLimit).c_str(), nullptr, 10);
}

void SetComboNumber(HWND pane, long number) {
    SetDlgItemTextA(pane, kResolutionCombo, std::to_string(number).c_str());
}

// The resolution can be edited only while the rasterize box is checked.
void EnableComboByBox(HWND pane) {
    EnableWindow(GetDlgItem(pane, kResolutionCombo),
                 IsDlgButtonChecked(pane, kRasterizeBox) == BST_CHECKED);
}

}  // namespace

// The standard values up to the maximum, then the maximum itself if it is not among them: 400
// gives 72, 200, 300, 400, while 300 gives 72, 200, 300. A maximum of 0 gives an empty list.
std::vector<int16_t> ResolutionChoices(int16_t maximum) {
    std::vector<int16_t> choices;
    for (int16_t resolution : kStandardResolutions)
        if (resolution <= maximum) choices.push_back(resolution);
    if (std::find(choices.begin(), choices.end(), maximum) == choices.end() && maximum > 0)
        choices.push_back(maximum);
    return choices;
}

// Anything unusable becomes the maximum: with 600, "300" stays 300, but "0", "abc" and "1200" all
// give 600.
int16_t CheckedResolution(const std::string& text, int16_t maximum) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    return value <= 0 || value > maximum ? maximum : int16_t(value);
}

bool RWinPrinter::PrintDialog() {
    return RunDialog(PD_ENABLEPRINTHOOK);
}

bool RWinPrinter::PrintSetupDialog() {
    return RunDialog(PD_PRINTSETUP);
}

bool RWinPrinter::RunDialog(DWORD flags) {
    // The dialog works on a copy, so a new device context or block handle reaches dialog_ only
    // through TakeResults. Handles already in dialog_ are shared by the copy, not duplicated.
    PRINTDLGA record = dialog_;
    record.Flags |= flags;
    record.lpfnPrintHook = (flags & PD_ENABLEPRINTHOOK) ? PrintDialogHook : nullptr;
    PrepareRecord(&record);
    BOOL confirmed;
    {
        // The modal scope ends with the block, before the results are handled.
        PlatformModalScope modal(1);
        confirmed = PrintDlgA(&record);
    }
    // The pane is destroyed together with its parent dialog, so its handle is stale from here on,
    // whether the dialog was confirmed or not.
    optionsDialog_ = nullptr;
    if (!confirmed) {
        ForgetRecordBlocks(record);
        return false;
    }
    TakeResults(&record);
    return true;
}

// A device mode of the driver's size, made when the record has none yet, carrying the
// orientation when one was set.
void RWinPrinter::PrepareRecord(PRINTDLGA* record) {
    if (!record->hDevMode) {
        char folder[MAX_PATH];
        GetSystemDirectoryA(folder, sizeof folder);
        std::string module = std::string(folder) + "\\" + driverName_ + ".DRV";
        // With a mode of 0 ExtDeviceMode only answers how many bytes the driver's device mode
        // needs.
        int size = ExtDeviceMode(nullptr, module.c_str(), nullptr, printerName_.c_str(),
                                 portName_.c_str(), nullptr, nullptr, 0);
        // An answer too small for the structure leaves the record without a device mode, and the
        // dialog opens without one.
        if (size < int(sizeof(DEVMODEA))) return;
        record->hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size_t(size));
        if (!record->hDevMode) return;
        auto mode = static_cast<DEVMODEA*>(GlobalLock(record->hDevMode));
        // The block was zeroed, so copying at most one character less than the field holds keeps
        // the name terminated.
        std::memcpy(mode->dmDeviceName, printerName_.data(),
                    std::min(printerName_.size(), sizeof mode->dmDeviceName - 1));
        mode->dmSpecVersion = kDevModeSpecVersion;
        mode->dmSize = WORD(size);
        GlobalUnlock(record->hDevMode);
    }
    // An orientation_ of 0 means that none was set, and the device mode keeps its own.
    if (orientation_ == 0 || !record->hDevMode) return;
    auto mode = static_cast<DEVMODEA*>(GlobalLock(record->hDevMode));
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = orientation_ == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    GlobalUnlock(record->hDevMode);
}

// A cancelled dialog leaves the record as it was: a device mode made for it goes.
void RWinPrinter::ForgetRecordBlocks(const PRINTDLGA& record) {
    // A block that dialog_ also holds must survive, since the next dialog and the paper queries
    // still use it.
    if (record.hDevMode && record.hDevMode != dialog_.hDevMode) GlobalFree(record.hDevMode);
}

// The record keeps what the dialog returned before the orientation is checked, so that
// nothing is lost when it is refused.
void RWinPrinter::TakeResults(PRINTDLGA* record) {
    // The earlier context is deleted when the dialog returns another one; if both handles are
    // equal, deleting it would destroy the context about to be kept.
    if (dialog_.hDC && dialog_.hDC != record->hDC) DeleteDC(dialog_.hDC);
    dialog_.hDC = record->hDC;
    dialog_.hDevMode = record->hDevMode;
    dialog_.hDevNames = record->hDevNames;
    if (!dialog_.hDevMode) return;
    auto mode = static_cast<const DEVMODEA*>(GlobalLock(dialog_.hDevMode));
    // Both values are copied out before the unlock, as the pointer must not be used after it.
    bool flagged = mode->dmFields & DM_ORIENTATION;
    SHORT orientation = mode->dmOrientation;
    GlobalUnlock(dialog_.hDevMode);
    // Without the flag the orientation field means nothing, so the earlier orientation_ stays.
    if (!flagged) return;
    if (orientation != DMORIENT_PORTRAIT && orientation != DMORIENT_LANDSCAPE)
        RaiseFailure(kFailGeneral);
    orientation_ = orientation;
}

// Returning FALSE lets the common dialog handle the message as usual, so this hook only observes
// commands, while the pane still exists.
UINT_PTR RWinPrinter::PrintDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto record = reinterpret_cast<const PRINTDLGA*>(lParam);
        // PrintDlgA passes its record here, and lCustData holds the printer, set in the
        // constructor. It must be stored before StartDialog, which later messages depend on.
        SetWindowLongPtrA(dialog, GWLP_USERDATA, record->lCustData);
        PrinterOf(dialog)->StartDialog(dialog);
        return TRUE;
    }
    RWinPrinter* printer = PrinterOf(dialog);
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no printer is stored
    // yet.
    if (!printer || message != WM_COMMAND) return FALSE;
    HWND pane = printer->optionsDialog_;
    // The pane's values are taken only on OK, so cancelling keeps the earlier ones, as does a
    // dialog without a pane.
    if (LOWORD(wParam) == IDOK && pane) {
        printer->rasterize_ = IsDlgButtonChecked(pane, kRasterizeBox) == BST_CHECKED;
        printer->rasterizeResolution_ = int16_t(ComboNumber(pane));
    }
    if (LOWORD(wParam) == cmb4 && HIWORD(wParam) == CBN_SELENDOK) printer->PrinterChosen(dialog);
    return FALSE;
}

// Centred on the screen; the pane, when shown, at the bottom left of the client area.
void RWinPrinter::StartDialog(HWND dialog) {
    RECT bounds;
    GetWindowRect(dialog, &bounds);
    int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    // A dialog 400 wide on a screen 1024 wide starts at 312.
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!showRasterizeOption_) return;
    // CreateDialogParamA sends WM_INITDIALOG before it returns, so OptionsDialogProc has already
    // set optionsDialog_ and filled the pane.
    HWND pane = CreateDialogParamA(GetModuleHandleA(nullptr), kPaneTemplate, dialog,
                                   OptionsDialogProc, reinterpret_cast<LPARAM>(this));
    if (!pane) RaiseFailure(kFailNullObject);
    RECT client, paneRect;
    GetClientRect(dialog, &client);
    GetWindowRect(pane, &paneRect);
    // In a client area 300 high, a pane 60 high is put at 240.
    SetWindowPos(pane, nullptr, 0, client.bottom - (paneRect.bottom - paneRect.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The choices for the printer of the print dialog's printer box; the list's height grows
// by one item for each, so that the opened list shows them all.
void RWinPrinter::BuildResolutionChoices(HWND dialog) {
    std::string name = ChosenPrinter(dialog);
    HDC dc = CreateDCA("winspool", name.c_str(), nullptr, nullptr);
    // A printer whose context cannot be made counts as having a maximum of 0, which leaves the
    // list empty.
    maximumResolution_ = dc ? int16_t(GetDeviceCaps(dc, LOGPIXELSX)) : 0;
    if (dc) DeleteDC(dc);
    HWND combo = GetDlgItem(optionsDialog_, kResolutionCombo);
    if (!combo) return;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    RECT bounds;
    GetWindowRect(combo, &bounds);
    const LRESULT itemHeight = SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0);
    for (int16_t resolution : ResolutionChoices(maximumResolution_)) {
        SendMessageA(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(std::to_string(resolution).c_str()));
        bounds.bottom += LONG(itemHeight);
    }
    // The height given to a drop-down combo box includes its open list: a box 20 high with four
    // items of 16 is set to 84.
    SetWindowPos(combo, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RWinPrinter::PrinterChosen(HWND dialog) {
    // Without the pane there is no list to rebuild for the new printer.
    if (!optionsDialog_) return;
    BuildResolutionChoices(dialog);
    if (ComboNumber(optionsDialog_) > maximumResolution_)
        SetComboNumber(optionsDialog_, maximumResolution_);
}

INT_PTR RWinPrinter::OptionsDialogProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto printer = reinterpret_cast<RWinPrinter*>(lParam);
        SetWindowLongPtrA(pane, GWLP_USERDATA, lParam);
        // Must come before BuildResolutionChoices, which finds the combo box through
        // optionsDialog_.
        printer->optionsDialog_ = pane;
        HWND combo = GetDlgItem(pane, kResolutionCombo);
        SendMessageA(combo, CB_SETEXTENDEDUI, TRUE, 0);
        SendMessageA(combo, CB_LIMITTEXT, kComboTextLimit, 0);
        // The pane's parent is the print dialog, which holds the printer box whose name is read.
        printer->BuildResolutionChoices(GetParent(pane));
        CheckDlgButton(pane, kRasterizeBox, printer->rasterize_ ? BST_CHECKED : BST_UNCHECKED);
        // Follows the setting of the check box, whose state it reads.
        EnableComboByBox(pane);
        // The number goes in after the list is built, because CB_RESETCONTENT also empties the
        // edit field.
        SetComboNumber(pane, printer->rasterizeResolution_);
        return TRUE;
    }
    RWinPrinter* printer = PrinterOf(pane);
    if (!printer || message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == kRasterizeBox && HIWORD(wParam) == BN_CLICKED) EnableComboByBox(pane);
    // Typed text is corrected when the focus leaves the box, not at each key, so a number can be
    // typed digit by digit.
    if (LOWORD(wParam) == kResolutionCombo && HIWORD(wParam) == CBN_KILLFOCUS) {
        const std::string typed = ComboText(pane, kComboTextLimit);
        const int16_t checked = CheckedResolution(typed, printer->maximumResolution_);
        // The text is compared, not the number, so "0300" is rewritten as "300", while a text
        // already in plain form is left alone.
        if (typed != std::to_string(checked)) SetComboNumber(pane, checked);
    }
    return TRUE;
}
