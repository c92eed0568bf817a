/*
 * Checks how workspaces are stored as tagged text, which list a section ends up in, and how the
 * factory workspaces are loaded, renamed and later overwritten. Most tests feed text to a manager
 * or write one out, then compare the records. Reading adds to a list, so tests often read into a
 * second manager made with kTemporaryMenu. Tests that need factory workspaces call UseDataFile
 * before LoadBuiltInWorkspaces; the others start with an empty built-in list.
 */
#include <string>

#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "framework/workspaces/WorkspaceNames.h"
#include "tests/framework/workspaces/WorkspaceFixture.h"

namespace workspace_test {
namespace {

// Positions count from 1. An index past the end gives "(none)", which lets a test check that a
// list has no further entry.
std::string NameOf(const PointerList& list, int32_t index) {
    auto* workspace = static_cast<RWorkspaceDock*>(list.At(index));
    return workspace != nullptr ? std::string(workspace->name.GetBuffer()) : "(none)";
}

TEST_F(WorkspaceTest, WorkspacesRoundTripAsTaggedText) {
    RWorkspaceDock* workspace = manager.CreateWorkspace(RString31("Layout"), kWorkspaceFreeWindows);
    RWorkspaceWindow* record = workspace->AddWindowRecord();
    record->type = Code("pal1");
    // The negative top checks that signs survive the text; the other values differ from one
    // another so that swapped fields would show.
    record->placement.bounds = ShortRect{-10, 20, 90, 70};
    record->placement.floating = true;
    record->placement.zoomState = NativeWindowSpec::kMinimised;
    record->shown = false;
    const char extra[] = "levl 3 nest { a 1 } ";
    // One is taken off the size to leave out the closing NUL, which is not part of the block.
    record->extraInfo.Assign(reinterpret_cast<const uint8_t*>(extra), sizeof extra - 1);
    workspace->toolbarState = 4;
    workspace->screenH = 1024;

    const std::string text = Written([&](RStream& s) {
        manager.WriteSection(s, RWorkspaceManager::kUserSectionTag,
                             const_cast<PointerList&>(manager.GetUserList()));
    });
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // leading tag.
    ASSERT_EQ(text.rfind("wkmg", 0), 0u) << text;
    // The order matters to the reader, which adds a size to the location it has read so far.
    EXPECT_LT(text.find("locH"), text.find("sizH"));

    RWorkspaceManager copy(RWorkspaceManager::kTemporaryMenu);
    ReadUserSection(copy, text.substr(4));
    ASSERT_EQ(copy.GetUserList().Count(), 1);
    auto* read = copy.GetUserList().FirstObject<RWorkspaceDock>();
    EXPECT_EQ(NameOf(copy.GetUserList(), 1), "Layout");
    EXPECT_EQ(read->frame, app.frame);
    EXPECT_EQ(read->version, RWorkspaceDock::kCurrentVersion);
    EXPECT_EQ(read->toolbarState, 4);
    EXPECT_EQ(read->screenH, 1024);
    // The record must point at the manager that read it, not at the one that wrote it.
    EXPECT_EQ(read->manager, &copy);
    ASSERT_EQ(read->CountWindowRecords(), 1);
    RWorkspaceWindow* back = read->GetWindowRecord(1);
    EXPECT_EQ(back->type, Code("pal1"));
    EXPECT_EQ(back->placement.bounds, (ShortRect{-10, 20, 90, 70}));
    EXPECT_TRUE(back->placement.floating);
    EXPECT_EQ(back->placement.zoomState, NativeWindowSpec::kMinimised);
    EXPECT_FALSE(back->shown);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->extraInfo.GetBytes()),
                          static_cast<size_t>(back->extraInfo.GetLength())),
              extra);
    // Written again, the copy gives the same text.
    EXPECT_EQ(Written([&](RStream& s) {
                  copy.WriteSection(s, RWorkspaceManager::kUserSectionTag,
                                    const_cast<PointerList&>(copy.GetUserList()));
              }),
              text);
}

TEST_F(WorkspaceTest, WindowRecordsReadSizesFromTheLocationSoFar) {
    // Traced: locH 10 sets left to 10, sizH 50 sets right to 60, and locH 30 then moves left
    // alone, so right stays 60. Vertically, 5 and 20 give top 5 and bottom 25. The unknown tags,
    // with or without a block, are skipped without upsetting what follows.
    ReadUserSection(manager,
                    "{ wlst { junk { x 1 } work { name \"Old\" odd 5 wind { "
                    "winf { locH 10 sizH 50 locH 30 locV 5 sizV 20 movd 2 movr 2 mystery \"x\" } "
                    "other { } } } } }");
    ASSERT_EQ(manager.GetUserList().Count(), 1);
    auto* workspace = manager.GetUserList().FirstObject<RWorkspaceDock>();
    // The text has no version, and the record says so instead of taking the current one.
    EXPECT_EQ(workspace->version, RWorkspaceDock::kUnversioned);
    // Only 'winf' makes a window record; the "other" block beside it does not count.
    ASSERT_EQ(workspace->CountWindowRecords(), 1);
    RWorkspaceWindow* record = workspace->GetWindowRecord(1);
    EXPECT_EQ(record->placement.bounds, (ShortRect{5, 30, 25, 60}));
    EXPECT_EQ(record->anchorCorner, 2);
    EXPECT_EQ(record->anchorReference, 2);
    // A record without a type keeps the value that stands for any type.
    EXPECT_EQ(record->type, RStreamable::kAnyItemTag);
}

TEST_F(WorkspaceTest, RawBlocksStopAtTheirBuffer) {
    // The block grows by nine characters at a time, so it ends up slightly over the wanted size:
    // 19008 for 19000 and 21006 for 21000. The expected failure follows kCapacity.
    for (const size_t size : {size_t{19000}, size_t{21000}}) {
        std::string block;
        while (block.size() < size) block += "abcdefgh ";
        RWorkspaceManager reader(RWorkspaceManager::kTemporaryMenu);
        std::optional<CaughtFailure> failure = CatchFailure(
            [&] { ReadUserSection(reader, "{ wlst { work { dock { " + block + "} } } }"); });
        EXPECT_EQ(failure.has_value(), size > WorkspaceText::kCapacity) << size;
        if (!failure) {
            auto* workspace = reader.GetUserList().FirstObject<RWorkspaceDock>();
            // The whole block is kept, including its last space, but not the space that follows
            // the opening brace.
            EXPECT_EQ(workspace->dockText.GetLength(), static_cast<int32_t>(block.size()));
        }
    }
}

TEST_F(WorkspaceTest, ARawBlockEndingInACommentKeepsItsBrace) {
    RWorkspaceDock* workspace = manager.CreateWorkspace(RString31("C"), kWorkspaceFreeWindows);
    // The text ends inside a comment. A closing brace written on the same line would become part
    // of that comment, and the block would never end.
    const char extra[] = "bars 1 # last";
    workspace->AddWindowRecord()->extraInfo.Assign(reinterpret_cast<const uint8_t*>(extra),
                                                   sizeof extra - 1);
    workspace->toolbarState = 9;
    const std::string text = Written([&](RStream& s) {
        manager.WriteSection(s, RWorkspaceManager::kUserSectionTag,
                             const_cast<PointerList&>(manager.GetUserList()));
        // A token after the section shows whether reading stops exactly at the section's last
        // brace.
        TaggedText::PutTokenLong(s, Code("next"), 1);
    });
    // Skips the four characters of the tag. The stream is given a pointer into text, which stays
    // alive until the test ends.
    RMemoryStream stream(text.c_str() + 4);
    manager.ReadSection(RWorkspaceManager::kUserSectionTag, stream);
    // One workspace was created and one read into the same manager.
    ASSERT_EQ(manager.GetUserList().Count(), 2);
    EXPECT_EQ(manager.GetUserList().LastObject<RWorkspaceDock>()->toolbarState, 9);
    char token[TaggedText::kTokenBufferSize];
    ASSERT_EQ(TaggedText::ReadToken(stream, token, false), 0);
    EXPECT_STREQ(token, "next");
}

TEST_F(WorkspaceTest, RawBlocksWithTokensCutShortAreRefused) {
    // A NUL cuts a token short in the copy: a comment would lose its line end and a string
    // its closing quote.
    char comment[] = "{ wlst { work { dock { { a # x\0y\r\n } b } TbSt 5 } } }";
    char quoted[] = "{ wlst { work { wind { winf { exin { \"x\0y\" } } } } } }";
    // The counterpart that must pass: the comment keeps its line end, and the brace inside the
    // quotes does not count as an opening one.
    char fine[] = "{ wlst { work { dock { { a # x y\r\n } \"b { \" } TbSt 5 } } }";
    const struct {
        char* text;
        // The sizes come from the arrays, because measuring the strings would stop at the NUL they
        // are meant to carry.
        size_t size;
        bool refused;
    } cases[] = {{comment, sizeof comment - 1, true},
                 {quoted, sizeof quoted - 1, true},
                 {fine, sizeof fine - 1, false}};
    for (const auto& c : cases) {
        RWorkspaceManager reader(RWorkspaceManager::kTemporaryMenu);
        RMemoryStream in(c.text, static_cast<int32_t>(c.size), RStream::kReadable);
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { reader.ReadSection(RWorkspaceManager::kUserSectionTag, in); });
        EXPECT_EQ(failure.has_value(), c.refused) << c.text;
        if (failure) {
            EXPECT_EQ(failure->code, kFailIO);
        }
    }
}

TEST_F(WorkspaceTest, SectionsGoToTheirLists) {
    const std::string section = "{ wlst { work { name \"A\" } work { name \"B\" } } }";
    RMemoryStream builtIn(section.c_str());
    manager.ReadSection(RWorkspaceManager::kBuiltInSectionTag, builtIn);
    RMemoryStream other(section.c_str());
    // A section with an unknown tag is ignored, so the built-in list holds two workspaces and not
    // four.
    manager.ReadSection(Code("zzzz"), other);
    EXPECT_EQ(manager.GetBuiltInList().Count(), 2);
    EXPECT_EQ(manager.GetUserList().Count(), 0);

    RMemoryStream scene(section.c_str());
    // Only the first workspace of the section is handed back, and the caller has to free it. A
    // section without workspaces gives null, while text that breaks off raises a failure.
    RWorkspaceDock* record = ReadWorkspaceManager(scene);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::string(record->name.GetBuffer()), "A");
    FreeWorkspaceRecord(record);
    RMemoryStream empty("{ }");
    EXPECT_EQ(ReadWorkspaceManager(empty), nullptr);
    RMemoryStream broken("{ wlst { work { name ");
    EXPECT_TRUE(CatchFailure([&] { ReadWorkspaceManager(broken); }).has_value());
}

TEST_F(WorkspaceTest, OnlyTheFirstWriteAfterTheFactoryDefaultsKeepsThem) {
    UseDataFile();
    manager.LoadBuiltInWorkspaces();
    EXPECT_FALSE(manager.CapturesOnWrite());
    const ShortRect factory = manager.FindBuiltIn("System Palettes")->frame;
    // If the two frames were equal, the comparisons below could not tell a kept workspace from a
    // captured one.
    ASSERT_NE(factory, app.frame);

    // Loading the factory workspaces turns capturing off for one write. This write stores them
    // unchanged and turns it on again, so the next write replaces the frame.
    const std::string first = Written([&](RStream& s) { manager.WriteTo(s); });
    EXPECT_LT(first.find("wkmg"), first.find("ApWS"));
    EXPECT_EQ(manager.FindBuiltIn("System Palettes")->frame, factory);
    EXPECT_TRUE(manager.CapturesOnWrite());
    Written([&](RStream& s) { manager.WriteTo(s); });
    EXPECT_EQ(manager.FindBuiltIn("System Palettes")->frame, app.frame);
    // The capture takes the place of the old "System Palettes" and does not add a third entry.
    EXPECT_EQ(manager.GetBuiltInList().Count(), 2);
    // Built-in captures never become the default document layout.
    EXPECT_EQ(manager.FindBuiltIn("Default Document")->frame, factory);
    // The user list still ends after its two factory workspaces, so writing added nothing to it.
    EXPECT_EQ(NameOf(manager.GetUserList(), 3), "(none)");
}

TEST_F(WorkspaceTest, FactoryWorkspacesLoseTheirPlatformMarks) {
    UseDataFile();
    manager.LoadBuiltInWorkspaces();
    EXPECT_EQ(NameOf(manager.GetUserList(), 1), "Large Screen");
    EXPECT_EQ(NameOf(manager.GetUserList(), 2), "Standard Screen");
    EXPECT_EQ(NameOf(manager.GetBuiltInList(), 1), "System Palettes");
    EXPECT_EQ(NameOf(manager.GetBuiltInList(), 2), "Default Document");

    RWorkspaceManager other(RWorkspaceManager::kTemporaryMenu);
    // Reading a section leaves the marks in place, so the names have to be stripped by the call
    // below.
    ReadUserSection(other,
                    "{ wlst { work { name \"@WTools\" } work { name \"@MTools\" } "
                    "work { name \"xyPlain\" } work { name \"@\" } } }");
    PointerList& list = const_cast<PointerList&>(other.GetUserList());
    WorkspaceNames::StripPlatformPrefixes(list);
    // "@MTools" is removed from the list altogether. The others lose their first two characters
    // whatever these are, so "xyPlain" becomes "Plain", and the single "@" leaves an empty name.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(NameOf(list, 1), "Tools");
    EXPECT_EQ(NameOf(list, 2), "Plain");
    EXPECT_EQ(NameOf(list, 3), "");
}

TEST_F(WorkspaceTest, WithoutFactoryWorkspacesTheBuiltInListStaysEmpty) {
    // UseDataFile is not called here, so there are no factory workspaces to load and
    // ApplySystemPalettes has nothing to apply.
    manager.LoadBuiltInWorkspaces();
    EXPECT_EQ(manager.GetBuiltInList().Count(), 0);
    EXPECT_FALSE(manager.ApplySystemPalettes());
}

TEST_F(WorkspaceTest, SystemPalettesApplyToFreeWindowsOnly) {
    ScriptedWindow* palette = AddWindow("pal1", nullptr, ShortRect{0, 0, 10, 10});
    ScriptedWindow* document = AddWindow("docw", AddDocument(), ShortRect{0, 0, 10, 10});
    Written([&](RStream& s) { manager.WriteTo(s); });  // captures "System Palettes"
    // Both windows move away from the captured frame, so a restored one can be told from one left
    // alone.
    palette->frame = document->frame = ShortRect{50, 50, 60, 60};
    EXPECT_TRUE(manager.ApplySystemPalettes());
    EXPECT_EQ(palette->frame, (ShortRect{0, 0, 10, 10}));
    // The document window must not be placed at all, not even at the frame it already has.
    EXPECT_EQ(document->placements, 0);
}

}  // namespace
}  // namespace workspace_test
