/*
 * Checks that damaged resource files end in a clean end-of-file failure, and that the read stream
 * underneath keeps within its bytes. Each corruption starts from a good file, whose part offsets
 * Layout works out, and changes the bytes in memory before the fixture writes them to disk and
 * opens them. Opening succeeds even for an empty file; the fault is reported by the lookup. The
 * stream tests then cover byte order, reads past the end and who owns the handle.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "tests/support/foundation/ResourceTestSupport.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::RaisedCode;
using test_support::ReadWholeFile;
using test_support::TestResourcePath;

namespace {

// Reads width bytes with the highest first. at() throws for an offset outside the string, so a
// wrong layout can't read stray memory.
uint32_t Get(const std::string& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

// Fills from the last byte backwards while the value shifts down, so only the lowest width bytes
// of it are stored: width 3 with 0xFFFFFF writes three 0xFF bytes.
void Put(std::string& bytes, size_t at, int width, uint32_t value) {
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes.at(at + i) = static_cast<char>(value & 0xFF);
}

// Where the parts of the test data file lie; its first type is 'STR#', whose first
// resource is list 128.
struct Layout {
    // The offsets build on each other. The header holds the data offset at 0 and the map offset at
    // 4, and the map holds the type list's offset at 24. A type entry's reference list counts from
    // the type list, and a reference's three-byte data offset counts from the data area.
    explicit Layout(const std::string& bytes) {
        map = Get(bytes, 4, 4);
        typeList = map + Get(bytes, map + 24, 2);
        // The two bytes skipped are the type count.
        firstType = typeList + 2;
        firstReference = typeList + Get(bytes, firstType + 6, 2);
        firstData = Get(bytes, 0, 4) + Get(bytes, firstReference + 5, 3);
    }
    size_t map, typeList, firstType, firstReference, firstData;
};

struct Corruption {
    const char* what;
    std::function<void(std::string&, const Layout&)> apply;
    int32_t item = 1;  // the item of list 128 asked for
    bool preload = false;
};

// List 128's data is a 4-byte length, a 2-byte string count at +4 and the first string's length
// byte at +6. Raising the count to 0x00FF leaves item 1 readable, so that case asks for item 100,
// which the count allows but the data doesn't hold.
const Corruption kCorruptions[] = {
    {"empty file", [](std::string& b, const Layout&) { b.clear(); }},
    {"header cut short", [](std::string& b, const Layout&) { b.resize(6); }},
    {"map beyond the file", [](std::string& b, const Layout&) { Put(b, 4, 4, b.size() + 1); }},
    {"map offset above 2 GB", [](std::string& b, const Layout&) { Put(b, 4, 4, 0xFFFFFFF0); }},
    {"map cut before the type list", [](std::string& b, const Layout& l) { b.resize(l.map + 20); }},
    {"type list beyond the map",
     [](std::string& b, const Layout& l) { Put(b, l.map + 24, 2, 0xFFF0); }},
    {"type count beyond the map",
     [](std::string& b, const Layout& l) {
         // If the type were still found, the search would stop there and never reach the entries
         // that the false count promises.
         Put(b, l.firstType, 4, 0x4E4F4E45);  // the list's type is no longer found
         // The stored count is one less than the real one, so 0x7FFF claims 32768 types. At 8
         // bytes an entry that is 256 KB of type list.
         Put(b, l.typeList, 2, 0x7FFF);
     }},
    {"reference list beyond the map",
     [](std::string& b, const Layout& l) { Put(b, l.firstType + 6, 2, 0xFFFF); }},
    {"reference count beyond the map",
     [](std::string& b, const Layout& l) {
         // Same idea one level down: with its ID changed, list 128 is searched for through all the
         // references claimed, until they run out of the map.
         Put(b, l.firstReference, 2, 999);  // list 128 is no longer found
         Put(b, l.firstType + 4, 2, 0x7FFF);
     }},
    {"data offset beyond the file",
     [](std::string& b, const Layout& l) { Put(b, l.firstReference + 5, 3, 0xFFFFFF); }},
    {"data length beyond the file",
     [](std::string& b, const Layout& l) { Put(b, l.firstData, 4, 0x7FFFFFFF); }},
    {"data length of 4 GB",
     [](std::string& b, const Layout& l) { Put(b, l.firstData, 4, 0xFFFFFFFF); }},
    {"data area offset beyond the file",
     [](std::string& b, const Layout&) { Put(b, 0, 4, 0xFFFFFF00); }},
    {"list count beyond its strings",
     [](std::string& b, const Layout& l) { Put(b, l.firstData + 4, 2, 0x00FF); }, 100},
    {"string length beyond the list",
     [](std::string& b, const Layout& l) { Put(b, l.firstData + 6, 1, 0xFF); }},
    {"data area behind the map, preloaded",
     [](std::string& b, const Layout& l) { Put(b, 0, 4, l.map + 1); }, 1, true},
    {"data length beyond the preloaded area",
     [](std::string& b, const Layout& l) { Put(b, l.firstData, 4, 0x7FFFFFFF); }, 1, true},
};

class MalformedResourceFile : public ::testing::Test {
protected:
    void TearDown() override {
        // Also runs after a test that called Close(), when file_ is null; closing null does
        // nothing.
        CloseResourceFile(file_);
        std::remove(path_.c_str());
    }

    RResourceFile* Open(const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the file is opened.
        std::ofstream(path_, std::ios::binary) << bytes;
        file_ = OpenResourceFile(path_.c_str());
        // Lookups start at the current file, so without this they would find nothing and no fault
        // would be raised.
        SetCurrentResourceFile(file_);
        return file_;
    }
    void Close() {
        CloseResourceFile(file_);
        file_ = nullptr;
    }

    // Tests run side by side: each gets a file of its own.
    std::string path_ = testing::TempDir() +
                        testing::UnitTest::GetInstance()->current_test_info()->name() + ".rsrc";
    RResourceFile* file_ = nullptr;
};

}  // namespace

TEST_F(MalformedResourceFile, EveryFaultRaisesEndOfDataAndNothingIsReadOutside) {
    const std::string good = ReadWholeFile(TestResourcePath("data.rsrc"));
    // Layout reads through the header and map, so a missing or cut test file should stop the test
    // here with a clear message.
    ASSERT_GT(good.size(), 256u);
    // Worked out from the good bytes, since offsets read from corrupted ones could point anywhere.
    const Layout layout(good);
    for (const Corruption& c : kCorruptions) {
        std::string bytes = good;
        c.apply(bytes, layout);
        ASSERT_NE(Open(bytes), nullptr) << c.what;
        // Set after opening and before the first lookup, so that the lookup already runs in the
        // chosen mode.
        file_->SetPreload(c.preload);
        RString255 text;
        EXPECT_EQ(RaisedCode([&] { ReadResourceString(text, 128, c.item); }), kFailEndOfFile)
            << c.what;
        // Without a frame to raise to, the lookup finds nothing.
        ReadResourceString(text, 128, c.item);
        EXPECT_STREQ(text.GetBuffer(), "") << c.what;
        // The next pass writes to the same path and sets file_ again, so this file has to be
        // closed first.
        Close();
    }
}

// The later full read would also fail, but only after a block of the claimed length was
// asked for: the allocator's callback sees every platform allocation.
TEST_F(MalformedResourceFile, DataLengthOf2GBIsRefusedBeforeAnythingIsAllocated) {
    struct LargestRequest {
        size_t size = 0;
        static int32_t Record(void*, size_t size, void* data) {
            // The callback is a static function without an object of its own, so the record to
            // update comes in through the data pointer.
            auto* self = static_cast<LargestRequest*>(data);
            if (size > self->size) self->size = size;
            return size >= 0x40000000 ? 2 : 0;  // never keep the huge block
        }
    };
    AllocationCallback savedCallback = nullptr;
    void* savedData = nullptr;
    GetAllocationCallback(&savedCallback, &savedData);
    const std::string good = ReadWholeFile(TestResourcePath("data.rsrc"));
    const Layout layout(good);
    std::string bytes = good;
    // 0x7FFFFFFF is the largest length that is still positive as a signed 32-bit number, so a
    // check for negative lengths alone would let it through.
    Put(bytes, layout.firstData, 4, 0x7FFFFFFF);
    for (bool preload : {false, true}) {
        ASSERT_NE(Open(bytes), nullptr);
        file_->SetPreload(preload);
        LargestRequest largest;
        // Installed after Open(), so only requests made by the lookup are recorded.
        SetAllocationCallback(LargestRequest::Record, &largest);
        RString255 text;
        EXPECT_EQ(RaisedCode([&] { ReadResourceString(text, 128, 1); }), kFailEndOfFile)
            << "preload " << preload;
        // Has to happen within the pass: largest ends with it, and the callback would go on
        // writing to it.
        SetAllocationCallback(savedCallback, savedData);
        // Leaves 64 KB above the file's size for ordinary requests, which is still far below the
        // claimed 2 GB.
        EXPECT_LT(largest.size, good.size() + 0x10000) << "preload " << preload;
        Close();
    }
}

TEST_F(MalformedResourceFile, EmptyMapHoldsNothing) {
    // A file with no resources: the type count is stored as 0xFFFF.
    std::string bytes(256 + 30, '\0');
    // The data area and the map both start at 256, so there is no data between them. The map is 30
    // bytes: 28 up to the type list and 2 for the count, which as 0xFFFF plus one wraps to zero
    // types.
    Put(bytes, 0, 4, 256);
    Put(bytes, 4, 4, 256);
    Put(bytes, 256 + 24, 2, 28);
    Put(bytes, 256 + 28, 2, 0xFFFF);
    ASSERT_NE(Open(bytes), nullptr);
    // RaisedCode gives 0 when nothing was raised: an empty map is a valid file, and the list is
    // simply not there.
    EXPECT_EQ(RaisedCode([&] { EXPECT_EQ(GetResource(kStringListType, 128), nullptr); }), 0);
    EXPECT_EQ(CountResources(kStringListType), 0);
}

TEST(ResourceReadStream, BigEndianReaders) {
    const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFE, 0x00, 0x01, 0x00, 0x02,
                             0x00, 0x03, 0x00, 0x04, 0x03, 'a',  'b',  'c',  0x00, 0x01};
    RReadStream stream(bytes, sizeof bytes);
    EXPECT_EQ(stream.ReadBigEndianLong(), 0x12345678);
    EXPECT_EQ(stream.ReadBigEndianShort(), -2);
    const ShortRect rect = stream.ReadShortRect();
    EXPECT_EQ(rect.top, 1);
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.bottom, 3);
    EXPECT_EQ(rect.right, 4);
    RString15 text;
    stream.ReadCountedString(text);
    EXPECT_STREQ(text.GetBuffer(), "abc");
    EXPECT_FALSE(stream.ReadFlagByte());
    EXPECT_EQ(stream.ReadByte(), 1);
    // The reads add up to the whole array: 4 + 2 + 8 + 4 + 1 + 1 = 20 bytes.
    EXPECT_EQ(stream.Remaining(), 0);

    RReadStream words(bytes, 16);
    EXPECT_EQ(words.ReadFourCharCode(), 0x12345678u);
    const LongPoint point = words.ReadLongPoint();
    // A point stores v before h. After the first long, v comes from FF FE 00 01 and h from 00 02
    // 00 03.
    EXPECT_EQ(point.v, static_cast<int32_t>(0xFFFE0001));
    EXPECT_EQ(point.h, 0x00020003);
    words.Seek(0);
    const LongRect longRect = words.ReadLongRect();
    EXPECT_EQ(longRect.top, 0x12345678);
    // The fourth long, bytes 12 to 15: 00 04, the string's length 03 and the letter 'a', which is
    // 0x61.
    EXPECT_EQ(longRect.right, static_cast<int32_t>(0x00040361));

    EXPECT_EQ(SwapBytes32(0x12345678), 0x78563412u);
    EXPECT_EQ(SwapBytes16(0x1234), 0x3412);
}

TEST(ResourceReadStream, ValuesPastTheEndRaiseEndOfDataAndKeepTheCursor) {
    const uint8_t bytes[] = {0x05, 'a', 'b', 0x00, 0x00, 0x00, 0x00};
    // Each stream is too short for its value; the counted string claims 5 bytes.
    const struct {
        const char* what;
        // Mostly one byte less than the value needs. The string needs 6, its length byte and 5
        // characters, but has 5; the seek goes to 8 in a stream of 7.
        int32_t length;
        std::function<void(RReadStream&)> read;
    } cases[] = {
        {"long", 3, [](RReadStream& s) { s.ReadBigEndianLong(); }},
        {"short", 1, [](RReadStream& s) { s.ReadBigEndianShort(); }},
        {"byte", 0, [](RReadStream& s) { s.ReadByte(); }},
        {"flag byte", 0, [](RReadStream& s) { s.ReadFlagByte(); }},
        {"four-character code", 3, [](RReadStream& s) { s.ReadFourCharCode(); }},
        {"short rectangle", 7, [](RReadStream& s) { s.ReadShortRect(); }},
        {"long point", 7, [](RReadStream& s) { s.ReadLongPoint(); }},
        {"long rectangle", 7, [](RReadStream& s) { s.ReadLongRect(); }},
        {"counted string", 5,
         [](RReadStream& s) {
             RString255 text;
             s.ReadCountedString(text);
         }},
        {"seek", 7, [](RReadStream& s) { s.Seek(8); }},
    };
    for (const auto& c : cases) {
        RReadStream stream(bytes, c.length);
        EXPECT_EQ(RaisedCode([&] { c.read(stream); }), kFailEndOfFile) << c.what;
        // A value of several parts is taken whole or not at all: the rectangle gives back the
        // shorts that did fit, and the string its length byte.
        EXPECT_EQ(stream.GetOffset(), 0) << c.what;
    }
}

TEST(ResourceReadStream, ResourceStreamOwnsItsHandle) {
    // Not deleted here, because the stream takes the handle over and frees it when it is
    // destroyed.
    auto* handle = new RResourceHandle(7);
    handle->Allocate(2);
    handle->data[0] = 0xAB;
    handle->data[1] = 0xCD;
    std::unique_ptr<RResourceStream> stream(NewResourceStream(handle));
    EXPECT_EQ(stream->GetHandle(), handle);
    EXPECT_EQ(static_cast<uint16_t>(stream->ReadBigEndianShort()), 0xABCD);

    // A null handle makes a stream without bytes, so the result of a failed lookup can be passed
    // on and the first read raises.
    std::unique_ptr<RResourceStream> empty(NewResourceStream(nullptr));
    EXPECT_EQ(RaisedCode([&] { empty->ReadByte(); }), kFailEndOfFile);
}
