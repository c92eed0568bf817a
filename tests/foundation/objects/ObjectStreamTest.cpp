/*
 * Feeds hand-built byte sequences to the object stream and checks the objects, references and
 * failures that come out. Entries writes the bytes, StreamOver puts a memory stream and an object
 * stream over them, and the fixture's Read() makes its table current for one ReadObject call. New
 * objects take table indexes from 1 in the order their entries begin, nested ones included, and
 * later references name those indexes. The test classes count their live instances, so teardown
 * also shows whether created and destroyed objects balance.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

int gLiveObjects = 0;

class Counted : public RObject {
public:
    Counted() { ++gLiveObjects; }
    ~Counted() override { --gLiveObjects; }
};

// Two 16-bit fields.
class StreamPoint : public Counted {
public:
    void ReadFrom(RObjectStream& stream) override {
        h = stream.ReadShort();
        v = stream.ReadShort();
    }
    int16_t h = 0;
    int16_t v = 0;
};

// An object inside it, then a 32-bit value; a value of -1 fails. Owns the inner object
// unless that is the box itself.
class StreamBox : public Counted {
public:
    // A back reference can make the box its own inner object. Deleting it here would enter this
    // destructor again for the same box.
    ~StreamBox() override {
        if (inner != this) delete inner;
    }
    void ReadFrom(RObjectStream& stream) override {
        inner = stream.ReadObject();
        value = stream.ReadLong();
        // Raises only after the inner object is stored, so the half-read box already owns it and
        // its destructor can free both.
        if (value == kFailingValue) RaiseFailure(kFailingCode);
    }
    static constexpr int32_t kFailingValue = -1;
    static constexpr int16_t kFailingCode = 1234;
    RObject* inner = nullptr;
    int32_t value = 0;
};

}  // namespace

REGISTER_CLASS(StreamPoint)
REGISTER_CLASS(StreamBox)

namespace {

constexpr uint32_t kPointId = 0x706E7420;  // 'pnt '

// Writes object stream entries.
class Entries {
public:
    // High byte first. The parameter is wider than 16 bits so that both signed and unsigned values
    // fit; -2 becomes 0xFF 0xFE.
    Entries& Short(int32_t value) {
        bytes_.push_back(static_cast<uint8_t>(value >> 8));
        bytes_.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    Entries& Long(uint32_t value) {
        Short(static_cast<int32_t>(value >> 16));
        return Short(static_cast<int32_t>(value & 0xFFFF));
    }
    Entries& Null() { return Short(0); }
    Entries& Reference(int32_t index) { return Short(1).Long(static_cast<uint32_t>(index)); }
    // The head of a new-object entry; fieldBytes sets its length L.
    Entries& New(int16_t tag, uint32_t word, const std::string& name, int32_t fieldBytes) {
        Short(tag).Long(word);
        // L counts its own 4 bytes, the name's length byte, the name and the fields, but not the
        // tag and word before it. A StreamPoint has 4 + 1 + 11 + 4 = 20.
        Long(static_cast<uint32_t>(4 + 1 + static_cast<int32_t>(name.size()) + fieldBytes));
        bytes_.push_back(static_cast<uint8_t>(name.size()));
        bytes_.insert(bytes_.end(), name.begin(), name.end());
        return *this;
    }
    Entries& Point(int16_t h, int16_t v) { return New(2, 0, "StreamPoint", 4).Short(h).Short(v); }
    Entries& Bytes(const std::vector<uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }

    std::vector<uint8_t>& Data() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class ObjectStreamTest : public testing::Test {
protected:
    void SetUp() override {
        // Starting the table drops IDs left by earlier tests, so the point's ID is the one these
        // tests can count on.
        StartClassIdTable();
        RegisterClassId("StreamPoint", kPointId);
    }
    void TearDown() override {
        StartClassIdTable();
        // Runs after the test body, so a test has to delete what it read before it returns.
        EXPECT_EQ(gLiveObjects, 0);
    }

    // Reads every entry while a table of this fixture is current.
    RObject* Read(RObjectStream& stream) {
        // Current for this call only. The table itself lives as long as the fixture, so indexes go
        // on counting from one Read to the next.
        CurrentObjectReferenceTable current(&table_);
        return stream.ReadObject();
    }

    ObjectReferenceTable table_;
};

struct StreamOver {
    explicit StreamOver(std::vector<uint8_t>& bytes)
        : memory(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable),
          objects(memory) {}
    // Has to stay declared before objects: members are built in declaration order, and objects is
    // built from memory.
    RMemoryStream memory;
    RObjectStream objects;
};

TEST_F(ObjectStreamTest, NullAndUnknownTagsGiveNothing) {
    Entries entries;
    entries.Null().Short(7).Short(-1);
    StreamOver over(entries.Data());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read(over.objects), nullptr);
    // Three tags of two bytes each: an unknown tag takes nothing but itself from the stream, so
    // the next entry is read right behind it.
    EXPECT_EQ(over.memory.GetPosition(), 6);
    EXPECT_EQ(table_.Count(), 0);
}

TEST_F(ObjectStreamTest, NewObjectsByNameAndByClassId) {
    Entries entries;
    entries.Point(3, -4);
    entries.New(3, kPointId, "", 4).Short(5).Short(6);
    // A name in a tag 3 entry wins over its class ID.
    entries.New(3, 0x6E6F6E65, "streampoint", 4).Short(7).Short(8);
    StreamOver over(entries.Data());
    for (int16_t first : {3, 5, 7}) {
        auto* point = dynamic_cast<StreamPoint*>(Read(over.objects));
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->h, first);
        EXPECT_EQ(point->v, first == 3 ? -4 : first + 1);
        delete point;
    }
    // The points are deleted by now, yet their entries still count. The table neither owns its
    // objects nor notices when they go.
    EXPECT_EQ(table_.Count(), 3);
}

TEST_F(ObjectStreamTest, AnEmptyNameSkipsTheEntry) {
    Entries entries;
    // L is 4 + 1 + 0 + 6 = 11 here, and the reader uses it to step over the six field bytes.
    // Without that step the next read would take the first short as a tag.
    entries.New(2, 0, "", 6).Short(1).Short(2).Short(3);
    entries.Point(9, 10);
    StreamOver over(entries.Data());
    EXPECT_EQ(Read(over.objects), nullptr);
    auto* point = dynamic_cast<StreamPoint*>(Read(over.objects));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->h, 9);
    delete point;
}

TEST_F(ObjectStreamTest, BackReferencesFindEarlierObjects) {
    Entries entries;
    // A box whose inner object refers back to the box itself, then a reference to it.
    entries.New(2, 0, "StreamBox", 10).Reference(1).Long(42);
    entries.Reference(1);
    StreamOver over(entries.Data());
    auto* box = dynamic_cast<StreamBox*>(Read(over.objects));
    ASSERT_NE(box, nullptr);
    // Works because the box enters the table before its fields are read, so index 1 already leads
    // to it. The 10 field bytes are the 6 of the reference and the 4 of the value.
    EXPECT_EQ(box->inner, box);
    EXPECT_EQ(box->value, 42);
    // A reference gives the same pointer and not a second object, so there is one delete for both
    // reads.
    EXPECT_EQ(Read(over.objects), box);
    delete box;
}

TEST_F(ObjectStreamTest, WithoutACurrentTableReferencesAreNull) {
    Entries entries;
    entries.Point(1, 2).Reference(1);
    StreamOver over(entries.Data());
    // Calls the stream directly, because Read() would make a table current. New objects still come
    // through without one.
    RObject* point = over.objects.ReadObject();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(over.objects.ReadObject(), nullptr);
    delete point;
}

TEST_F(ObjectStreamTest, ReferencesOutsideTheTableFail) {
    // One object was read, so 1 is the only index in range; the list tries both neighbours and the
    // far ends.
    for (int32_t index : {0, 2, -1, INT32_MAX}) {
        Entries entries;
        entries.Point(1, 2).Reference(index);
        StreamOver over(entries.Data());
        // A fresh table in each pass keeps the count at one, or index 2 would become valid in the
        // second pass.
        ObjectReferenceTable local;
        CurrentObjectReferenceTable current(&local);
        RObject* point = over.objects.ReadObject();
        EXPECT_EQ(RaisedCode([&] { over.objects.ReadObject(); }), kFailBadIndex) << index;
        delete point;
    }
}

TEST_F(ObjectStreamTest, CreationFailuresPassOn) {
    struct Case {
        const char* what;
        Entries entries;
        int16_t code;
    } cases[] = {
        {"unknown name", Entries().New(2, 0, "StreamNobody", 0), kFailClassNameNotRegistered},
        {"unknown class ID", Entries().New(3, 0x3F3F3F3F, "", 0), kFailClassIDNotRegistered},
        {"name too long", Entries().New(2, 0, std::string(32, 'N'), 0), kFailStringTooLong},
    };
    for (Case& c : cases) {
        StreamOver over(c.entries.Data());
        EXPECT_EQ(RaisedCode([&] { Read(over.objects); }), c.code) << c.what;
    }
    // Set by the first case and still there after the other two: neither an unknown ID nor a name
    // that is too long replaces it.
    EXPECT_STREQ(GetLastMissingClassName().GetBuffer(), "StreamNobody");
    EXPECT_EQ(table_.Count(), 0);
}

TEST_F(ObjectStreamTest, AnObjectThatFailsLeavesNoEntryBehind) {
    Entries entries;
    // A box holding a point fails after both entered the table; the next point keeps its
    // writer's index 3, and references to the failed ones fail cleanly.
    entries.New(2, 0, "StreamBox", 4 + 15 + 4 + 4).Point(1, 2).Long(static_cast<uint32_t>(-1));
    // The failed box and its point keep indexes 1 and 2, so this point becomes 3. The three
    // references then ask for the live object and for both emptied entries.
    entries.Point(5, 6).Reference(3).Reference(1).Reference(2);
    StreamOver over(entries.Data());
    EXPECT_EQ(RaisedCode([&] { Read(over.objects); }), StreamBox::kFailingCode);
    EXPECT_EQ(gLiveObjects, 0);
    // The entries stay but are emptied. Removing them would shift the indexes of later objects
    // away from those the writer used.
    ASSERT_EQ(table_.Count(), 2);
    EXPECT_EQ(table_.GetObject(1), nullptr);
    EXPECT_EQ(table_.GetObject(2), nullptr);

    RObject* point = Read(over.objects);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(Read(over.objects), point);
    EXPECT_EQ(RaisedCode([&] { Read(over.objects); }), kFailBadIndex);
    EXPECT_EQ(RaisedCode([&] { Read(over.objects); }), kFailBadIndex);
    delete point;
}

TEST_F(ObjectStreamTest, SkippingMustMoveForwardInsideTheStream) {
    struct Case {
        // The smallest possible L is 5, for an empty name without fields. With 4 the entry would
        // end one byte behind the cursor, which has already passed the name's length byte. The
        // whole stream is 11 bytes, so 1000 lies far outside.
        const char* what;
        int32_t length;
    } cases[] = {{"inside its own head", 4}, {"backwards", -100}, {"past the end", 1000}};
    for (const Case& c : cases) {
        Entries entries;
        entries.Short(2).Long(0).Long(static_cast<uint32_t>(c.length)).Bytes({0});
        StreamOver over(entries.Data());
        EXPECT_EQ(RaisedCode([&] { Read(over.objects); }), kFailStreamPosition) << c.what;
    }
}

TEST_F(ObjectStreamTest, TruncatedFieldsReadAsZero) {
    Entries entries;
    entries.Point(1, 2);
    // Cuts off the two bytes of v. L still promises them, but a field read past the end gives zero
    // and doesn't raise.
    entries.Data().pop_back();
    entries.Data().pop_back();
    StreamOver over(entries.Data());
    auto* point = dynamic_cast<StreamPoint*>(Read(over.objects));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->h, 1);
    EXPECT_EQ(point->v, 0);
    EXPECT_TRUE(over.memory.AtEnd());
    delete point;
}

TEST_F(ObjectStreamTest, CurrentTablesNestAndComeBackAfterFailures) {
    ObjectReferenceTable inner;
    {
        CurrentObjectReferenceTable outer(&table_);
        // The raised failure leaves the lambda past the inner scope object, which must still put
        // the outer table back. The code itself is of no interest here.
        RaisedCode([&] {
            CurrentObjectReferenceTable current(&inner);
            EXPECT_EQ(ObjectReferenceTable::GetCurrent(), &inner);
            RaiseFailure(kFailGeneral);
        });
        EXPECT_EQ(ObjectReferenceTable::GetCurrent(), &table_);
    }
    EXPECT_EQ(ObjectReferenceTable::GetCurrent(), nullptr);
}

TEST_F(ObjectStreamTest, AddObjectFindsObjectsAlreadyThere) {
    // On the stack, so they'd be destroyed twice if the table deleted its entries.
    StreamPoint a, b;
    bool added = false;
    EXPECT_EQ(table_.AddObject(&a, &added), 1);
    EXPECT_TRUE(added);
    EXPECT_EQ(table_.AddObject(&b, &added), 2);
    EXPECT_EQ(table_.AddObject(&a, &added), 1);
    EXPECT_FALSE(added);
    // Unlike AddObject, appending doesn't search first: the same object now stands at both 1 and
    // 3.
    EXPECT_EQ(table_.AppendObject(&a), 3);
    EXPECT_EQ(table_.GetObject(3), &a);
}

TEST_F(ObjectStreamTest, FieldReaders) {
    Entries entries;
    entries.Short(-2).Long(0x80000001).Long(0x56696577).Bytes({5, 'h', 'e', 'l', 'l', 'o', 0xAB});
    StreamOver over(entries.Data());
    EXPECT_EQ(over.objects.ReadShort(), -2);
    EXPECT_EQ(over.objects.ReadLong(), INT32_MIN + 1);
    EXPECT_EQ(over.objects.ReadFourCharCode(), 0x56696577u);
    RString31 text;
    over.objects.ReadCountedString(text);
    EXPECT_STREQ(text.GetBuffer(), "hello");
    EXPECT_EQ(over.objects.ReadByte(), 0xAB);
    // Nothing is left at this point, so the value is zero and the stream stays at its end.
    EXPECT_EQ(over.objects.ReadLong(), 0);
    EXPECT_TRUE(over.memory.AtEnd());
}

}  // namespace
