/*
 * Checks how names are made to fit 31 bytes and kept distinct in a sorted list of masters. A
 * clashing name has its trailing number raised, or gets a 1, and the base is cut when the result
 * would be too long. The walk through the list then starts again, because the new name may sort
 * elsewhere or clash in turn.
 */
#include "scene/masters/MasterNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/PointerList.h"
#include "foundation/strings/FixedStrings.h"
#include "tests/scene/masters/MasterTestSupport.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

namespace {

using master_test::MasterTest;
using master_test::TTestMaster;

std::string Text(const RString& text) { return std::string(text.GetBuffer(), text.GetByteLength()); }

TEST(MasterNamesTest, UniqueNamesCountOnAndAlwaysFitTheirString) {
    const std::string thirty(30, 'x');
    const std::string thirtyOne(31, 'x');
    // Trailing digits come off, and a space and the next number go on; a single space before the
    // digits is not doubled. With 21 x and 999999999 the new ending takes 11 bytes, which leaves
    // 31 - 11 = 20 for the base.
    const struct {
        std::string name;
        std::string unique;
    } cases[] = {
        {"Cube", "Cube 1"},
        {"Cube 1", "Cube 2"},
        {"Cube9", "Cube 10"},
        {"Cube  3", "Cube  4"},
        {"", " 1"},
        {"7", " 8"},
        {"Cube 999999999", "Cube 1000000000"},
        // At most nine digits count; the rest stay in the base.
        {"A1234567890", "A1 234567891"},
        {thirty, std::string(29, 'x') + " 1"},
        {thirtyOne, std::string(29, 'x') + " 1"},
        {std::string(29, 'x') + " 9", std::string(28, 'x') + " 10"},
        {std::string(20, 'x') + " 999999999", std::string(20, 'x') + " 1000000000"},
        {std::string(21, 'x') + " 999999999", std::string(20, 'x') + " 1000000000"},
    };
    for (const auto& c : cases) {
        RString31 name;
        name.AssignBytes(c.name.data(), static_cast<int32_t>(c.name.size()));
        MakeNameUnique(name);
        EXPECT_EQ(Text(name), c.unique) << c.name;
    }
}

TEST(MasterNamesTest, ReadNamesKeepTheWholeCharactersThatFit) {
    const std::string longName(40, 'n');
    test_support::TextSource source("\"" + longName + "\"\n");
    RString31 name;
    ReadFittingName(source.stream(), name);
    EXPECT_EQ(Text(name), std::string(31, 'n'));
}

class MasterOrderTest : public MasterTest {
protected:
    // The list holds plain pointers, and masters_ is destroyed before list_, so the list is
    // emptied while they are still valid.
    ~MasterOrderTest() override { list_.Clear(); }

    // Inserts a new master of the name and gives it the name the list made.
    void Insert(const std::string& name) {
        auto master = std::make_unique<TTestMaster>();
        RString31 text;
        text.AssignBytes(name.data(), static_cast<int32_t>(name.size()));
        master->SetName(text);
        // May change text to a free name, which is why the master is named again below.
        InsertInNameOrder(list_, master.get(), text);
        master->SetName(text);
        masters_.push_back(std::move(master));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        RString31 name;
        for (int32_t i = 1; i <= list_.Count(); ++i) {
            static_cast<TInstanciableBase*>(list_.At(i))->GetName(name);
            names.push_back(Text(name));
        }
        return names;
    }

    PointerList list_;
    std::vector<std::unique_ptr<TTestMaster>> masters_;
};

TEST_F(MasterOrderTest, MastersSortIgnoringCaseAndOnlyEqualCaseIsRenamed) {
    // A name equal but for case goes after the one already there: a behind A, B behind b.
    for (const char* name : {"b", "A", "a", "B"}) Insert(name);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "a", "b", "B"}));
}

TEST_F(MasterOrderTest, RenamingRestartsTheWalkUntilTheNameIsFree) {
    // The third Cube clashes, becomes Cube 1, then Cube 2, which are both taken, and ends as Cube
    // 3.
    for (const char* name : {"Cube 1", "Cube", "Cube", "Cube", "Cone"}) Insert(name);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cone", "Cube", "Cube 1", "Cube 2", "Cube 3"}));
}

TEST_F(MasterOrderTest, LongEqualNamesStillGetDistinctNamesThatFit) {
    const std::string full(31, 'L');
    for (int i = 0; i < 3; ++i) Insert(full);
    // The full name comes last, since the renamed ones have a space at byte 30, which sorts before
    // a letter.
    EXPECT_EQ(Names(), (std::vector<std::string>{std::string(29, 'L') + " 1",
                                                 std::string(29, 'L') + " 2", full}));
}

}  // namespace
