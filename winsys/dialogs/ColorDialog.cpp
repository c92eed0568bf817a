// The colour dialog, headless: it takes the scripted answers queued for it.

#include <deque>

#include "winsys/api/CommDlg.h"
#include "winsys/control/ColorDialogScript.h"

namespace {

std::deque<ColorDialogAnswer> gAnswers;
ColorDialogRequest gLastRequest;

}  // namespace

BOOL ChooseColorA(LPCHOOSECOLORA dialog) {
    if (dialog == nullptr || dialog->lStructSize != sizeof(CHOOSECOLORA) ||
        dialog->lpCustColors == nullptr)
        return FALSE;
    gLastRequest = {};
    gLastRequest.flags = dialog->Flags;
    gLastRequest.initial = (dialog->Flags & CC_RGBINIT) ? dialog->rgbResult : 0;
    for (int i = 0; i < 16; ++i) gLastRequest.custom[i] = dialog->lpCustColors[i];
    if (gAnswers.empty()) return FALSE;
    const ColorDialogAnswer answer = gAnswers.front();
    gAnswers.pop_front();
    if (answer.cancel) return FALSE;
    dialog->rgbResult = answer.color & 0xFFFFFF;
    return TRUE;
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
