#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "tests/components/ComponentParametersRoad.h"
#include "tests/winsys/x11/XvfbServer.h"
#include "winsys/control/DisplayHost.h"
#include "winsys/control/WinsysControl.h"

// Xlib's macros (None, Bool) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "winsys/x11/X11Host.h"

namespace {

// The same user path with the dialogs shown on a private X server, and the user's input
// given as the server's synthetic input from a connection of the test's own. The tests
// fail when the server cannot start on CI (CI set) and are skipped elsewhere.
class ComponentParametersXRoadTest : public ComponentParametersRoadTest {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<XvfbServer>();
        if (!server_->Start(failure_)) server_.reset();
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        if (!server_) {
            if (std::getenv("CI") != nullptr) FAIL() << failure_;
            GTEST_SKIP() << "no X server for the display tests: " << failure_;
        }
        user_ = XOpenDisplay(server_->Name().c_str());
        ASSERT_NE(user_, nullptr);
        ComponentParametersRoadTest::SetUp();
    }
    void TearDown() override {
        if (!server_) return;
        ComponentParametersRoadTest::TearDown();
        UseHeadlessDisplay();
        if (user_ != nullptr) XCloseDisplay(user_);
    }

    void ShowOnDisplay() override {
        setenv("DISPLAY", server_->Name().c_str(), 1);
        ASSERT_TRUE(UseX11DisplayIfAvailable());
    }
    // Input sent before the server has mapped the dialog would reach the window below.
    void DialogShown(RWindow* dialog) override {
        const Window shown =
            CurrentX11Host()->XWindowOf(test_support::ScriptedDialogApplication::HandleOf(dialog));
        ASSERT_TRUE(Taken([&] {
            XWindowAttributes attributes;
            return XGetWindowAttributes(user_, shown, &attributes) != 0 &&
                   attributes.map_state == IsViewable;
        })) << "the dialog shows on the display";
    }

    void MoveMouse(POINT at) override {
        XTestFakeMotionEvent(user_, 0, at.x, at.y, 0);
        ASSERT_TRUE(Taken([at] {
            POINT now{};
            GetCursorPos(&now);
            return now.x == at.x && now.y == at.y;
        })) << at.x
            << "," << at.y;
    }
    void PressButton(bool down) override {
        XTestFakeButtonEvent(user_, Button1, down ? True : False, 0);
        ASSERT_TRUE(Taken([down] { return (GetAsyncKeyState(VK_LBUTTON) < 0) == down; }));
    }
    void TypeKey(int virtualKey) override {
        ASSERT_EQ(virtualKey, VK_BACK) << "the only key the road types by itself";
        Strike(XK_BackSpace, VK_BACK);
    }
    // Letters and digits, capitals with the shift key.
    void TypeCharacter(char character) override {
        const bool shifted = std::isupper(static_cast<unsigned char>(character)) != 0;
        if (shifted) Hold(XK_Shift_L, VK_SHIFT, true);
        Strike(static_cast<KeySym>(std::tolower(static_cast<unsigned char>(character))),
               std::toupper(static_cast<unsigned char>(character)));
        if (shifted) Hold(XK_Shift_L, VK_SHIFT, false);
    }

private:
    // Waits, at most two seconds, until winsys has taken from the server what makes the
    // condition hold. Only the display's input is read: messages wait for the dialog.
    bool Taken(const std::function<bool()>& done) {
        XSync(user_, False);
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > 2000) return false;
            CurrentX11Host()->WaitForInput(10);
        }
        return true;
    }
    void Hold(KeySym keysym, int virtualKey, bool down) {
        XTestFakeKeyEvent(user_, XKeysymToKeycode(user_, keysym), down ? True : False, 0);
        ASSERT_TRUE(Taken([=] { return (GetAsyncKeyState(virtualKey) < 0) == down; }))
            << virtualKey;
    }
    void Strike(KeySym keysym, int virtualKey) {
        Hold(keysym, virtualKey, true);
        Hold(keysym, virtualKey, false);
    }

    inline static std::unique_ptr<XvfbServer> server_;
    inline static std::string failure_;
    Display* user_ = nullptr;
};

// The user edits the component in its own view on the display; OK leaves the values in
// the extension's buffer, and the stored block reads back equal.
TEST_F(ComponentParametersXRoadTest, TheUsersEditsReachTheExtensionsBuffer) {
    EditEveryKindAndConfirm();
}

// The pane of a library on the display takes the user's clicks and typing.
TEST_F(ComponentParametersXRoadTest, TheNativePaneEditsTheComponentOfALibrary) {
    EditTheNativePaneAndConfirm(true);
}

}  // namespace
