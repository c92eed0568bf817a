/*
 * Checks that a workspace captures the application's windows as records and that applying it puts
 * matching windows back. Scripted windows and a scripted application stand in for the real ones
 * and note placements, frame moves and requests for missing windows. Apply pairs records with
 * windows by type, then places, shows or hides them; the kind passed in decides whether free
 * windows, document windows or both take part. The last test reaches the same path through the
 * manager's document layout.
 */
#include "foundation/streams/RMemoryStream.h"
#include "tests/framework/workspaces/WorkspaceFixture.h"

namespace workspace_test {
namespace {

// Both are top, left, bottom, right. They differ only in vertical position, so a window that was
// placed can be told from one left where it was.
constexpr ShortRect kPalette{10, 700, 110, 780};
constexpr ShortRect kOther{200, 700, 300, 780};

// Window records are numbered from 1, so the loop includes the count itself.
std::vector<uint32_t> TypesOf(const RWorkspaceDock& workspace) {
    std::vector<uint32_t> types;
    for (int32_t i = 1; i <= workspace.CountWindowRecords(); ++i)
        types.push_back(workspace.GetWindowRecord(i)->type);
    return types;
}

TEST_F(WorkspaceTest, CaptureTakesTheWindowsOfItsKind) {
    WorkspaceDocument* front = AddDocument();
    WorkspaceDocument* back = AddDocument();
    AddWindow("pal1", nullptr, kPalette)->level = 7;
    AddWindow("pal2", nullptr, kOther, false);
    // The front window selects the document to capture: the "docw" of the other document appears
    // in none of the expected lists.
    app.front = AddWindow("docw", front, ShortRect{50, 50, 350, 450});
    AddWindow("docw", back, ShortRect{60, 60, 360, 460});
    // Shown, but its last flag is false, and no capture may include it.
    AddWindow("nosv", nullptr, kPalette, true, false);
    app.frameState = NativeWindowSpec::kMinimised;

    const struct {
        int16_t kind;
        std::vector<uint32_t> types;
    } cases[] = {
        {kWorkspaceFreeWindows, {Code("pal1"), Code("pal2")}},
        {kWorkspaceDocumentWindows, {Code("docw")}},
        {kWorkspaceAllWindows, {Code("pal1"), Code("pal2"), Code("docw")}},
    };
    for (const auto& c : cases) {
        RWorkspaceDock* workspace = manager.CreateWorkspace(RString31("W"), c.kind);
        EXPECT_EQ(TypesOf(*workspace), c.types) << "kind " << c.kind;
        EXPECT_EQ(workspace->frame, app.frame);
        // The application is minimised at this point, yet the workspace records the normal state.
        EXPECT_EQ(workspace->frameState, NativeWindowSpec::kNormal);
        EXPECT_EQ(workspace->version, RWorkspaceDock::kCurrentVersion);
    }
    // The last capture took all windows, so its records are pal1, pal2 and then the front
    // document's window.
    RWorkspaceDock* last = manager.GetUserList().LastObject<RWorkspaceDock>();
    EXPECT_EQ(last->GetWindowRecord(1)->placement.bounds, kPalette);
    EXPECT_TRUE(last->GetWindowRecord(1)->shown);
    EXPECT_FALSE(last->GetWindowRecord(2)->shown);
    EXPECT_FALSE(last->GetWindowRecord(1)->extraInfo.IsEmpty());
    EXPECT_EQ(last->GetWindowRecord(3)->placement.bounds, (ShortRect{50, 50, 350, 450}));
    // Every capture into the user list also becomes the default document layout.
    RWorkspaceDock* document = manager.FindBuiltIn("Default Document");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(TypesOf(*document), cases[2].types);
    // Three captures leave one built-in entry: each replaces the default layout instead of adding
    // another.
    EXPECT_EQ(manager.GetBuiltInList().Count(), 1);
}

TEST_F(WorkspaceTest, ApplyMatchesByTypeInListOrderAndHidesTheUnnamed) {
    RWorkspaceDock workspace;
    workspace.manager = &manager;
    const ShortRect first{0, 0, 100, 50};
    const ShortRect second{0, 60, 100, 110};
    for (const ShortRect& frame : {first, second}) {
        RWorkspaceWindow* record = workspace.AddWindowRecord();
        record->type = Code("pal1");
        record->placement.bounds = frame;
    }
    RWorkspaceWindow* hidden = workspace.AddWindowRecord();
    hidden->type = Code("pal2");
    hidden->shown = false;
    // Eight bytes of text without the terminator; applying the record makes the window's level 42.
    hidden->extraInfo.Assign(reinterpret_cast<const uint8_t*>("levl 42 "), 8);

    // Creation order matters: the first "pal1" record goes to a and the second to b.
    ScriptedWindow* a = AddWindow("pal1", nullptr, kOther, false);
    ScriptedWindow* b = AddWindow("pal1", nullptr, kOther);
    ScriptedWindow* c = AddWindow("pal2", nullptr, kOther);
    ScriptedWindow* unnamed = AddWindow("pal3", nullptr, kOther);
    WorkspaceDocument* document = AddDocument();
    ScriptedWindow* documentWindow = AddWindow("docw", document, kOther);
    // The stored bounds must win over centring, so a still has to end up exactly at the first
    // frame.
    a->SetCentring(true, true);

    workspace.Apply(kWorkspaceFreeWindows, nullptr);
    EXPECT_EQ(a->frame, first);
    EXPECT_TRUE(a->shown);  // opened, as the record says
    EXPECT_EQ(b->frame, second);
    EXPECT_FALSE(c->shown);
    // Extra information is applied even to a window that the record hides.
    EXPECT_EQ(c->level, 42);
    EXPECT_FALSE(unnamed->shown);
    // Kind 0 leaves the windows of documents alone.
    EXPECT_TRUE(documentWindow->shown);
    // Counting placements also catches a window that was placed again at its old position, which
    // comparing frames would miss.
    EXPECT_EQ(documentWindow->placements, 0);
    EXPECT_TRUE(app.asked.empty());

    // With a document given and all windows included, the document's window is now in range and is
    // hidden because no record names it.
    workspace.Apply(kWorkspaceAllWindows, document);
    EXPECT_FALSE(documentWindow->shown);
}

TEST_F(WorkspaceTest, MissingWindowsAreAskedForAndPlaced) {
    RWorkspaceDock workspace;
    RWorkspaceWindow* record = workspace.AddWindowRecord();
    record->type = Code("tool");
    record->placement.bounds = kPalette;
    AddWindow("pal1", nullptr, kOther);

    // Without a manager the windows cannot be asked for.
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { workspace.Apply(kWorkspaceFreeWindows, nullptr); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kFailNullObject);

    workspace.manager = &manager;
    ScriptedWindow* made = AddWindow("tool", nullptr, kOther, false, false);
    app.made = made;
    workspace.Apply(kWorkspaceFreeWindows, nullptr);
    // One request in total: the attempt without a manager failed before it asked for anything.
    ASSERT_EQ(app.asked.size(), 1u);
    EXPECT_EQ(app.asked[0], std::make_pair(int16_t{kWorkspaceFreeWindows}, Code("tool")));
    EXPECT_EQ(made->frame, kPalette);
    EXPECT_TRUE(made->shown);
}

TEST_F(WorkspaceTest, FrameIsPlacedUnlessBothAreMaximised) {
    const ShortRect stored{5, 5, 305, 405};
    // State 2 is maximised and 1 is normal. Stored 2 over current 2 leaves the frame alone, stored
    // 2 over 1 moves it and then maximises, and stored 1 over 2 moves and restores it. Applying
    // document windows alone never touches the frame.
    const struct {
        int16_t kind;
        int16_t storedState;
        int16_t currentState;
        bool moved;
        int16_t stateAfter;
    } cases[] = {
        {kWorkspaceFreeWindows, 2, 2, false, 2},     {kWorkspaceFreeWindows, 2, 1, true, 2},
        {kWorkspaceAllWindows, 1, 2, true, 1},       {kWorkspaceAllWindows, 1, 1, true, 1},
        {kWorkspaceDocumentWindows, 1, 2, false, 2},
    };
    for (const auto& c : cases) {
        RWorkspaceDock workspace;
        workspace.manager = &manager;
        workspace.frame = stored;
        workspace.frameState = c.storedState;
        // The application is shared by all rows, so its frame, state and move count are set afresh
        // each time; this frame differs from the stored one, so equality afterwards proves a move.
        app.frame = ShortRect{20, 30, 420, 630};
        app.frameState = c.currentState;
        app.frameMoves = 0;
        workspace.Apply(c.kind, nullptr);
        EXPECT_EQ(app.frameMoves > 0, c.moved) << c.kind << " " << c.storedState << c.currentState;
        EXPECT_EQ(app.frame == stored, c.moved);
        EXPECT_EQ(app.frameState, c.stateAfter);
    }
}

TEST_F(WorkspaceTest, DocumentLayoutUsesTheSceneRecordOrTheDefault) {
    WorkspaceDocument* document = AddDocument();
    ScriptedWindow* window = AddWindow("docw", document, kOther);
    // No default layout yet: nothing moves.
    manager.ApplyDocumentLayout(document, nullptr);
    EXPECT_EQ(window->placements, 0);

    window->frame = kPalette;
    app.front = window;
    // Captures the window at kPalette as the default layout; moving it away afterwards makes the
    // next apply visible.
    manager.CreateWorkspace(RString31("Layout"), kWorkspaceAllWindows);
    window->frame = kOther;
    manager.ApplyDocumentLayout(document, nullptr);
    EXPECT_EQ(window->frame, kPalette);

    RMemoryStream stream;
    RWorkspaceDock* record = WriteDocumentWindowsRecord(stream);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->manager, nullptr);
    // The record now disagrees with the default layout, so the final position tells which of the
    // two was used.
    record->GetWindowRecord(1)->placement.bounds = kOther;
    manager.ApplyDocumentLayout(document, record);
    EXPECT_EQ(window->frame, kOther);
    // The record belongs to the test and is released here, after its last use.
    FreeWorkspaceRecord(record);
}

}  // namespace
}  // namespace workspace_test
