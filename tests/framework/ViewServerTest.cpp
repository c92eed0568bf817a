/*
 * Checks how the view server turns resource templates into view trees, and how it fails on
 * missing, cyclic or too deeply nested ones. Tests call Build, or the server directly, with a
 * template number and compare the resulting tree. The fixture's document lists the views made for
 * it, so its count also shows whether a failed build left any behind. Roots without a superview go
 * into the fixture's list, while a root placed in a window belongs to that window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/failure/FailureCodes.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "framework/views/RIncludeView.h"
#include "framework/views/ViewCodes.h"
#include "framework/views/ViewServer.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "winsys/control/WinsysControl.h"

using namespace framework_test;

namespace {

class ViewServerTest : public FrameworkTest {
protected:
    // Returns null for a template that cannot be built when it is not required; when it is
    // required the failure passes through and nothing is added to the list.
    RView* Build(int16_t id, bool required = true) {
        RView* root = GetViewServer().CreateViews(&document, nullptr, id, {}, required);
        if (root != nullptr) roots.push_back(root);
        return root;
    }

    TestDocument document;
};

TEST_F(ViewServerTest, BuildsTreesByClassNameAndCodeSkippingUnregisteredSubviews) {
    RView* root = Build(100);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetViewIdentifier(), MakeCode("ROOT"));
    // Subview positions count from 1, so the three subviews sit at 1 to 3. With the root they make
    // the four views the document lists.
    ASSERT_EQ(root->CountSubviews(), 3);
    EXPECT_EQ(root->GetSubviewAt(1)->GetViewIdentifier(), MakeCode("NAME"));
    EXPECT_EQ(root->GetSubviewAt(2)->GetViewIdentifier(), MakeCode("CODE"));
    EXPECT_EQ(root->GetSubviewAt(3)->GetViewIdentifier(), MakeCode("DFLT"));
    EXPECT_EQ(root->FindSubview(MakeCode("DEEP")), nullptr);
    EXPECT_EQ(root->FindSubview(MakeCode("ROOT")), root);
    EXPECT_EQ(document.views.size(), 4u);

    RView* code = root->FindSubview(MakeCode("CODE"));
    EXPECT_EQ(code->GetCursorID(), 3);
    EXPECT_EQ(code->GetContextMenuID(), 300);
    EXPECT_EQ(code->GetHelpID(), 77);
    EXPECT_EQ(root->FindSubview(MakeCode("DFLT"))->GetCursorID(), 2);
    EXPECT_EQ(root->GetContextMenuID(), -1);
    EXPECT_EQ(root->GetCursorID(), -1);
    EXPECT_EQ(code->GetSuperview(), root);
    // A view built from a template passes unhandled events to its superview.
    EXPECT_EQ(code->GetNextHandler(), root);
}

TEST_F(ViewServerTest, MissingTemplatesAndUnregisteredRoots) {
    struct Case {
        int16_t id;
        bool required;
        int16_t code;
    };
    const Case cases[] = {
        {101, true, kFailNullObject},
        {101, false, 0},
        {999, true, kFailNullObject},
        {999, false, 0},
    };
    for (const Case& c : cases) {
        // A non-null marker, so that the null check below proves Build really returned null. When
        // Build raises, the assignment never happens and the marker stays, which is why null is
        // checked only for code 0.
        RView* root = reinterpret_cast<RView*>(1);
        EXPECT_EQ(RaisedCode([&] { root = Build(c.id, c.required); }), c.code) << c.id;
        if (c.code == 0) {
            EXPECT_EQ(root, nullptr) << c.id;
        }
    }
    EXPECT_TRUE(document.views.empty());
}

TEST_F(ViewServerTest, TemplateBackReferencesNeverAdoptOwnedObjects) {
    RView* root = Build(112);
    ASSERT_NE(root, nullptr);
    // A back reference taken in as a further subview would raise this count and give one object
    // two owners.
    ASSERT_EQ(root->CountSubviews(), 1);
    EXPECT_EQ(root->GetSubviewAt(1)->GetViewIdentifier(), MakeCode("KEPT"));
}

TEST_F(ViewServerTest, DialogUnitsConvertCornersSeparately) {
    struct Case {
        int width, height;
        LongPoint location, size;
    };
    // The near and far corners are scaled on their own and rounded down, and the size is their
    // difference. With 9 x 18 against the base 8 x 16, the rows go 7 * 18 / 16 = 7 and 16 * 18 /
    // 16 = 18, so the height is 11; scaling the height 9 directly would give 10. The columns go 3
    // * 9 / 8 = 3 and 12 * 9 / 8 = 13, so the width is 10.
    const Case cases[] = {
        {9, 18, {7, 3}, {11, 10}},  // the far corner (16, 12) becomes (18, 13)
        {8, 16, {7, 3}, {9, 9}},    // base units of the layouts: unchanged
        {12, 16, {7, 3}, {9, 9}},   // only wider: unchanged
    };
    for (const Case& c : cases) {
        SetDialogBaseUnits(c.width, c.height);
        RView* root = Build(102);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetLocation(), c.location) << c.width << "x" << c.height;
        EXPECT_EQ(root->GetSize(), c.size) << c.width << "x" << c.height;
    }
}

TEST_F(ViewServerTest, IncludeViewStandsInForTheIncludedRoot) {
    RView* root = Build(103);
    ASSERT_NE(root, nullptr);
    RView* included = root->FindSubview(MakeCode("INCV"));
    ASSERT_NE(included, nullptr);
    // The search by code finds the included root. The include view around it has a blank
    // identifier, so it is reached as that root's superview.
    auto* include = dynamic_cast<RIncludeView*>(included->GetSuperview());
    ASSERT_NE(include, nullptr);
    EXPECT_EQ(include->GetViewIdentifier(), kBlankCode);
    EXPECT_EQ(include->GetSuperview(), root);
    EXPECT_EQ(include->GetClassSignature(), MakeCode("inc@"));
    // As large as the included root, at the include's offset (its place became (0, 0)).
    EXPECT_EQ(include->GetLocation(), (LongPoint{5, 6}));
    EXPECT_EQ(include->GetSize(), (LongPoint{40, 50}));
    EXPECT_EQ(include->GetVerticalDeterminer(), 2);
    EXPECT_EQ(include->GetHorizontalDeterminer(), 5);
    EXPECT_NE(included->FindSubview(MakeCode("LEAF")), nullptr);
}

TEST_F(ViewServerTest, IncludeCyclesAndMultiplyingIncludesFail) {
    EXPECT_EQ(RaisedCode([&] { Build(105); }), kFailGeneral);
    EXPECT_EQ(RaisedCode([&] { Build(114); }), kFailGeneral);
    // Views built before the failure must have left the document again.
    EXPECT_TRUE(document.views.empty());
    RView* modest = Build(117);  // 8 x 9 views
    ASSERT_NE(modest, nullptr);
    // The last of the eight branches is complete: a root with eight subviews, nine views in each
    // branch. Repeated includes of this size, 72 views, stay within what the server accepts.
    EXPECT_EQ(modest->GetSubviewAt(8)->GetSubviewAt(1)->CountSubviews(), 8);
}

// Template 102's root entry wrapped in views that each hold the previous one, levels deep.
std::string NestedEntry(const std::string& leaf, int levels) {
    // The leaf's record ends with its subview count (0); the wrapping views reuse the rest.
    const std::string name = std::string("\x05RView", 6);
    // An entry starts with six head bytes and a four-byte length, then the class name with its
    // count byte. Skipping 10 + 6 bytes leaves the record proper, whose last two bytes are the
    // subview count.
    const std::string record = leaf.substr(10 + name.size());
    const std::string fields = record.substr(0, record.size() - 2);
    std::string entry = leaf;
    for (int i = 0; i < levels; ++i) {
        // The explicit length 2 matters here, as in the other literals: a string built from a
        // plain literal would end at the first zero byte.
        const std::string body = name + fields + std::string("\x00\x01", 2) + entry;
        // The length counts its own four bytes as well as the body.
        const uint32_t length = 4 + static_cast<uint32_t>(body.size());
        std::string head("\x00\x02\x00\x00\x00\x00", 6);
        // Appends the length with its highest byte first: 0x0123 becomes 00 00 01 23. The cast
        // keeps the low byte of each shifted value.
        for (int shift = 24; shift >= 0; shift -= 8) head += static_cast<char>(length >> shift);
        entry = head + body;
    }
    return entry;
}

TEST_F(ViewServerTest, TemplatesNestingTooDeepFailInsteadOfExhaustingTheStack) {
    std::unique_ptr<RResourceStream> resource(GetViewServer().GetViewResourceStream(102));
    ASSERT_NE(resource, nullptr);
    RResourceHandle* handle = resource->GetHandle();
    // The entry begins two bytes into the resource. It is copied out as a string so that it can be
    // wrapped again for each depth.
    const std::string leaf(reinterpret_cast<const char*>(handle->data) + 2, handle->size - 2);
    // The leaf adds one level to the wrappers: 61 nested views still load and 65 fail, so the
    // limit lies between the two.
    for (const auto& [levels, code] : {std::pair{60, int16_t{0}}, {64, kFailGeneral}}) {
        const std::string entry = NestedEntry(leaf, levels);
        RReadStream bytes(entry.data(), static_cast<int32_t>(entry.size()));
        RObjectStream stream(bytes);
        RView* root = nullptr;
        EXPECT_EQ(RaisedCode([&] { root = GetViewServer().ReadViewTree(stream, nullptr, {}); }),
                  code)
            << levels;
        // Root is still null when the read raised, and deleting null does nothing. The tree that
        // did load has no other owner.
        delete root;
    }
}

TEST_F(ViewServerTest, WindowsTakeTheirTemplateNumberAndTarget) {
    RWindow* window = GetViewServer().CreateViewsByID(110, &document);
    ASSERT_NE(window, nullptr);
    roots.push_back(window);
    EXPECT_EQ(window->GetTemplateID(), 110u);
    EXPECT_EQ(window->GetTargetView(), window->FindSubview(MakeCode("TARG")));

    RWindow* untargeted = GetViewServer().CreateViewsByID(111, &document);
    ASSERT_NE(untargeted, nullptr);
    roots.push_back(untargeted);
    EXPECT_EQ(untargeted->GetTargetView(), nullptr);

    // A root that is no window is refused, and freed.
    EXPECT_EQ(RaisedCode([&] { GetViewServer().CreateViewsByID(102, &document); }),
              kFailNullObject);
    // Window 110 with its target view and window 111 make three, so nothing of the refused
    // template 102 is left in the document.
    EXPECT_EQ(document.views.size(), 3u);
}

TEST_F(ViewServerTest, FileSwitchingCallsRestoreBothFiles) {
    RResourceFile* other = OpenResourceFile(ResourcePath("framework-other.rsrc").c_str());
    ASSERT_NE(other, nullptr);
    // A known current file is set first, so the checks below can tell that it was put back.
    SetCurrentResourceFile(resources);
    ViewServer& server = GetViewServer();

    RWindow* window = server.CreateViewsByIDFromFile(other, 200, &document);
    ASSERT_NE(window, nullptr);
    roots.push_back(window);
    EXPECT_EQ(window->GetSize(), (LongPoint{30, 40}));
    EXPECT_EQ(server.GetResourceFile(), nullptr);
    EXPECT_EQ(GetCurrentResourceFile(), resources);

    RView* view = server.CreateViewsFromFile(other, &document, nullptr, 201, {});
    ASSERT_NE(view, nullptr);
    roots.push_back(view);
    EXPECT_EQ(view->GetViewIdentifier(), MakeCode("OTHR"));

    // 100 lives only in the first file: missing in the other, which is required.
    EXPECT_EQ(RaisedCode([&] { server.CreateViewsFromFile(other, &document, nullptr, 100, {}); }),
              kFailNullObject);
    EXPECT_EQ(RaisedCode([&] { server.CreateViewsByIDFromFile(other, 110, &document); }),
              kFailNullObject);
    // Checked again after two failures, because both files must be restored on that path too and
    // not just after a successful build.
    EXPECT_EQ(server.GetResourceFile(), nullptr);
    EXPECT_EQ(GetCurrentResourceFile(), resources);
    CloseResourceFile(other);
}

TEST_F(ViewServerTest, ReadViewTreeMovesTheRootIntoItsSuperview) {
    TestWindow* window = MakeWindow(100, 100);
    RView* root = GetViewServer().CreateViews(&document, window, 102, {10, 20}, true);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetSuperview(), window);
    // The position passed in is added to the template's own: (7, 3) plus (10, 20).
    EXPECT_EQ(root->GetLocation(), (LongPoint{17, 23}));
}

TEST_F(ViewServerTest, NoOpenResourceFileFails) {
    // Without a current resource file the server has nowhere to look, and the build fails as it
    // does for a missing template.
    SetCurrentResourceFile(nullptr);
    EXPECT_EQ(RaisedCode([&] { Build(100); }), kFailNullObject);
}

}  // namespace
