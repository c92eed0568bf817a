/*
 * Answers message boxes and beeps and keeps a record of both. A box takes the next queued answer
 * if there is one; otherwise it takes its default button, or the user's choice when a host can
 * show a window. The box is recorded with its answer in either case. The references handed out
 * show the live lists, so later calls and resets change them.
 */
#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>

#include "winsys/control/WinsysControl.h"
#include "winsys/dialogs/MessageBoxWindow.h"
#include "winsys/painting/HostAccess.h"
#include "winsys/system/StateReset.h"

namespace {

struct Recorded {
    std::vector<ShownMessageBox> messageBoxes;
    std::deque<int> answers;
    std::vector<UINT> beeps;
};

Recorded recorded;

// The buttons of each message box type, left to right.
std::vector<int> Buttons(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        default:
            return {IDOK};
    }
}

int DefaultButton(UINT type) {
    std::vector<int> buttons = Buttons(type);
    // The default-button bits count in steps of 0x100, so the shift gives an index: MB_YESNO with
    // MB_DEFBUTTON2 gives 1, which is IDNO. An index past the last button falls back to the first.
    size_t index = (type & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0];
}

}  // namespace

// A message box without caption is titled "Error", as Windows titles it.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string shownText = text != nullptr ? text : "";
    const std::string shownCaption = caption != nullptr ? caption : "Error";
    int answer = DefaultButton(type);
    // A queued answer is used as it is, without a check that the box has such a button, and
    // neither prints nor opens a window.
    if (!recorded.answers.empty()) {
        answer = recorded.answers.front();
        recorded.answers.pop_front();
    } else {
        // Unscripted, the text also reaches whoever started the program; on a display the
        // box is a window the user answers.
        std::fprintf(stderr, "%s\n", shownText.c_str());
        if (IsHostInstalled()) {
            const std::vector<int> buttons = Buttons(type);
            // A box with a Cancel button passes IDCANCEL as the last argument; one without, such
            // as MB_YESNO, passes its default answer.
            const bool cancels =
                std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end();
            answer = RunMessageBoxWindow(owner, shownText.c_str(), shownCaption.c_str(), buttons,
                                         answer, cancels ? IDCANCEL : answer);
        }
    }
    recorded.messageBoxes.push_back({owner, shownText, shownCaption, type, answer});
    return answer;
}

BOOL MessageBeep(UINT type) {
    recorded.beeps.push_back(type);
    return TRUE;
}

const std::vector<ShownMessageBox>& ShownMessageBoxes() {
    return recorded.messageBoxes;
}
void QueueMessageBoxAnswer(int answer) {
    recorded.answers.push_back(answer);
}
const std::vector<UINT>& RecordedBeeps() {
    return recorded.beeps;
}

void ResetRecords() {
    // Queued answers that were not used are dropped too.
    recorded = Recorded{};
}
