#include <gtest/gtest.h>

#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "platform/dialogs/DialogItemClasses.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/RWinDialog.h"
#include "winsys/api/Windows.h"
#include "winsys/control/WindowHost.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace {

constexpr int16_t kColourDialog = 900;
constexpr int16_t kAlertWithoutItems = 901;

class NativeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWinsys();
        UseVirtualClock(1000);
        RegisterColoredStaticClass();
        RegisterPictureItemClass();
        file_ = OpenResourceFile((std::string(VELMORA_TEST_RESOURCES) + "/platform.rsrc").c_str());
        ASSERT_NE(file_, nullptr);
        SetCurrentResourceFile(file_);
    }
    void TearDown() override {
        CloseResourceFile(file_);
        ResetWinsys();
    }

    static std::string TextOf(HWND window) {
        char text[64] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

    CatchFrame outermost_;
    RResourceFile* file_ = nullptr;
};

TEST_F(NativeDialogTest, AModelessDialogShowsItsItemsWithTheirColours) {
    DialogTemplate dialog;
    dialog.LoadDialog(kColourDialog);
    const DialogDescription& description = dialog.Description();
    ASSERT_EQ(description.items.size(), 4u);
    EXPECT_EQ(description.title, "Colours");
    EXPECT_FALSE(description.items[0].hasColors) << "a button's colour entry is skipped";
    EXPECT_TRUE(description.items[2].hasColors);

    dialog.ShowModeless();
    EXPECT_TRUE(description.modal) << "the modal flag is set again";
    std::pair<const void*, HWND> wanted{&description, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto* found = reinterpret_cast<std::pair<const void*, HWND>*>(data);
            if (GetWindowLongPtrA(window, GWLP_USERDATA) ==
                reinterpret_cast<LONG_PTR>(found->first))
                found->second = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&wanted));
    HWND window = wanted.second;
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);

    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 1))) << "modeless buttons start hidden";
    EXPECT_EQ(TextOf(GetDlgItem(window, 2)), "Keep");
    EXPECT_EQ(TextOf(GetDlgItem(window, 3)), "Red text");
    EXPECT_EQ(GetStaticItem(GetDlgItem(window, 3)), &description.items[2]);
    EXPECT_EQ(GetStaticItem(GetDlgItem(window, 2)), nullptr);

    // Red ink in the coloured text, none in the plain one.
    const auto redPixels = [window](int item) {
        RECT dialogRect, area;
        GetWindowRect(window, &dialogRect);
        GetWindowRect(GetDlgItem(window, item), &area);
        const WindowSurface* surface = GetWindowSurface(window);
        int count = 0;
        for (int y = area.top - dialogRect.top; y < area.bottom - dialogRect.top; ++y)
            for (int x = area.left - dialogRect.left; x < area.right - dialogRect.left; ++x)
                if (surface->pixels[y * surface->width + x] == 0xFF0000u) ++count;
        return count;
    };
    EXPECT_GT(redPixels(3), 0);
    EXPECT_EQ(redPixels(4), 0);
    EXPECT_TRUE(WriteSurfacePng((::testing::TempDir() + "colour-dialog.png").c_str(),
                                *GetWindowSurface(window)));

    dialog.Close();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(NativeDialogTest, MissingResourcesFailOrLeaveTheAlertUnloaded) {
    DialogTemplate dialog;
    const std::optional<CaughtFailure> failure = CatchFailure([&] { dialog.LoadDialog(1); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kFailNullObject);

    DialogTemplate alert;
    alert.LoadAlert(1);
    EXPECT_FALSE(alert.IsLoaded());
    EXPECT_EQ(alert.RunModal(), 0);

    // An alert whose item list is missing.
    DialogTemplate itemless;
    const std::optional<CaughtFailure> missing =
        CatchFailure([&] { itemless.LoadAlert(kAlertWithoutItems); });
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->code, kFailNullObject);
}

}  // namespace
