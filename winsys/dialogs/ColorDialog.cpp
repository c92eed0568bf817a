// The colour dialog, headless: it takes the scripted answers queued for it.

#include <deque>
#include <vector>

#include "winsys/api/CommDlg.h"
#include "winsys/control/ColorDialogScript.h"

namespace {

// Answers are used up in the order they were queued, one for each dialog that gets as far as
// TakeAnswer.
std::deque<ColorDialogAnswer> gAnswers;
ColorDialogRequest gLastRequest;

// The hook's dialog: it sees each message first, its WM_INITDIALOG carrying the record.
INT_PTR HookedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* record = reinterpret_cast<CHOOSECOLORA*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        record = reinterpret_cast<CHOOSECOLORA*>(lParam);
        // Kept in the dialog so that later messages find the record too. Messages that arrive
        // before WM_INITDIALOG find null and do not reach the hook.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    }
    if (record == nullptr) return FALSE;
    return static_cast<INT_PTR>(record->lpfnHook(dialog, message, wParam, lParam));
}

// The dialog keeps a pointer to the record, which must outlive it; ChooseColorA destroys the
// dialog before it returns.
HWND MakeHookedDialog(CHOOSECOLORA& record) {
    // An empty popup of 200 x 120 dialog units titled "Color".
    static const std::vector<BYTE> kTemplate = [] {
        std::vector<BYTE> bytes;
        auto word = [&](WORD value) {
            bytes.push_back(static_cast<BYTE>(value));
            bytes.push_back(static_cast<BYTE>(value >> 8));
        };
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        word(static_cast<WORD>(style));
        word(static_cast<WORD>(style >> 16));
        // In DLGTEMPLATE order: extended style (two words), item count, x, y, width, height, no
        // menu, default class, then the title with its terminator.
        for (int value :
             {0, 0, 0, 0, 0, 200, 120, 0, 0, int{'C'}, int{'o'}, int{'l'}, int{'o'}, int{'r'}, 0})
            word(static_cast<WORD>(value));
        return bytes;
    }();
    return CreateDialogIndirectParamA(
        nullptr, reinterpret_cast<const DLGTEMPLATE*>(kTemplate.data()), record.hwndOwner,
        HookedProc, reinterpret_cast<LPARAM>(&record));
}

BOOL TakeAnswer(CHOOSECOLORA& dialog) {
    // An empty queue counts as a cancelled dialog.
    if (gAnswers.empty()) return FALSE;
    const ColorDialogAnswer answer = gAnswers.front();
    gAnswers.pop_front();
    if (answer.cancel) return FALSE;
    // Drops the top byte, leaving blue, green and red.
    dialog.rgbResult = answer.color & 0xFFFFFF;
    return TRUE;
}

}  // namespace

BOOL ChooseColorA(LPCHOOSECOLORA dialog) {
    if (dialog == nullptr || dialog->lStructSize != sizeof(CHOOSECOLORA) ||
        dialog->lpCustColors == nullptr)
        return FALSE;
    // Recorded before the answer is taken, so a cancelled dialog leaves its request behind as
    // well. A call refused above keeps the earlier one.
    gLastRequest = {};
    gLastRequest.flags = dialog->Flags;
    gLastRequest.initial = (dialog->Flags & CC_RGBINIT) ? dialog->rgbResult : 0;
    for (int i = 0; i < 16; ++i) gLastRequest.custom[i] = dialog->lpCustColors[i];
    HWND hooked = nullptr;
    if ((dialog->Flags & CC_ENABLEHOOK) && dialog->lpfnHook != nullptr) {
        // Created first so that the hook gets its WM_INITDIALOG before the colour is chosen. If
        // creation fails, no answer is used up.
        hooked = MakeHookedDialog(*dialog);
        if (hooked == nullptr) return FALSE;
    }
    const BOOL chosen = TakeAnswer(*dialog);
    if (hooked != nullptr) DestroyWindow(hooked);
    return chosen;
}

void QueueColorDialogAnswer(const ColorDialogAnswer& answer) {
    gAnswers.push_back(answer);
}

const ColorDialogRequest& GetLastColorDialogRequest() {
    return gLastRequest;
}

void ResetColorDialog() {
    gAnswers.clear();
    gLastRequest = {};
}
