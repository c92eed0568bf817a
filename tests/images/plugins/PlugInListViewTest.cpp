/*
 * Drives a TPlugListView over records found by a real scan and checks its row count, row texts,
 * double-click event and creation by class id. The fixture's SetUp installs one library, scans it
 * into the inherited list_ and sets up the view; the tests that need rows then hand that list over
 * with SetPlugInList. NotingList stands in for the view so that the events passing through DoEvent
 * can be compared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/ValueRecords.h"
#include "images/plugins/PlugInListView.h"
#include "tests/images/plugins/PlugInTestSupport.h"

namespace {

// Notes the events the list sends through DoEvent.
class NotingList : public TPlugListView {
public:
    // Notes the number first and then forwards the call, so the base class still handles the event
    // as usual.
    void* DoEvent(int32_t number, RObject* source, void* data) override {
        events.push_back(number);
        EXPECT_EQ(source, this);
        return TPlugListView::DoEvent(number, source, data);
    }
    std::vector<int32_t> events;
};

class PlugInListViewTest : public test_support::PlugInScanTest {
protected:
    void SetUp() override {
        PlugInScanTest::SetUp();
        Install("RecordingFormat.so", "RecordingFormat.so");
        // The scan reads the folder as it is now, so the library has to be installed before.
        Scan(FourCharCode("8BAM"));
        listView_.InitTextList(nullptr, nullptr, {0, 0}, {100, 120}, RView::kDefaultDeterminer,
                               RView::kDefaultDeterminer, 0, 16, 120, false, false, 0, 0, true,
                               UITextStyle{});
    }
    std::string Text(int16_t item) {
        RHeapString text;
        listView_.GetItemText(item, text);
        return text.GetBuffer();
    }

    // Goes before list_, whose address it is given, because a derived class's members are
    // destroyed before those of its base.
    NotingList listView_;
};

// One row per record, each showing its name; rows outside the list show nothing; a new
// list replaces the rows and null empties them.
TEST_F(PlugInListViewTest, RowsShowTheRecordsNames) {
    listView_.SetPlugInList(&list_);
    EXPECT_EQ(listView_.GetRowCount(), 2);
    EXPECT_EQ(Text(1), At(1)->GetName().GetBuffer());
    EXPECT_EQ(Text(2), At(2)->GetName().GetBuffer());
    EXPECT_EQ(Text(3), "");
    listView_.SetPlugInList(nullptr);
    EXPECT_EQ(listView_.GetRowCount(), 0);
    EXPECT_EQ(Text(1), "");
}

TEST_F(PlugInListViewTest, DoubleClickSendsEventOne) {
    listView_.SetPlugInList(&list_);
    REvent event(nullptr);
    event.clickCount = 2;
    listView_.MouseDown({8, 10}, &event, nullptr);
    // Comparing the whole vector also fails on a second event, not just on a wrong number.
    EXPECT_EQ(listView_.events, std::vector<int32_t>{1});
}

TEST_F(PlugInListViewTest, RegisteredByName) {
    RegisterPlugInViewClasses();
    RObject* object = CreateObjectByClassId(TPlugListView::kClassSignature);
    // The cast yields null both for a failed creation and for an object of another class.
    EXPECT_NE(dynamic_cast<TPlugListView*>(object), nullptr);
    delete object;
}

}  // namespace
