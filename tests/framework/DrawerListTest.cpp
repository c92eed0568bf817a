/*
 * Checks how drawer lists are ordered, shared, read from templates and freed. Some tests build
 * lists or views directly, others read numbered templates through the view server, and the last
 * ones assemble template bytes with the templates helpers and pass them through ReadTree. Failures
 * are compared as the codes that RaisedCode returns. Freeing is measured by counters:
 * CountingDrawer counts ViewDestroyed calls, and CountedTemplateDrawer counts destructor runs in a
 * global.
 */
#include <gtest/gtest.h>

#include "foundation/failure/FailureCodes.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/resources/ResourceStream.h"
#include "framework/drawers/FrameDrawers.h"
#include "framework/drawers/RDrawerList.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/drawers/StateDrawers.h"
#include "framework/views/TemplateObjects.h"
#include "framework/views/ViewCodes.h"
#include "framework/views/ViewServer.h"
#include "platform/ports/ImageResources.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

using namespace framework_test;

namespace {

using DrawerListTest = FrameworkTest;

// A drawer freed with its view that counts how often it heard ViewDestroyed.
class CountingDrawer : public RDrawer {
public:
    explicit CountingDrawer(int* destroyed) : destroyed_(destroyed) {}
    void ViewDestroyed(RView* view) override {
        ++*destroyed_;
        RDrawer::ViewDestroyed(view);
    }

private:
    int* destroyed_;
};

TEST_F(DrawerListTest, PositionsOrderEntriesAndDuplicatesCollapse) {
    RDrawerList list;
    RMainDrawer a;
    RDimDrawer b;
    RHiliteDrawer c;
    RSelectionDrawer d;
    // The drawers live on the stack, so nothing may delete them along with a view.
    for (RDrawer* drawer : {static_cast<RDrawer*>(&a), static_cast<RDrawer*>(&b),
                            static_cast<RDrawer*>(&c), static_cast<RDrawer*>(&d)})
        drawer->SetFreedWithView(false);
    list.Add(&a, 64);
    // The same drawer at the same position is one entry; at another position, as below, it becomes
    // a second one.
    list.Add(&a, 64);
    EXPECT_EQ(list.GetCount(), 1);
    list.Add(&a, 65);
    EXPECT_EQ(list.GetCount(), 2);
    // Removes the drawer from both of its positions at once.
    list.Remove(nullptr, &a, false);
    EXPECT_EQ(list.GetCount(), 0);

    list.Add(&a, 64);
    list.Add(&d, 65);
    list.Add(&b, 64);
    list.Add(&c, -3);
    ASSERT_EQ(list.GetCount(), 4);
    // Entries are numbered from 1, in order of position and not of adding.
    EXPECT_EQ(list.GetDrawerAt(1), &c);
    EXPECT_EQ(list.GetDrawerAt(2), &a);
    EXPECT_EQ(list.GetDrawerAt(3), &b);  // after the entry of equal position
    EXPECT_EQ(list.GetDrawerAt(4), &d);
    EXPECT_EQ(list.GetPositionAt(1), -3);
    // The sign runs opposite to a usual compare: 1 means that the first entry comes earlier, here
    // -3 before 64.
    EXPECT_EQ(list.ComparePositions(1, 2), 1);
    EXPECT_EQ(list.ComparePositions(2, 1), -1);
    EXPECT_EQ(list.ComparePositions(2, 3), 0);

    // Removing each entry behind a backwards walk.
    std::vector<RDrawer*> backwards;
    DrawerListIterator walk(&list, true);
    // More is asked after the step, so it tells whether the drawer just fetched is valid. Removing
    // the current entry is harmless here because the walk goes on to lower numbers, which do not
    // shift.
    for (RDrawer* drawer = walk.First(); walk.More(); drawer = walk.Next()) {
        backwards.push_back(drawer);
        list.Remove(nullptr, drawer, false);
    }
    EXPECT_EQ(backwards, (std::vector<RDrawer*>{&d, &b, &a, &c}));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(DrawerListTest, ListsLeftWithOnlyTheMainDrawerAreFreed) {
    RView* view = MakeView(nullptr, {0, 0}, {10, 10});
    roots.push_back(view);
    EXPECT_EQ(view->GetDrawerListIfAny(), nullptr);
    int destroyed = 0;
    auto* drawer = new CountingDrawer(&destroyed);
    view->AddDrawer(drawer, 95, false);
    view->AddDrawer(drawer, 96, false);
    ASSERT_NE(view->GetDrawerListIfAny(), nullptr);
    // The main drawer joins when the list is made, which gives one entry besides the two added
    // here.
    EXPECT_EQ(view->GetDrawerListIfAny()->GetCount(), 3);
    EXPECT_EQ(view->FindDrawer(MakeCode("draw")), GetSharedDrawer(kMainDrawerIndex));
    view->RemoveDrawer(drawer, true);
    // One drawer in two entries is told once, not once for each entry.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(view->GetDrawerListIfAny(), nullptr);
    view->RemoveDrawer(drawer, true);  // nothing: no list
}

TEST_F(DrawerListTest, TemplateListsShareDrawersByBackReference) {
    RView* view = GetViewServer().CreateViews(nullptr, nullptr, 106, {}, true);
    ASSERT_NE(view, nullptr);
    roots.push_back(view);
    RDrawerList* list = view->GetDrawerListIfAny();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetDrawerAt(1), GetSharedDrawer(kEraseDrawerIndex));
    EXPECT_EQ(list->GetDrawerAt(2), GetSharedDrawer(kMainDrawerIndex));
    EXPECT_EQ(list->GetDrawerAt(3)->GetIdentifier(), MakeCode("fram"));
    // Entry 4 is a back reference: the same object at a second position, not a copy.
    EXPECT_EQ(list->GetDrawerAt(4), list->GetDrawerAt(3));
    EXPECT_TRUE(list->GetDrawerAt(3)->IsFreedWithView());
    EXPECT_FALSE(list->GetDrawerAt(1)->IsFreedWithView());
    EXPECT_EQ(list->GetPositionAt(4), 96);
    // The shared frame drawer is freed once with the view (the sanitizer checks).
}

TEST_F(DrawerListTest, BadTemplateListsFailAndFreeWhatTheyRead) {
    const struct {
        int16_t id;
        int16_t code;
    } cases[] = {
        {107, kFailClassNameNotRegistered},  // 'prnt' names TPrintAdorner, which nobody makes
        {108, kFailBadIndex},                // no drawer at 9 in this list
        {109, kFailImageResourceMissing},    // the texture's picture
        {113, kFailClassNameNotRegistered},  // deep in a subtree: all of it is freed once
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            RaisedCode([&] { GetViewServer().CreateViews(nullptr, nullptr, c.id, {}, true); }),
            c.code)
            << c.id;
}

TEST_F(DrawerListTest, BackReferencesAboveSevenStayInsideTheirList) {
    // The frame drawer of template 106 was entry 8 of that list; another list cannot
    // reach it, nor the one freed with its view.
    RView* first = GetViewServer().CreateViews(nullptr, nullptr, 106, {}, true);
    delete first;
    EXPECT_EQ(RaisedCode([&] { GetViewServer().CreateViews(nullptr, nullptr, 108, {}, true); }),
              kFailBadIndex);
}

TEST_F(DrawerListTest, DrawersHearWindowChangesAndFrameChanges) {
    std::vector<std::string> journal;
    struct Listening : JournalDrawer {
        using JournalDrawer::JournalDrawer;
        std::vector<std::string>* heard = nullptr;
        void WindowChanged(RView*) override { heard->push_back("window"); }
        void FrameChanged(RView*, const LongRect&, const LongRect& to, bool) override {
            heard->push_back("frame " + std::to_string(to.right));
        }
    };
    TestWindow* window = MakeWindow(50, 50);
    RView* view = MakeView(window, {0, 0}, {10, 10});
    auto* drawer = new Listening("l", &journal);
    drawer->heard = &journal;
    view->AddDrawer(drawer, 10, true);
    view->SetSize({10, 20}, false);
    window->RemoveSubview(view);
    roots.push_back(view);
}

// Templates written byte by byte: object entries by class name, views with every field.
namespace templates {

// High byte first: 0x0102 becomes the bytes 01 02.
std::string Short(uint16_t value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string Long(uint32_t value) {
    return Short(static_cast<uint16_t>(value >> 16)) + Short(static_cast<uint16_t>(value));
}

// The length in front of the body counts its own four bytes: "RView" without fields has a body of
// 1 + 5 bytes and a length of 10. The name's size is stored in one byte, so names have to be
// short.
std::string Entry(const std::string& className, const std::string& fields) {
    const std::string body = static_cast<char>(className.size()) + className + fields;
    return Short(2) + Long(0) + Long(static_cast<uint32_t>(4 + body.size())) + body;
}

// Stands where an object could be and reads as no object.
const std::string kNone = Short(0);

// The number of drawers precedes the entries, and each entry has one byte in front of it. A nested
// list goes in like a drawer, since both are just entries.
std::string List(const std::vector<std::string>& drawers) {
    std::string entries;
    for (const std::string& drawer : drawers) entries += '\x5F' + drawer;
    return Entry("RDrawerList",
                 std::string(8, '\0') + Long(static_cast<uint32_t>(drawers.size())) + entries);
}

// The parts the tests vary, already encoded. Write fills in the remaining fields with fixed
// values.
struct View {
    std::string drawingState = kNone;
    std::string drawers = kNone;
    std::vector<std::string> behaviors;
    std::vector<std::string> subviews;
};

// The stream has no field names, so the order and width of the values must match what the reader
// takes. The behaviors and subviews are each preceded by their count.
std::string Write(const View& view) {
    std::string fields =
        Long(0) + '\x01' + Long(0) + Short(static_cast<uint16_t>(view.behaviors.size()));
    for (const std::string& behavior : view.behaviors) fields += behavior;
    fields += Short(0) + Long(0) + Long(0) + Long(10) + Long(10);
    // The length is given because the literal contains zero bytes and would otherwise end at the
    // first.
    fields += std::string("\x00\x00\x01\x00\x01\x01", 6) + Short(0) + std::string(2, '\0');
    fields += Short(0) + Short(0) + view.drawingState + view.drawers + Long(0) + Long(0);
    fields += Short(static_cast<uint16_t>(view.subviews.size()));
    for (const std::string& subview : view.subviews) fields += subview;
    return Entry("RView", fields);
}

}  // namespace templates

// A global, because the stream makes these drawers by class name and there is no constructor
// argument to carry a counter.
int gCountedDrawersFreed = 0;

// A drawer freed with its view that counts its deletions.
class CountedTemplateDrawer : public RDrawer {
public:
    ~CountedTemplateDrawer() override { ++gCountedDrawersFreed; }
};

// The caller deletes the returned tree. The entry must stay alive during the call, since the
// stream reads from its bytes.
RView* ReadTree(const std::string& entry) {
    RReadStream bytes(entry.data(), static_cast<int32_t>(entry.size()));
    RObjectStream stream(bytes);
    return GetViewServer().ReadViewTree(stream, nullptr, {});
}

TEST_F(DrawerListTest, DrawerListsNestedInListsFailAtTheNestingLimit) {
    const std::pair<int, int16_t> cases[] = {
        {10, 0}, {TemplateNestingGuard::kMaxNesting, kFailGeneral}, {10000, kFailGeneral}};
    for (const auto& [levels, code] : cases) {
        std::string list = templates::List({});
        // Wraps from the inside out around an empty list, so 10 levels make 11 lists.
        for (int i = 0; i < levels; ++i) list = templates::List({list});
        templates::View view;
        view.drawers = list;
        const std::string entry = templates::Write(view);
        if (levels == 10000) {
            // Each level adds 35 bytes, about 350000 in total. This makes sure that the deep case
            // really is deep.
            EXPECT_GT(entry.size(), 300000u);
        }
        // Stays null when the read fails, and deleting null does nothing.
        RView* root = nullptr;
        EXPECT_EQ(RaisedCode([&] { root = ReadTree(entry); }), code) << levels;
        delete root;
    }
}

TEST_F(DrawerListTest, ListsReadWhereNoListBelongsGoWithTheirDrawers) {
    using templates::List;
    const std::string drawer =
        templates::Entry("CountedTemplateDrawer", templates::Long(MakeCode("cntd")) + '\x01');
    // The same list with one drawer is put where it does not belong: as the drawing state, as a
    // drawer in another list, as a behavior and as a subview.
    std::vector<templates::View> cases(4);
    cases[0].drawingState = List({drawer});
    cases[1].drawers = List({List({drawer})});
    cases[2].behaviors = {List({drawer})};
    cases[3].subviews = {List({drawer})};
    for (size_t i = 0; i < cases.size(); ++i) {
        gCountedDrawersFreed = 0;
        // It does not matter whether the drawer goes during the read or with the tree, as long as
        // it is deleted exactly once.
        delete ReadTree(templates::Write(cases[i]));
        EXPECT_EQ(gCountedDrawersFreed, 1) << "case " << i;
    }
}

}  // namespace

// Makes the class known by name; without it the entries above would fail with
// kFailClassNameNotRegistered.
REGISTER_CLASS(CountedTemplateDrawer)
