/*
 * Checks a mixed set of toolbox services: warnings and beeps, file names, the platform modal flag,
 * the choice of the 3D control library, the version test, and saving the focused view. Much of
 * this is global state, such as the Windows version, the UI settings and the focused view, so the
 * tests set it explicitly before each query. The focus tests follow one reference from
 * SaveFocusedView through RestoreFocusedView, with the view alive, destroyed or absent.
 */
#include <cstdlib>

#include "foundation/events/ViewInterface.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/PlatformHooks.h"
#include "platform/toolbox/FocusSaving.h"
#include "platform/toolbox/PlatformModal.h"
#include "platform/toolbox/ToolboxMessages.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/platform/ToolboxTestSupport.h"

namespace {

using test_support::ToolboxTest;

TEST_F(ToolboxTest, AMissingDataFileIsToldInAWarning) {
    InstallExecutableStrings();
    ShowDataFileMissingMessage("velmora.DTA");
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    const ShownMessageBox& box = ShownMessageBoxes()[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.type, MB_ICONWARNING);
    EXPECT_EQ(box.text,
              "Could not find the 'velmora.DTA' File. \n\nMake sure that your application and "
              "your .DTA file have the same name.");
}

TEST_F(ToolboxTest, BeepsAndUnimplementedOperations) {
    BeepAlert();
    EXPECT_EQ(RecordedBeeps(), std::vector<UINT>{MB_OK});
    EXPECT_EQ(RaisedCode([] { FailAbstractCall(); }), kFailNotImplemented);
}

TEST_F(ToolboxTest, APathIsReducedToItsFileName) {
    InstallPlatformHooks();
    RString255 path("/home/user/scenes/garden.scn");
    ReducePathToFileName(path);
    // Forward slashes count as separators, and the string is shortened in place.
    EXPECT_STREQ(path.GetBuffer(), "garden.scn");
}

TEST(PlatformModalTest, ScopesNestAndRestoreOnce) {
    EXPECT_FALSE(IsInPlatformModal());
    {
        PlatformModalScope outer(1);
        EXPECT_TRUE(IsInPlatformModal());
        {
            // A scope sets its own value whatever is in force, so a 0 inside the outer 1 turns the
            // flag off for a while.
            PlatformModalScope inner(0);
            EXPECT_FALSE(IsInPlatformModal());
            inner.Restore();
            EXPECT_TRUE(IsInPlatformModal());
            // This scope begins after inner has put the 1 back, so 1 is the value it saves.
            PlatformModalScope later(0);
            // The early restore is not repeated when inner ends after later began.
            later.Restore();
        }
        EXPECT_TRUE(IsInPlatformModal());
    }
    EXPECT_FALSE(IsInPlatformModal());
}

TEST_F(ToolboxTest, The3DLibraryIsOnlyForOlderVersions) {
    GetUISettings().threeDLook = 1;
    // Versions are major * 100 + minor: 400 is 4.00 and 351 is 3.51. At 4.00 the library is not
    // used even with the 3D look switched on.
    gWindowsVersion.version = 400;
    EXPECT_FALSE(UsesCtl3D(false));
    InitCtl3D();
    EXPECT_EQ(GetCtl3DLibrary(), nullptr);

    gWindowsVersion.version = 351;
    EXPECT_TRUE(UsesCtl3D(false));
    // The library is absent here: nothing is bound and the program goes on without it.
    InitCtl3D();
    EXPECT_EQ(GetCtl3DLibrary(), nullptr);
    EXPECT_EQ(GetCtl3DNamedEntries().subclassDialog, nullptr);
    EXPECT_EQ(GetCtl3DOrdinalEntry(3), nullptr);
    // Version and setting are the same as when false was passed above. Asked with true while no
    // library is loaded, the answer is no.
    EXPECT_FALSE(UsesCtl3D(true));
    EndCtl3D();

    GetUISettings().threeDLook = 0;
    EXPECT_FALSE(UsesCtl3D(false));
}

TEST_F(ToolboxTest, TheShellLookFollowsTheVersionReadAtStartUp) {
    EXPECT_TRUE(IsWindowsVersion4OrLater());
    // 399 is the highest value below the limit of 400.
    gWindowsVersion.version = 399;
    EXPECT_FALSE(IsWindowsVersion4OrLater());
}

// Makes itself the focused view and counts the requests, so a test can tell a restore that went
// through Focus from a pointer merely put back. The other overrides exist only because the
// interface demands them.
class FocusView : public RViewInterface {
public:
    bool Focus(bool) override {
        ++focused;
        SetFocusedView(this);
        return true;
    }
    void GetLocalExtent(LongRect*) override {}
    bool ContainsPoint(const LongPoint&) override { return false; }
    void ScreenToLocal(const ShortPoint&, LongPoint*) override {}
    void LocalToRoot(LongPoint*) override {}
    void RootToLocal(LongPoint*) override {}
    void UpdateNow() override {}
    RGDPort* GetPort() override { return nullptr; }

    int focused = 0;
};

TEST_F(ToolboxTest, TheSavedFocusIsRestored) {
    FocusView view;
    SetFocusedView(&view);
    FocusRef* saved = SaveFocusedView();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetView(), &view);
    EXPECT_EQ(saved->GetCount(), 1u);
    // Saving the same view again gives the same reference with its count raised. The Release below
    // takes back that second save and leaves the first for RestoreFocusedView.
    EXPECT_EQ(SaveFocusedView(), saved);
    saved->Release();

    // The focus is cleared so that the restore has something to do.
    SetFocusedView(nullptr);
    RestoreFocusedView(&saved);
    EXPECT_EQ(saved, nullptr);
    EXPECT_EQ(view.focused, 1);
    EXPECT_EQ(GetFocusedView(), &view);
    // The restore gave up its hold, but the view's reference object remains until the view is
    // reported destroyed.
    EXPECT_EQ(FocusRef::ForView(&view)->GetCount(), 0u);
    // FocusView does not report its own end, so the test must do it before the local view goes out
    // of scope.
    FocusRef::ViewDestroyed(&view);
    SetFocusedView(nullptr);
}

TEST_F(ToolboxTest, AFocusSavedForAViewThatIsGoneIsCleared) {
    auto* view = new FocusView;
    SetFocusedView(view);
    FocusRef* saved = SaveFocusedView();
    // The report comes before the delete. The reference outlives the view because it is still
    // held, but its view becomes null.
    FocusRef::ViewDestroyed(view);
    delete view;
    SetFocusedView(nullptr);
    EXPECT_EQ(saved->GetView(), nullptr);
    RestoreFocusedView(&saved);
    // A reference without a view makes the restore clear the focus through the client; it does not
    // leave the current focus standing.
    EXPECT_EQ(client_.focusClears, 1);
    EXPECT_EQ(saved, nullptr);
}

TEST_F(ToolboxTest, NoFocusSavesNothing) {
    SetFocusedView(nullptr);
    FocusRef* saved = SaveFocusedView();
    EXPECT_EQ(saved, nullptr);
    // A null reference means that nothing was saved, so the restore does nothing. This differs
    // from a saved view that has gone, which clears the focus.
    RestoreFocusedView(&saved);
    EXPECT_EQ(client_.focusClears, 0);
}

}  // namespace
