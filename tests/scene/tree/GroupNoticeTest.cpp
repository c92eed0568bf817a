/*
 * Checks what a group reports when it is opened or closed, and how long it holds its COM face. A
 * test module records each notice and samples the cached boxes at that moment, which shows the
 * order of invalidating and notifying. The face is a counting stand-alone object supplied through
 * a scene model hook.
 */
#include <vector>

#include "scene/SceneModelHooks.h"
#include "scene/masters/NotificationCodes.h"
#include "tests/scene/tree/GroupTestSupport.h"
#include "tests/support/scene/TestSceneModule.h"
#include "winsys/api/WinCom.h"

namespace {

using namespace group_test;

using Notice = TTestSceneModule::Notice;

TEST_F(GroupTest, ClosingInvalidatesBeforeItsNoticeAndOpeningOnlyNotifies) {
    TTestSceneModule module(1);
    Owned<TGroup> parent = NewGroup();
    TGroup* group = AddGroup(parent.get(), Placement(V(0, 0, 0)));
    AddBoxNode(group, Box(V(0, 0, 0), V(1, 1, 1)), Placement(V(0, 0, 0)));
    BoxOf(*parent);
    BoxOf(*group);
    struct Seen {
        bool groupValid;
        bool parentValid;
    };
    // Filled inside the callback, because box validity read after DoOpenClose returns could not
    // show which came first.
    std::vector<Seen> seen;
    module.onNotice = [&](const Notice&) {
        seen.push_back({group->IsBoxValid(), parent->IsBoxValid()});
    };

    group->DoOpenClose(true);
    EXPECT_TRUE(module.notices.empty()) << "already open";
    group->DoOpenClose(false);
    // Closing a closed group sends nothing, so two notices are expected in all.
    group->DoOpenClose(false);
    // Closing dropped both boxes; they are computed again so that opening has something to keep.
    BoxOf(*parent);
    BoxOf(*group);
    group->DoOpenClose(true);

    const std::vector<Notice> expected = {{nullptr, kNoticeGroupClosed, group, 1},
                                          {nullptr, kNoticeGroupOpened, group, 1}};
    EXPECT_EQ(module.notices, expected);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].groupValid);
    EXPECT_FALSE(seen[0].parentValid);
    EXPECT_TRUE(seen[1].groupValid) << "opening keeps the boxes";
    EXPECT_TRUE(seen[1].parentValid);
}

// A COM face that counts its releases.
class CountingFace : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    // Counts without deleting, since the face is a global object.
    ULONG Release() override {
        ++releases;
        return 0;
    }
    int releases = 0;
};

CountingFace gGroupFace;
int gGroupFacesMade = 0;

TEST_F(GroupTest, AGroupMakesItsFaceOnceAndReleasesItWhenItGoes) {
    // Globals outlive a test, so a repeated run has to start from zero.
    gGroupFace.releases = 0;
    gGroupFacesMade = 0;
    GetSceneModelHooks().newGroupCOMFace = [](TGroup*) -> IUnknown* {
        ++gGroupFacesMade;
        return &gGroupFace;
    };
    Owned<TGroup> group = NewGroup();
    group->GetCOMInterface();
    // The face already exists by now, so this second request must not call the hook again.
    group->CreateCOMInterface();
    EXPECT_EQ(gGroupFacesMade, 1);
    group.reset();
    EXPECT_EQ(gGroupFace.releases, 1);
}

}  // namespace
