#include <cstdio>
#include <deque>

#include "winsys/control/WinsysControl.h"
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
    size_t index = (type & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0];
}

}  // namespace

// A message box without caption is titled "Error", as Windows titles it.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    int answer = DefaultButton(type);
    if (!recorded.answers.empty()) {
        answer = recorded.answers.front();
        recorded.answers.pop_front();
    }
    recorded.messageBoxes.push_back(
        {owner, text != nullptr ? text : "", caption != nullptr ? caption : "Error", type, answer});
    // Without a display the box's text still reaches whoever started the program.
    if (!IsHostInstalled()) std::fprintf(stderr, "%s\n", recorded.messageBoxes.back().text.c_str());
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
    recorded = Recorded{};
}
