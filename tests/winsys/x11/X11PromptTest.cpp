#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/winsys/x11/X11HostFixture.h"
#include "winsys/api/Windows.h"

// After the fixture, whose test framework headers Xlib's macros would break.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The one top-level X window mapped on the display (the dialog); 0 until it is mapped.
Window FindMappedTopLevel(Display* display) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Acts as the user from a thread of its own while the program waits in a prompt: once it
// shows, presses the keys in it, one after another.
void PressInDialog(Display* user, const std::vector<KeySym>& keys) {
    Window dialog = 0;
    for (int tries = 0; tries < 500 && dialog == 0; ++tries) {
        dialog = FindMappedTopLevel(user);
        if (dialog == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (dialog == 0) return;
    XSetInputFocus(user, dialog, RevertToParent, CurrentTime);
    for (KeySym keysym : keys) {
        KeyCode key = XKeysymToKeycode(user, keysym);
        XTestFakeKeyEvent(user, key, True, 0);
        XTestFakeKeyEvent(user, key, False, 0);
    }
    XFlush(user);
}

// The same for text typed before a last key.
void TypeIntoDialog(Display* user, const std::string& text, KeySym last) {
    std::vector<KeySym> keys(text.begin(), text.end());
    keys.push_back(last);
    PressInDialog(user, keys);
}

class X11PromptTest : public X11HostTest {
protected:
    OPENFILENAMEA Dialog(const char* title) {
        OPENFILENAMEA dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.lpstrFile = path_;
        dialog.nMaxFile = sizeof path_;
        dialog.lpstrTitle = title;
        dialog.Flags = OFN_EXPLORER;
        return dialog;
    }

    char path_[MAX_PATH] = "";
};

// Unscripted on a display, the open dialog is a prompt the user types a path into.
TEST_F(X11PromptTest, UnscriptedTheUserTypesThePathAndPressesReturn) {
    OPENFILENAMEA dialog = Dialog("Pick one");
    std::thread user(TypeIntoDialog, user_, std::string("notes"), XK_Return);
    const BOOL chosen = GetOpenFileNameA(&dialog);
    user.join();
    EXPECT_TRUE(chosen);
    const std::string path = path_;
    EXPECT_EQ(path.substr(path.size() - 5), "notes");
}

TEST_F(X11PromptTest, EscapeCancelsThePrompt) {
    OPENFILENAMEA dialog = Dialog("Save here");
    std::thread user(TypeIntoDialog, user_, std::string(), XK_Escape);
    const BOOL chosen = GetSaveFileNameA(&dialog);
    user.join();
    EXPECT_FALSE(chosen);
}

// Unscripted on a display, a message box is a window: Return answers its default button,
// Escape its Cancel.
TEST_F(X11PromptTest, AMessageBoxIsAWindowTheUserAnswers) {
    for (const auto& [key, expected] :
         {std::pair{XK_Return, IDOK}, std::pair{XK_Escape, IDCANCEL}}) {
        std::thread user(TypeIntoDialog, user_, std::string(), key);
        const int answer = MessageBoxA(nullptr, "Go on?", "Question", MB_OKCANCEL);
        user.join();
        EXPECT_EQ(answer, expected);
    }
}

// A box without Cancel ignores Escape, as the system's own does: a question whose default
// is Yes is never answered Yes by the key that means "leave".
TEST_F(X11PromptTest, EscapeDoesNotAnswerABoxWithoutCancel) {
    std::thread user(PressInDialog, user_, std::vector<KeySym>{XK_Escape, XK_Tab, XK_space});
    const int answer = MessageBoxA(nullptr, "Replace it?", "Question", MB_YESNO);
    user.join();
    EXPECT_EQ(answer, IDNO);
    // A box with OK alone takes Escape as OK.
    std::thread again(PressInDialog, user_, std::vector<KeySym>{XK_Escape});
    EXPECT_EQ(MessageBoxA(nullptr, "Done.", "Note", MB_OK), IDOK);
    again.join();
}

}  // namespace
