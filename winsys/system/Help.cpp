/*
 * Stands in for the help viewer by recording the WinHelpA calls for later reading. While the
 * viewer is set as unavailable, calls fail with ERROR_MOD_NOT_FOUND and are not recorded.
 */
#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/system/StateReset.h"

namespace {

struct HelpState {
    std::vector<HelpCall> calls;
    bool available = true;
};

HelpState help;

}  // namespace

BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    if (!help.available) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    HelpCall call{owner, helpFile != nullptr ? helpFile : "", command, data, ""};
    // Only HELP_PARTIALKEY has its data read as a pointer to a string; otherwise it is kept as a
    // number.
    if (command == HELP_PARTIALKEY && data != 0) call.key = reinterpret_cast<const char*>(data);
    help.calls.push_back(call);
    return TRUE;
}

const std::vector<HelpCall>& RecordedHelpCalls() {
    return help.calls;
}

void SetHelpViewerAvailable(bool available) {
    help.available = available;
}

void ResetHelp() {
    help = HelpState{};
}
