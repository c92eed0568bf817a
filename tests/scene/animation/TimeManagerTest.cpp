/*
 * Checks that the TimeManager functions forward to the entries a component has bound, and do
 * nothing harmful where an entry is absent. The free functions at the top play the component: each
 * gets its ManagerData as an untyped pointer, and those that matter to the tests log their call.
 * BoundManager puts them in an entry table and attaches it to a bare instance, while Written and
 * ReadThenNext run the text format in both directions. The later tests look at the registered
 * family and at the manager supplied by the animation module.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentInstance.h"
#include "components/ComponentRegistry.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "hostapi/TimeManagerEntries.h"
#include "scene/animation/TimeManager.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

constexpr uint32_t kManagerTag = FourCharCode("TMan");
constexpr uint32_t kTimeTag = FourCharCode("time");

// What a time manager component would keep, and the calls it got.
struct ManagerData {
    int32_t time = 0;
    std::vector<std::string> calls;
};

// The pointer is the one BoundManager passes to SetEntries beside the table, so it has to be a
// ManagerData.
ManagerData& Data(void* data) {
    return *static_cast<ManagerData*>(data);
}

void SetTime(void* data, int32_t time) {
    Data(data).time = time;
    Data(data).calls.push_back("SetTime " + std::to_string(time));
}
int32_t GetTime(void* data) {
    Data(data).calls.push_back("GetTime");
    return Data(data).time;
}
// Consumes the whole block in order: opening brace, field name, number, closing brace. The name is
// not checked. Leaving out the last step would leave the brace in the stream, and ReadThenNext
// would then not find the field that follows.
void Read(void* data, void* stream) {
    Data(data).calls.push_back("Read");
    auto& from = *static_cast<RStream*>(stream);
    TaggedText::GetBegin(from);
    TaggedText::GetToken(from);
    Data(data).time = TaggedText::GetLong(from);
    TaggedText::GetEnd(from);
}
// Writes the field alone; the tag and the braces around it come from TimeManager::Write, as the
// output of a manager without entries shows.
void Write(void* data, void* stream) {
    Data(data).calls.push_back("Write");
    TaggedText::PutTokenLong(*static_cast<RStream*>(stream), kTimeTag, Data(data).time);
}
void EnableEventCreater(void* data, int16_t on) {
    Data(data).calls.push_back("EnableEventCreater " + std::to_string(on));
}
// Bound under the delete name. It frees nothing because the data is a member of BoundManager, not
// an allocation of its own.
void KeepData(void*) {}

// A time manager over an entry table of the functions above, those not named left out.
class BoundManager {
public:
    // Names listed in unbound are not added to the table, which imitates a component that lacks
    // them. A misspelt name would match nothing and leave every entry bound.
    explicit BoundManager(const std::vector<std::string>& unbound = {}) {
        const struct {
            KVEntry function;
            const char* name;
        } entries[] = {
            {reinterpret_cast<KVEntry>(SetTime), "SetTime"},
            {reinterpret_cast<KVEntry>(GetTime), "GetTime"},
            {reinterpret_cast<KVEntry>(Read), "Read"},
            {reinterpret_cast<KVEntry>(Write), "Write"},
            {reinterpret_cast<KVEntry>(EnableEventCreater), "EnableEventCreater"},
            {reinterpret_cast<KVEntry>(KeepData), "ExternComponentDelete"},
        };
        for (const auto& entry : entries)
            if (std::find(unbound.begin(), unbound.end(), entry.name) == unbound.end())
                entries_.AddEntry(entry.function, entry.name);
        // Binding turns the names added so far into the table's function fields, so it comes after
        // the loop and before the table is attached.
        entries_.BindEntries();
        manager.reset(NewBareTimeManager());
        manager->SetEntries(&entries_, &data);
    }
    // Members are destroyed in reverse order of declaration, which would take entries_ away before
    // the manager that points to it. Resetting the manager first keeps the table and the data
    // alive until it is gone.
    ~BoundManager() { manager.reset(); }

    ManagerData data;
    std::unique_ptr<TComponentInstance> manager;

private:
    TTimeManagerEntries entries_{nullptr};
};

std::string Written(TComponentInstance* manager) {
    RMemoryStream stream;
    TimeManager::Write(manager, stream, kManagerTag);
    // The position after writing is the length of the text. It is taken before the buffer is
    // detached, and the string is built from that length, not from a terminator.
    const int32_t length = stream.GetPosition();
    // Detaching passes the buffer to this function, which has to free it once the text is copied.
    uint8_t* bytes = stream.DetachBuffer();
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    FreeMemory(bytes);
    return text;
}

// Reads the value after a tag, then answers the field that follows it.
uint32_t ReadThenNext(TComponentInstance* manager, std::string text) {
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    TimeManager::Read(manager, stream);
    return TaggedText::GetToken(stream);
}

TEST(TimeManager, WithoutTheAnimationModuleAManagerDoesNothing) {
    std::unique_ptr<TComponentInstance> manager(NewTimeManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetEntries(), nullptr);
    TimeManager::SetTime(manager.get(), 900);
    EXPECT_EQ(TimeManager::GetTime(manager.get()), 0);
    TimeManager::EnableEventCreater(manager.get(), false);
    EXPECT_EQ(Written(manager.get()), "TMan {\r\n }\r\n");
    // The nested group tests the skipping: stopping at the first closing brace would leave the
    // outer one in the stream, and the next token would not be 'next'.
    EXPECT_EQ(ReadThenNext(manager.get(), "{\r\n time 5\r\n sub {\r\n x 1\r\n }\r\n}\r\nnext 1"),
              FourCharCode("next"));
}

TEST(TimeManager, CallsReachTheComponentsEntries) {
    BoundManager bound;
    TComponentInstance* manager = bound.manager.get();
    TimeManager::SetTime(manager, 1800);
    EXPECT_EQ(TimeManager::GetTime(manager), 1800);
    TimeManager::EnableEventCreater(manager, false);
    TimeManager::EnableEventCreater(manager, true);
    EXPECT_EQ(Written(manager), "TMan {\r\n time 1800\r\n }\r\n");
    EXPECT_EQ(ReadThenNext(manager, "{\r\n time 42\r\n}\r\nnext 1"), FourCharCode("next"));
    EXPECT_EQ(bound.data.time, 42);
    // The log pins the order as well as the number of calls, and shows that the flag arrives as 0
    // or 1.
    EXPECT_EQ(bound.data.calls,
              (std::vector<std::string>{"SetTime 1800", "GetTime", "EnableEventCreater 0",
                                        "EnableEventCreater 1", "Write", "Read"}));
}

// Only SetTime and the delete entry stay bound. The time of 300 has to survive the read, since
// nothing takes the 42 from the block, yet the block is still skipped and an empty one is still
// written.
TEST(TimeManager, EntriesAComponentLeavesOutDoNothing) {
    BoundManager bound({"GetTime", "Read", "Write", "EnableEventCreater"});
    TComponentInstance* manager = bound.manager.get();
    TimeManager::SetTime(manager, 300);
    EXPECT_EQ(TimeManager::GetTime(manager), 0);
    TimeManager::EnableEventCreater(manager, false);
    EXPECT_EQ(Written(manager), "TMan {\r\n }\r\n");
    EXPECT_EQ(ReadThenNext(manager, "{\r\n time 42\r\n}\r\nnext 1"), FourCharCode("next"));
    EXPECT_EQ(bound.data.time, 300);
    EXPECT_EQ(bound.data.calls, std::vector<std::string>{"SetTime 300"});
}

TEST(TimeManager, TheFamilyMakesBareInstancesAndFiveEntryTables) {
    TComponentRegistry registry;
    RegisterTimeManagerFamily(registry, "Time managers");
    ComponentFamily* family = registry.FindFamily(kTimeManagerFamily);
    ASSERT_NE(family, nullptr);
    EXPECT_STREQ(family->name, "Time managers");
    EXPECT_EQ(family->defaultComponent, kNoDefaultComponent);
    EXPECT_EQ(family->wrapFunction, nullptr);
    // The creator and the table maker both return new objects that the caller owns.
    std::unique_ptr<TComponentInstance> bare(family->instanceCreator());
    EXPECT_EQ(bare->GetEntries(), nullptr);
    std::unique_ptr<TExternComponentEntries> entries(family->entryTableMaker(nullptr));
    auto* table = dynamic_cast<TTimeManagerEntries*>(entries.get());
    ASSERT_NE(table, nullptr);
    // Only one name is added, so after binding setTime holds the function while getTime stays
    // unbound. Unbinding then clears setTime too.
    table->AddEntry(reinterpret_cast<KVEntry>(SetTime), "SetTime");
    table->BindEntries();
    EXPECT_EQ(table->setTime, reinterpret_cast<KVEntry>(SetTime));
    EXPECT_FALSE(IsBoundEntry(table->getTime));
    table->UnbindEntries();
    EXPECT_FALSE(IsBoundEntry(table->setTime));
}

// As the scene makes its time manager once the test module is installed: the module's
// 'ver1', whose time is the one it evaluates at. The module writes nothing into the block
// and reads nothing from it.
class ModuleTimeManager : public AnimationTest {};

TEST_F(ModuleTimeManager, IsTheModulesComponentWithItsEntriesBound) {
    StartUp(true);
    std::unique_ptr<TComponentInstance> manager(::NewTimeManager());
    auto* entries = dynamic_cast<TTimeManagerEntries*>(manager->GetEntries());
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(manager->GetComponentID(), kTimeManagerComponent);
    EXPECT_TRUE(IsBoundEntry(entries->setTime));
    EXPECT_TRUE(IsBoundEntry(entries->getTime));
    EXPECT_TRUE(IsBoundEntry(entries->enableEventCreater));
    TimeManager::SetTime(manager.get(), 2700);
    EXPECT_EQ(TimeManager::GetTime(manager.get()), 2700);
    TimeManager::EnableEventCreater(manager.get(), false);
    // The same empty block as from a manager without entries, although this one is bound: the
    // component adds no field of its own.
    EXPECT_EQ(Written(manager.get()), "TMan {\r\n }\r\n");
    EXPECT_EQ(ReadThenNext(manager.get(), "{\r\n time 5\r\n}\r\nnext 1"), FourCharCode("next"));
}

TEST_F(ModuleTimeManager, WithoutTheModuleIsBareEvenWithARegistry) {
    // Starts up without installing the module, so the manager comes back as an instance with no
    // entries, not as a null pointer.
    StartUp(false);
    std::unique_ptr<TComponentInstance> manager(::NewTimeManager());
    EXPECT_EQ(manager->GetEntries(), nullptr);
}

}  // namespace
