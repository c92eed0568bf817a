/*
 * Runs the print dialog from start to end inside PrintDlgA: it creates the window, calls the
 * caller's hook, lets the next queued answer act, and turns the printer box's text into new
 * handles in the caller's record. The window procedure finds the current run through
 * dialogs.running, so only one dialog can run at a time. Answers must be queued before the call;
 * with none waiting, the dialog is cancelled unless the hook has already pressed a button.
 */
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinProfile.h"
#include "winsys/api/WinStyles.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/PrintControl.h"
#include "winsys/kernel/Profile.h"
#include "winsys/printing/PassThrough.h"
#include "winsys/printing/PrinterDrivers.h"
#include "winsys/system/StateReset.h"

// The print dialog: a window with the printer combo as a child whose text is the chosen
// printer. The user's part is played by the queued answers.

namespace {

constexpr char kDialogClass[] = "#32770";
// The printer box only holds the chosen name as its text: a class of its own, not the
// system's combo box.
constexpr char kComboClass[] = "WinsysPrinterBox";
constexpr size_t kNameLimit = 32;

// Lives on PrintDlgA's stack for one call. The value of confirmed counts only once ended is set.
struct DialogRun {
    PRINTDLGA* record = nullptr;
    bool hooked = false;
    bool ended = false;
    bool confirmed = false;
};

struct PrintDialogState {
    // Used once each, in the order queued. The result stands for the last button: true for OK,
    // false for Cancel.
    std::deque<std::function<bool(HWND)>> answers;
    int shown = 0;
    DialogRun* running = nullptr;
};

PrintDialogState dialogs;

// Ties the window and dialogs.running to a scope. End may run twice, by hand and from the
// destructor: the second time there is no window left to destroy.
class RunningDialog {
public:
    RunningDialog(DialogRun* run, HWND dialog) : dialog_(dialog) { dialogs.running = run; }
    ~RunningDialog() { End(); }
    RunningDialog(const RunningDialog&) = delete;
    RunningDialog& operator=(const RunningDialog&) = delete;
    void End() {
        // Cleared before the window is destroyed, so messages sent during destruction go to
        // DefWindowProcA and no longer reach the hook.
        dialogs.running = nullptr;
        if (dialog_) DestroyWindow(dialog_);
        dialog_ = nullptr;
    }

private:
    HWND dialog_;
};

LRESULT DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRun* run = dialogs.running;
    if (!run || message != WM_COMMAND) return DefWindowProcA(window, message, wParam, lParam);
    // The hook sees a command first; a nonzero result means it was handled, and the button is not
    // recorded.
    if (run->hooked && run->record->lpfnPrintHook(window, message, wParam, lParam)) return 0;
    WORD command = LOWORD(wParam);
    if (command == IDOK || command == IDCANCEL) {
        run->ended = true;
        run->confirmed = command == IDOK;
    }
    return 0;
}

// A class already registered under the name is kept with the procedure it has, so later dialogs
// pass straight through.
bool EnsureClass(const char* name, WNDPROC procedure) {
    WNDCLASSA info;
    if (GetClassInfoA(nullptr, name, &info)) return true;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

// Reads one string of a DEVNAMES block, whose offsets count bytes from the start of the block. A
// missing terminator ends the string at the end of the block, and an offset beyond it gives an
// empty string.
std::string DevNamesField(HGLOBAL names, bool driver) {
    if (!names || GlobalSize(names) < sizeof(DEVNAMES)) return {};
    auto block = static_cast<const char*>(GlobalLock(names));
    DEVNAMES header;
    std::memcpy(&header, block, sizeof header);
    size_t offset = driver ? header.wDriverOffset : header.wDeviceOffset;
    size_t size = GlobalSize(names);
    std::string field;
    for (size_t i = offset; i < size && block[i]; ++i) field += block[i];
    GlobalUnlock(names);
    return field;
}

std::string InitialPrinter(const PRINTDLGA& record) {
    std::string named = DevNamesField(record.hDevNames, false);
    if (!named.empty()) return named;
    std::string device = ProfileValue("windows", "device");
    // The printer's name stands before the first comma: "Laser,drv,FILE:" gives "Laser". Without a
    // comma the whole entry is taken.
    return device.substr(0, device.find(','));
}

// Lays the three strings behind the header, each with its terminator, which is what the 3 in the
// size is for. For driver "drv" and device "Laser" the offsets are 8, 12 and 18, and the size is
// 24. The caller owns the block.
HGLOBAL NewDevNames(const std::string& driver, const std::string& device) {
    const std::string port = "FILE:";
    size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + port.size() + 3;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block) return nullptr;
    auto bytes = static_cast<char*>(GlobalLock(block));
    DEVNAMES header{};
    header.wDriverOffset = sizeof(DEVNAMES);
    header.wDeviceOffset = WORD(header.wDriverOffset + driver.size() + 1);
    header.wOutputOffset = WORD(header.wDeviceOffset + device.size() + 1);
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + header.wDriverOffset, driver.c_str(), driver.size() + 1);
    std::memcpy(bytes + header.wDeviceOffset, device.c_str(), device.size() + 1);
    std::memcpy(bytes + header.wOutputOffset, port.c_str(), port.size() + 1);
    GlobalUnlock(block);
    return block;
}

// The device mode the dialog returns: the caller's settings on the chosen printer.
HGLOBAL NewDevMode(HGLOBAL previous, const std::string& device) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    if (!block) return nullptr;
    auto mode = static_cast<DEVMODEA*>(GlobalLock(block));
    // The printer's own values go in first, so that the caller's settings can then replace some of
    // them.
    FillDeviceMode(device, mode);
    // The fields read below all lie before dmCopies, so a shorter block that reaches that far is
    // enough.
    if (previous && GlobalSize(previous) >= offsetof(DEVMODEA, dmCopies)) {
        auto old = static_cast<const DEVMODEA*>(GlobalLock(previous));
        // Only these five settings carry over, each one only if the old block marks it as set.
        mode->dmFields |= old->dmFields & (DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH |
                                           DM_PAPERWIDTH | DM_SCALE);
        if (old->dmFields & DM_ORIENTATION) mode->dmOrientation = old->dmOrientation;
        if (old->dmFields & DM_PAPERSIZE) mode->dmPaperSize = old->dmPaperSize;
        if (old->dmFields & DM_PAPERLENGTH) mode->dmPaperLength = old->dmPaperLength;
        if (old->dmFields & DM_PAPERWIDTH) mode->dmPaperWidth = old->dmPaperWidth;
        if (old->dmFields & DM_SCALE) mode->dmScale = old->dmScale;
        GlobalUnlock(previous);
    }
    GlobalUnlock(block);
    return block;
}

// Replaces the handles in the caller's record. Until both new blocks exist the record is
// untouched, so a failure leaves the caller with the handles it came with.
bool TakeResults(PRINTDLGA* record, const std::string& device) {
    std::string entry = ProfileValue("devices", device.c_str());
    std::string driver = entry.substr(0, entry.find(','));
    if (!IsPrinterDriver(driver.c_str())) return false;
    HGLOBAL mode = NewDevMode(record->hDevMode, device);
    HGLOBAL names = NewDevNames(driver, device);
    if (!mode || !names) {
        if (mode) GlobalFree(mode);
        if (names) GlobalFree(names);
        return false;
    }
    // Freed only now, because NewDevMode has just read the old settings from hDevMode.
    if (record->hDevMode) GlobalFree(record->hDevMode);
    if (record->hDevNames) GlobalFree(record->hDevNames);
    record->hDevMode = mode;
    record->hDevNames = names;
    if (record->Flags & PD_RETURNDC) {
        // The block is movable, so its address holds only while it is locked: the lock lasts until
        // CreateDCA returns.
        auto settings = static_cast<const DEVMODEA*>(GlobalLock(mode));
        record->hDC = CreateDCA(driver.c_str(), device.c_str(), "FILE:", settings);
        GlobalUnlock(mode);
    }
    return true;
}

// Gives at most 32 characters; the buffer's last byte is for the terminator.
std::string WindowText(HWND window) {
    char text[kNameLimit + 1] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace

BOOL PrintDlgA(PRINTDLGA* record) {
    // A hook or an answer that calls PrintDlgA again while the dialog is up gets FALSE.
    if (!record || record->lStructSize != sizeof(PRINTDLGA) || dialogs.running) return FALSE;
    if (!EnsureClass(kDialogClass, DialogProc) || !EnsureClass(kComboClass, DefWindowProcA))
        return FALSE;
    bool setup = record->Flags & PD_PRINTSETUP;
    HWND dialog =
        CreateWindowExA(0, kDialogClass, setup ? "Print Setup" : "Print", WS_POPUP | WS_CAPTION, 0,
                        0, 420, 300, record->hwndOwner, nullptr, nullptr, nullptr);
    if (!dialog) return FALSE;
    // The text of this child is the choice: an answer picks another printer by setting it, and can
    // find the child by its id, cmb4.
    HWND combo =
        CreateWindowExA(0, kComboClass, InitialPrinter(*record).c_str(), WS_CHILD, 80, 20, 240, 24,
                        dialog, reinterpret_cast<HMENU>(uintptr_t(cmb4)), nullptr, nullptr);
    // The hook needs both the flag and a function, and is not used for the setup dialog.
    DialogRun run{record, !setup && (record->Flags & PD_ENABLEPRINTHOOK) && record->lpfnPrintHook};
    // A hook may leave by an exception: the dialog still goes.
    RunningDialog running(&run, dialog);
    ++dialogs.shown;
    if (run.hooked)
        record->lpfnPrintHook(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(record));
    bool confirmed = false;
    if (!dialogs.answers.empty()) {
        // Taken out of the queue before it runs, so an answer may queue others or clear the queue
        // without destroying itself.
        auto answer = std::move(dialogs.answers.front());
        dialogs.answers.pop_front();
        confirmed = answer(dialog);
    }
    // The answer's last button, unless it pressed one itself.
    if (!run.ended && IsWindow(dialog))
        SendMessageA(dialog, WM_COMMAND, confirmed ? IDOK : IDCANCEL, 0);
    // A button that was really pressed outweighs the answer's result: an answer that sends
    // IDCANCEL and then returns true still cancels.
    confirmed = run.ended ? run.confirmed : confirmed;
    // Read before End, which destroys the box along with the dialog.
    std::string device = IsWindow(combo) ? WindowText(combo) : std::string{};
    running.End();
    return confirmed && TakeResults(record, device) ? TRUE : FALSE;
}

void QueuePrintDialogAnswer(std::function<bool(HWND dialog)> answer) {
    dialogs.answers.push_back(std::move(answer));
}

int ShownPrintDialogCount() {
    return dialogs.shown;
}

void ResetPrinting() {
    // Drops answers that were never used, so they cannot reach a later dialog.
    dialogs.answers.clear();
    dialogs.shown = 0;
    ResetPassThrough();
    ResetPrinterDrivers();
}
