// The print and print set-up dialogs of the Windows printer, the hook that adds the
// rasterize pane, and the pane's own procedure.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "platform/printing/RWinPrinter.h"
#include "platform/toolbox/PlatformModal.h"

namespace {

constexpr int kRasterizeBox = 1040;
constexpr int kResolutionCombo = 1041;
constexpr WORD kButtonClicked = 0;
constexpr WORD kComboKillFocus = 4;
constexpr size_t kComboTextLimit = 4;
constexpr size_t kResolutionTextLimit = 15;
constexpr WORD kDevModeSpecVersion = 0x30;
constexpr char kPaneClass[] = "KVPRINT95";
constexpr int kPaneWidth = 160;
constexpr int kPaneHeight = 48;
constexpr int16_t kStandardResolutions[] = {72, 200, 300, 600};

RWinPrinter* PrinterOf(HWND window) {
    return reinterpret_cast<RWinPrinter*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

HWND ChildWithId(HWND parent, int id) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongPtrA(child, GWLP_ID) == id) return child;
    return nullptr;
}

std::string ChosenPrinter(HWND dialog) {
    char name[64] = {};
    if (HWND combo = ChildWithId(dialog, cmb4)) GetWindowTextA(combo, name, sizeof name);
    return name;
}

bool RegisterPaneClass() {
    WNDCLASSA existing;
    if (GetClassInfoA(nullptr, kPaneClass, &existing)) return true;
    WNDCLASSA paneClass{};
    paneClass.lpfnWndProc = RWinPrinter::OptionsPaneProc;
    paneClass.lpszClassName = kPaneClass;
    return RegisterClassA(&paneClass) != 0;
}

}  // namespace

std::vector<int16_t> ResolutionChoices(int16_t maximum) {
    std::vector<int16_t> choices;
    for (int16_t resolution : kStandardResolutions)
        if (resolution <= maximum) choices.push_back(resolution);
    if (std::find(choices.begin(), choices.end(), maximum) == choices.end() && maximum > 0)
        choices.push_back(maximum);
    return choices;
}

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
    PRINTDLGA record = dialog_;
    record.Flags |= flags;
    record.lpfnPrintHook = (flags & PD_ENABLEPRINTHOOK) ? PrintDialogHook : nullptr;
    PrepareRecord(&record);
    BOOL confirmed;
    {
        PlatformModalScope modal(1);
        confirmed = PrintDlgA(&record);
    }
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
        int size = ExtDeviceMode(nullptr, module.c_str(), nullptr, printerName_.c_str(),
                                 portName_.c_str(), nullptr, nullptr, 0);
        if (size < int(sizeof(DEVMODEA))) return;
        record->hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size_t(size));
        if (!record->hDevMode) return;
        auto mode = static_cast<DEVMODEA*>(GlobalLock(record->hDevMode));
        std::memcpy(mode->dmDeviceName, printerName_.data(),
                    std::min(printerName_.size(), sizeof mode->dmDeviceName - 1));
        mode->dmSpecVersion = kDevModeSpecVersion;
        mode->dmSize = WORD(size);
        GlobalUnlock(record->hDevMode);
    }
    if (orientation_ == 0 || !record->hDevMode) return;
    auto mode = static_cast<DEVMODEA*>(GlobalLock(record->hDevMode));
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = orientation_ == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    GlobalUnlock(record->hDevMode);
}

// A cancelled dialog leaves the record as it was: a device mode made for it goes.
void RWinPrinter::ForgetRecordBlocks(const PRINTDLGA& record) {
    if (record.hDevMode && record.hDevMode != dialog_.hDevMode) GlobalFree(record.hDevMode);
}

// The record keeps what the dialog returned before the orientation is checked, so that
// nothing is lost when it is refused.
void RWinPrinter::TakeResults(PRINTDLGA* record) {
    if (dialog_.hDC && dialog_.hDC != record->hDC) DeleteDC(dialog_.hDC);
    dialog_.hDC = record->hDC;
    dialog_.hDevMode = record->hDevMode;
    dialog_.hDevNames = record->hDevNames;
    if (!dialog_.hDevMode) return;
    auto mode = static_cast<const DEVMODEA*>(GlobalLock(dialog_.hDevMode));
    bool flagged = mode->dmFields & DM_ORIENTATION;
    SHORT orientation = mode->dmOrientation;
    GlobalUnlock(dialog_.hDevMode);
    if (!flagged) return;
    if (orientation != DMORIENT_PORTRAIT && orientation != DMORIENT_LANDSCAPE)
        RaiseFailure(kFailGeneral);
    orientation_ = orientation;
}

UINT_PTR RWinPrinter::PrintDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto record = reinterpret_cast<const PRINTDLGA*>(lParam);
        SetWindowLongPtrA(dialog, GWLP_USERDATA, record->lCustData);
        PrinterOf(dialog)->StartDialog(dialog);
        return TRUE;
    }
    RWinPrinter* printer = PrinterOf(dialog);
    if (!printer || message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK && printer->optionsDialog_) {
        printer->rasterize_ = printer->options_.checked;
        std::string text = printer->options_.comboText.substr(0, kResolutionTextLimit);
        printer->rasterizeResolution_ = int16_t(std::atoi(text.c_str()));
    }
    if (LOWORD(wParam) == cmb4 && HIWORD(wParam) == CBN_SELENDOK) printer->PrinterChosen(dialog);
    return FALSE;
}

void RWinPrinter::StartDialog(HWND dialog) {
    RECT bounds;
    GetWindowRect(dialog, &bounds);
    int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!showRasterizeOption_) return;
    RECT client;
    GetClientRect(dialog, &client);
    HWND pane = RegisterPaneClass() ? CreateWindowExA(0, kPaneClass, "", WS_CHILD | WS_VISIBLE, 0,
                                                      client.bottom - kPaneHeight, kPaneWidth,
                                                      kPaneHeight, dialog, nullptr, nullptr, this)
                                    : nullptr;
    if (!pane) RaiseFailure(kFailNullObject);
}

void RWinPrinter::BuildResolutionChoices(HWND dialog) {
    std::string name = ChosenPrinter(dialog);
    HDC dc = CreateDCA("winspool", name.c_str(), nullptr, nullptr);
    maximumResolution_ = dc ? int16_t(GetDeviceCaps(dc, LOGPIXELSX)) : 0;
    if (dc) DeleteDC(dc);
    options_.choices = ResolutionChoices(maximumResolution_);
}

void RWinPrinter::PrinterChosen(HWND dialog) {
    BuildResolutionChoices(dialog);
    if (!optionsDialog_) return;
    long shown = std::strtol(options_.comboText.c_str(), nullptr, 10);
    if (shown > maximumResolution_) options_.comboText = std::to_string(maximumResolution_);
}

LRESULT RWinPrinter::OptionsPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto printer = static_cast<RWinPrinter*>(create->lpCreateParams);
        SetWindowLongPtrA(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(printer));
        printer->optionsDialog_ = pane;
        printer->BuildResolutionChoices(GetParent(pane));
        printer->options_.checked = printer->rasterize_;
        printer->options_.comboEnabled = printer->rasterize_;
        printer->options_.comboText =
            std::to_string(printer->rasterizeResolution_).substr(0, kComboTextLimit);
        return 0;
    }
    RWinPrinter* printer = PrinterOf(pane);
    if (!printer || message != WM_COMMAND) return DefWindowProcA(pane, message, wParam, lParam);
    RasterizeOptions& options = printer->options_;
    if (LOWORD(wParam) == kRasterizeBox && HIWORD(wParam) == kButtonClicked) {
        options.checked = !options.checked;
        options.comboEnabled = options.checked;
    }
    if (LOWORD(wParam) == kResolutionCombo && HIWORD(wParam) == kComboKillFocus) {
        options.comboText = options.comboText.substr(0, kComboTextLimit);
        options.comboText =
            std::to_string(CheckedResolution(options.comboText, printer->maximumResolution_));
    }
    return 0;
}
