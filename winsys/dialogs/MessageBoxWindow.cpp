/*
 * Shows a modal box with a text and a row of buttons and returns the id of the button that ended
 * it. RunMessageBoxWindow starts from a template without controls and passes a MessageBoxRun on
 * its own stack to MessageBoxProc, which adds the controls on WM_INITDIALOG and keeps the pointer
 * in DWLP_USER for later clicks. That pointer stays valid because the dialog call returns only
 * once the box has ended.
 */
#include "winsys/dialogs/MessageBoxWindow.h"

#include "winsys/api/WinControls.h"
#include "winsys/api/WinDialogs.h"
#include "winsys/dialogs/DialogTemplate.h"

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kMargin = 12;

// Borrows the caller's text and button list, so both must outlive the box.
struct MessageBoxRun {
    const char* text;
    const std::vector<int>* buttons;
    int defaultButton;
};

const char* ButtonText(int id) {
    switch (id) {
        case IDCANCEL:
            return "Cancel";
        case IDABORT:
            return "Abort";
        case IDRETRY:
            return "Retry";
        case IDIGNORE:
            return "Ignore";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        default:
            return "OK";
    }
}

bool HasButton(const MessageBoxRun& run, int id) {
    for (int button : *run.buttons)
        if (button == id) return true;
    return false;
}

HWND AddItem(HWND box, const char* kind, const char* text, DWORD style, int id, int x, int y,
             int width, int height) {
    return CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, box,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

INT_PTR MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* run = reinterpret_cast<const MessageBoxRun*>(lParam);
        SetWindowLongPtrA(box, DWLP_USER, lParam);
        RECT client{};
        GetClientRect(box, &client);
        const int width = client.right - client.left;
        const int height = client.bottom - client.top;
        AddItem(box, "STATIC", run->text, SS_LEFT, -1, kMargin, kMargin, width - 2 * kMargin,
                height - 3 * kMargin - kButtonHeight);
        // Sets the row against the right margin; the final 8 takes back the gap after the last
        // button. With width 400 and two buttons, x starts at 220 and the last one ends at 388, 12
        // from the edge.
        int x = width - kMargin - static_cast<int>(run->buttons->size()) * (kButtonWidth + 8) + 8;
        for (int id : *run->buttons) {
            const DWORD style =
                (id == run->defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
            HWND button = AddItem(box, "BUTTON", ButtonText(id), style, id, x,
                                  height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
            if (id == run->defaultButton) SetFocus(button);
            x += kButtonWidth + 8;
        }
        SendMessageA(box, DM_SETDEFID, static_cast<WPARAM>(run->defaultButton), 0);
        // FALSE keeps the focus set on the default button above; TRUE would let the dialog manager
        // choose the control itself.
        return FALSE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const auto* run = reinterpret_cast<const MessageBoxRun*>(GetWindowLongPtrA(box, DWLP_USER));
        int id = LOWORD(wParam);
        // Escape and the close box mean Cancel; a box without that button ignores them,
        // unless OK is its only button.
        if (id == IDCANCEL && run != nullptr && !HasButton(*run, IDCANCEL)) {
            // A Yes and No box stays open here, while a box with OK alone answers IDOK.
            if (!(run->buttons->size() == 1 && HasButton(*run, IDOK))) return TRUE;
            id = IDOK;
        }
        EndDialog(box, id);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int RunMessageBoxWindow(HWND owner, const char* text, const char* caption,
                        const std::vector<int>& buttons, int defaultButton, int fallback) {
    // The template must live until the dialog call below has read it, so it is held in a local.
    const std::vector<BYTE> frame = EmptyDialogTemplate(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 240, 90, caption);
    MessageBoxRun run{text, &buttons, defaultButton};
    const INT_PTR answer =
        DialogBoxIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(frame.data()), owner,
                                MessageBoxProc, reinterpret_cast<LPARAM>(&run));
    // A box that no input can reach ends as Cancel, or with its default button.
    for (int id : buttons)
        if (id == answer) return id;
    // Reached when the answer is no listed button, such as the -1 of a dialog that could not be
    // created.
    return fallback;
}
