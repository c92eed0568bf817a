/*
 * Exercises reading handlers, their behaviour lists and mouse actions from object streams. Entries
 * builds the bytes by hand, StreamOver lays the streams over them, and a test reads either a whole
 * object through the fixture's reference table or just the fields into a handler it made itself.
 * The handler and behaviour classes registered here count their live instances in one global, so
 * teardown finds leaks, also after a read that fails halfway.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/events/RBehavior.h"
#include "foundation/events/REventHandler.h"
#include "foundation/events/RMouseAction.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

int gLive = 0;

// Puts the live count around a base class. The destructor is virtual, so objects deleted through
// an RObject pointer are counted too.
template <typename Base>
class Counted : public Base {
public:
    Counted() { ++gLive; }
    ~Counted() override { --gLive; }
};

class ReadHandler : public Counted<REventHandler> {};
class ReadBehavior : public Counted<RBehavior> {};
class ReadStray : public Counted<RObject> {};

// Reads its fields, then fails.
class ReadFailingBehavior : public Counted<RBehavior> {
public:
    void ReadFrom(RObjectStream& stream) override {
        RBehavior::ReadFrom(stream);
        // Raised only after the fields are consumed, so the reader has to dispose of a complete
        // object.
        RaiseFailure(kCode);
    }
    static constexpr int16_t kCode = 4321;
};

}  // namespace

// Registers each class under its own name, the one the stream entries below carry.
REGISTER_CLASS(ReadHandler)
REGISTER_CLASS(ReadBehavior)
REGISTER_CLASS(ReadStray)
REGISTER_CLASS(ReadFailingBehavior)

namespace {

// Packs four characters with the first in the highest byte, so "aaaa" gives 0x61616161. The array
// size of 5 admits only literals of four characters and their terminator.
constexpr uint32_t Code(const char (&text)[5]) {
    return uint32_t{uint8_t(text[0])} << 24 | uint32_t{uint8_t(text[1])} << 16 |
           uint32_t{uint8_t(text[2])} << 8 | uint8_t(text[3]);
}

// Big-endian object stream entries.
class Entries {
public:
    Entries& Byte(uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    // The casts keep the low 8 bits, so 0x1234 becomes 0x12, 0x34 and -1 becomes 0xFF, 0xFF.
    Entries& Short(int32_t value) { return Byte(uint8_t(value >> 8)).Byte(uint8_t(value)); }
    Entries& Long(uint32_t value) {
        return Short(int32_t(value >> 16)).Short(int32_t(value & 0xFFFF));
    }
    Entries& Null() { return Short(0); }
    // Tag 1 and the table index of an object read earlier. Indexes start at 1, which is the
    // outermost object.
    Entries& Reference(int32_t index) { return Short(1).Long(uint32_t(index)); }
    // The head of a tag 2 entry whose fields take fieldBytes.
    Entries& New(const std::string& name, int32_t fieldBytes) {
        // The length counts its own 4 bytes, the name's length byte, the name and the fields: for
        // ReadBehavior 4 + 1 + 12 + 9 = 26.
        Short(2).Long(0).Long(uint32_t(4 + 1 + int32_t(name.size()) + fieldBytes));
        Byte(uint8_t(name.size()));
        bytes_.insert(bytes_.end(), name.begin(), name.end());
        return *this;
    }
    // The fields every handler and behaviour stores.
    Entries& Fields(uint32_t identifier, uint8_t enabled, int32_t frequency) {
        // Takes 4 + 1 + 4 = 9 bytes, the size that Behavior passes to New.
        return Long(identifier).Byte(enabled).Long(uint32_t(frequency));
    }
    Entries& Behavior(const std::string& name, uint32_t identifier, uint8_t enabled,
                      int32_t frequency) {
        return New(name, 9).Fields(identifier, enabled, frequency);
    }
    // A handler entry whose behaviour list takes listBytes after its count.
    Entries& Handler(uint32_t identifier, uint8_t enabled, int32_t frequency, int16_t count,
                     int32_t listBytes) {
        // 11 is the 9 bytes of fields plus 2 for the count. The caller has to append entries of
        // exactly listBytes afterwards.
        return New("ReadHandler", 11 + listBytes)
            .Fields(identifier, enabled, frequency)
            .Short(count);
    }

    // Meant for when the entries are complete: StreamOver takes the size at that moment, so bytes
    // added later would not be read.
    std::vector<uint8_t>& Data() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

struct StreamOver {
    explicit StreamOver(std::vector<uint8_t>& bytes)
        : memory(bytes.data(), int32_t(bytes.size()), RStream::kReadable), objects(memory) {}
    // Declared before objects, which is built on it and must be destroyed first.
    RMemoryStream memory;
    RObjectStream objects;
};

// Tag, zero long, length, name length byte, the 12 letters of the name and the fields: 32 bytes in
// all.
constexpr int32_t kBehaviorEntry = 2 + 4 + 4 + 1 + 12 + 9;  // an entry of ReadBehavior

class HandlerReadTest : public testing::Test {
protected:
    void TearDown() override {
        StartClassIdTable();
        // Runs after the test body, so handlers on its stack are gone and anything still counted
        // has leaked.
        EXPECT_EQ(gLive, 0);
    }

    RObject* Read(StreamOver& over) {
        // Reads with table_ as the current table; tests that call ReadFrom directly go without
        // one.
        CurrentObjectReferenceTable current(&table_);
        return over.objects.ReadObject();
    }

    ObjectReferenceTable table_;
};

TEST_F(HandlerReadTest, HandlerReadsItsFieldsAndAttachesNewBehaviours) {
    Entries entries;
    // Five list entries in 2 * 32 + 2 + 6 + 6 = 78 bytes: two behaviours, a null and two
    // references.
    entries.Handler(Code("hndl"), 0, 10, 5, 2 * kBehaviorEntry + 2 + 6 + 6);
    entries.Behavior("ReadBehavior", Code("aaaa"), 0x80, 20);
    entries.Null();
    // The name in lower case still has to find ReadBehavior.
    entries.Behavior("readbehavior", Code("bbbb"), 0, 0x7FFF);
    // Back-references to the handler and to a behaviour already in the chain change nothing.
    entries.Reference(1).Reference(2);
    // A marker behind the handler; reading it back shows that the handler consumed exactly its own
    // bytes.
    entries.Long(0xDEADBEEF);
    StreamOver over(entries.Data());

    auto* handler = dynamic_cast<ReadHandler*>(Read(over));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(over.objects.ReadFourCharCode(), 0xDEADBEEF);
    uint32_t identifier = 0;
    handler->GetIdentifier(&identifier);
    EXPECT_EQ(identifier, Code("hndl"));
    EXPECT_FALSE(handler->IsEnabled());
    EXPECT_EQ(handler->GetIdleFrequency(), 10);

    RBehavior* first = handler->GetFirstBehavior();
    ASSERT_NE(first, nullptr);
    RBehavior* second = first->GetNextBehavior();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNextBehavior(), nullptr);
    EXPECT_EQ(second->GetPreviousBehavior(), first);
    EXPECT_EQ(first->GetOwner(), handler);
    EXPECT_EQ(second->GetOwner(), handler);
    EXPECT_EQ(first->GetIdentifier(), Code("aaaa"));
    EXPECT_TRUE(first->IsEnabled());  // any non-zero byte enables
    EXPECT_EQ(first->GetIdleFrequency(), 20);
    EXPECT_EQ(second->GetIdentifier(), Code("bbbb"));
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(second->GetIdleFrequency(), 0x7FFF);
    // The handler took index 1 and the behaviours 2 and 3; the null entry between them used up
    // none.
    EXPECT_EQ(table_.GetObject(2), first);
    EXPECT_EQ(table_.GetObject(3), second);

    delete handler;
}

TEST_F(HandlerReadTest, WithoutATableEveryObjectReadIsNew) {
    Entries entries;
    // Only the fields and the count, without an entry head, because ReadFrom is called on a
    // handler that already exists.
    entries.Fields(Code("hndl"), 1, 3).Short(2);
    entries.Behavior("ReadBehavior", Code("aaaa"), 1, 4);
    entries.Reference(1);
    StreamOver over(entries.Data());

    ReadHandler handler;
    handler.ReadFrom(over.objects);
    ASSERT_NE(handler.GetFirstBehavior(), nullptr);
    EXPECT_EQ(handler.GetFirstBehavior()->GetIdentifier(), Code("aaaa"));
    // Without a table the reference has nothing to point to and adds no second behaviour.
    EXPECT_EQ(handler.GetFirstBehavior()->GetNextBehavior(), nullptr);
}

TEST_F(HandlerReadTest, ANewObjectThatIsNoBehaviourIsDeleted) {
    Entries entries;
    // The stray entry takes 2 + 4 + 4 + 1 + 9 = 20 bytes: a name of 9 letters and no fields.
    entries.Handler(Code("hndl"), 1, 3, 2, 2 + 4 + 4 + 1 + 9 + kBehaviorEntry);
    entries.New("ReadStray", 0);
    entries.Behavior("ReadBehavior", Code("aaaa"), 1, 4);
    StreamOver over(entries.Data());

    auto* handler = dynamic_cast<ReadHandler*>(Read(over));
    ASSERT_NE(handler, nullptr);
    // The handler and its one behaviour; the stray is already gone.
    EXPECT_EQ(gLive, 2);
    // Its entry is cleared, so a later back-reference cannot reach freed memory.
    EXPECT_EQ(table_.GetObject(2), nullptr);
    ASSERT_NE(handler->GetFirstBehavior(), nullptr);
    EXPECT_EQ(handler->GetFirstBehavior()->GetIdentifier(), Code("aaaa"));
    EXPECT_EQ(handler->GetFirstBehavior()->GetNextBehavior(), nullptr);
    delete handler;
}

TEST_F(HandlerReadTest, AFailingBehaviourFailsTheHandlerWithoutLeaks) {
    Entries entries;
    // ReadFailingBehavior has 19 letters, 7 more than ReadBehavior, hence the extra 7.
    entries.Handler(Code("hndl"), 1, 3, 3, 3 * kBehaviorEntry + 7);
    entries.Behavior("ReadBehavior", Code("aaaa"), 1, 4);
    entries.Behavior("ReadFailingBehavior", Code("fail"), 1, 4);
    // Lies behind the failing entry, so a read that carried on after the failure would create it.
    entries.Behavior("ReadBehavior", Code("cccc"), 1, 4);
    StreamOver over(entries.Data());

    RObject* handler = nullptr;
    EXPECT_EQ(RaisedCode([&] { handler = Read(over); }), ReadFailingBehavior::kCode);
    EXPECT_EQ(handler, nullptr);
    EXPECT_EQ(gLive, 0);
    // Objects freed on the way out must not stay reachable by index, so each entry has to be null.
    for (int32_t index = 1; index <= table_.Count(); ++index)
        EXPECT_EQ(table_.GetObject(index), nullptr) << index;
}

TEST_F(HandlerReadTest, AFailureInAHandlerReadInPlaceKeepsTheBehavioursReadSoFar) {
    Entries entries;
    entries.Fields(Code("hndl"), 1, 3).Short(2);
    entries.Behavior("ReadBehavior", Code("aaaa"), 1, 4);
    entries.Behavior("ReadFailingBehavior", Code("fail"), 1, 4);
    StreamOver over(entries.Data());

    auto* handler = new ReadHandler;
    EXPECT_EQ(RaisedCode([&] { handler->ReadFrom(over.objects); }), ReadFailingBehavior::kCode);
    ASSERT_NE(handler->GetFirstBehavior(), nullptr);
    EXPECT_EQ(handler->GetFirstBehavior()->GetIdentifier(), Code("aaaa"));
    EXPECT_EQ(handler->GetFirstBehavior()->GetNextBehavior(), nullptr);
    // The handler and the first behaviour. The failing one was freed, and the handler still
    // belongs to the caller.
    EXPECT_EQ(gLive, 2);
    delete handler;
}

TEST_F(HandlerReadTest, ACountPastTheEndOfTheStreamReadsNothingMore) {
    Entries entries;
    entries.Fields(Code("hndl"), 1, 3).Short(-1);  // 65535 entries announced
    entries.Behavior("ReadBehavior", Code("aaaa"), 1, 4);
    StreamOver over(entries.Data());

    ReadHandler handler;
    // Has to end quietly when the data runs out after one behaviour; a failure raised here would
    // end the test.
    handler.ReadFrom(over.objects);
    ASSERT_NE(handler.GetFirstBehavior(), nullptr);
    EXPECT_EQ(handler.GetFirstBehavior()->GetNextBehavior(), nullptr);
}

TEST_F(HandlerReadTest, MouseActionsAreCreatedByNameAndByClassId) {
    // Both spellings have to give the same class, as the lookup ignores case.
    for (const char* name : {"RMouseAction", "rmouseaction"}) {
        RObject* object = CreateObjectByClassName(name);
        auto* action = dynamic_cast<RMouseAction*>(object);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->IsMouseAction());
        EXPECT_FALSE(action->CanUndo());
        EXPECT_EQ(action->GetView(), nullptr);
        delete object;
    }

    // Ties the ID to the class name; the creation by ID and the stream entry below both depend on
    // it.
    RegisterClassId("RMouseAction", kMouseActionClassId);
    RObject* object = CreateObjectByClassId(kMouseActionClassId);
    EXPECT_NE(dynamic_cast<RMouseAction*>(object), nullptr);
    delete object;

    // A template entry that names the class by its ID alone.
    Entries entries;
    // Tag 3, the class ID, then a length of 5 that counts its own 4 bytes and the single zero byte
    // of an empty name.
    entries.Short(3).Long(kMouseActionClassId).Long(5).Byte(0);
    StreamOver over(entries.Data());
    object = Read(over);
    EXPECT_NE(dynamic_cast<RMouseAction*>(object), nullptr);
    delete object;
}

}  // namespace
