/*
 * Covers the streams that need no file: RMemoryStream over a text, over a borrowed buffer or over
 * a buffer of its own, and RCountingStream, which only measures how much would be written. The way
 * a memory stream is constructed decides whether it can be written, can grow or knows its length.
 * Expected failures run inside RaisedCode, where 0 means that nothing was raised.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/memory/Memory.h"
#include "foundation/streams/RCountingStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::RaisedCode;

TEST(StreamMemory, ReadingPastTheEndDeliversWhatIsLeftWithoutFailing) {
    RMemoryStream s("abc");
    char buffer[8] = {};
    s.Read(buffer, 5);
    EXPECT_EQ(s.GetLastCount(), 3);
    EXPECT_TRUE(s.AtEnd());
    // A memory stream never turns repeated reads at the end into a failure, whereas a file stream
    // raises on the second one. Callers have to watch the count or the end flag.
    EXPECT_EQ(RaisedCode([&] { s.Read(buffer, 5); }), 0);
    EXPECT_EQ(s.GetLastCount(), 0);
    EXPECT_TRUE(s.AtEnd());
    EXPECT_STREQ(buffer, "abc");

    RMemoryStream empty("");
    empty.Read(buffer, 1);
    EXPECT_EQ(empty.GetLastCount(), 0);
    EXPECT_TRUE(empty.AtEnd());
}

TEST(StreamMemory, Positions) {
    RMemoryStream s("abcdef");
    s.SetPosition(2, RStream::kFromEnd);
    EXPECT_EQ(s.GetPosition(), 4);
    s.SetPosition(1, RStream::kFromCurrent);
    EXPECT_EQ(s.GetPosition(), 5);
    // Position 6 equals the length and is still valid. One step further raises, although a file
    // stream accepts targets beyond its end.
    s.SetPosition(6, RStream::kFromStart);
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(RaisedCode([&] { s.SetPosition(7, RStream::kFromStart); }), kFailStreamPosition);
    EXPECT_TRUE(s.HasFailed());
    EXPECT_EQ(RaisedCode([&] { s.SetPosition(-1, RStream::kFromStart); }), kFailStreamPosition);

    RMemoryStream start("x");
    EXPECT_EQ(RaisedCode([&] { start.PutBack('x'); }), kFailStreamPosition);
}

TEST(StreamMemory, ConstructionFailures) {
    char buffer[4] = "ab";
    EXPECT_EQ(RaisedCode([] { RMemoryStream s(static_cast<const char*>(nullptr)); }),
              kFailNullObject);
    EXPECT_EQ(RaisedCode([] { RMemoryStream s(nullptr, 4, RStream::kReadable); }), kFailGeneral);
    // A size of 0 is refused for writing, but for reading it means that the length comes from the
    // terminated text: "ab" gives 2, not the 4 bytes of the array.
    EXPECT_EQ(RaisedCode([&] { RMemoryStream s(buffer, 0, RStream::kWritable); }),
              kFailStreamDirection);
    RMemoryStream byText(buffer, 0, RStream::kReadable);
    EXPECT_EQ(byText.GetLength(), 2);
}

TEST(StreamMemory, OwnedBufferGrowsAndDetaches) {
    RMemoryStream s;
    std::string block(5000, 'z');
    s.Write("head", 4);
    s.Write(block.data(), static_cast<int32_t>(block.size()));
    EXPECT_EQ(s.GetOffset(), 5004);
    EXPECT_EQ(RaisedCode([&] { s.GetLength(); }), kFailStreamDirection);  // owned: mode 0
    // Detaching hands the buffer to the caller, who frees it with FreeMemory. The stream has no
    // buffer afterwards, so writing, seeking and reading all raise.
    uint8_t* bytes = s.DetachBuffer();
    EXPECT_EQ(std::memcmp(bytes, "headzzz", 7), 0);
    EXPECT_EQ(bytes[5003], 'z');
    FreeMemory(bytes);
    EXPECT_EQ(RaisedCode([&] { s.Write("x", 1); }), kFailStreamDirection);
    EXPECT_EQ(RaisedCode([&] { s.SetPosition(0, 0); }), kFailStreamDirection);
    char c;
    EXPECT_EQ(RaisedCode([&] { s.Read(&c, 1); }), kFailStreamDirection);
}

TEST(StreamMemory, BorrowedBufferDoesNotGrow) {
    char buffer[4] = {};
    RMemoryStream s(buffer, 4, RStream::kReadable | RStream::kWritable);
    s.Write("abc", 3);
    // Three of four bytes are used, so two more do not fit, and a borrowed buffer cannot be
    // replaced by a larger one. What was written before stays intact.
    EXPECT_EQ(RaisedCode([&] { s.Write("de", 2); }), kFailStreamPosition);
    EXPECT_EQ(std::memcmp(buffer, "abc", 3), 0);

    RMemoryStream readOnly(buffer, 4, RStream::kReadable);
    EXPECT_EQ(RaisedCode([&] { readOnly.Write("x", 1); }), kFailStreamDirection);
    RMemoryStream text("abc");
    EXPECT_EQ(RaisedCode([&] { text.Write("x", 1); }), kFailStreamDirection);
}

namespace {

// Drains its borrowed buffer into a string whenever it is full.
class DrainingStream : public RMemoryStream {
public:
    // The base class receives the address of buffer_ before the member is initialized. The
    // initializer clears the array afterwards, so nothing may be written during base construction.
    DrainingStream() : RMemoryStream(buffer_, sizeof buffer_, kWritable) {}
    // Joins the text already drained with the part that still waits in the buffer.
    std::string Drained() const { return drained_ + std::string(buffer_, cursor_); }

protected:
    void Overflow() override {
        drained_.append(buffer_, cursor_);
        // Resetting the cursor is what makes room again. Without it the pending write would still
        // not fit and the same bytes would be drained twice.
        cursor_ = 0;
    }

private:
    char buffer_[4] = {};
    std::string drained_;
};

}  // namespace

TEST(StreamMemory, OverflowDrainsAFullBorrowedBuffer) {
    DrainingStream s;
    s.Write("abc", 3);
    // "abc" and "def" need 6 bytes and the buffer has 4, so this write depends on Overflow. The
    // one-byte write after it fills the buffer to exactly 4.
    s.Write("def", 3);
    s.Write("g", 1);
    EXPECT_EQ(s.Drained(), "abcdefg");
    EXPECT_EQ(RaisedCode([&] { s.Write("12345", 5); }), kFailStreamPosition);  // can never fit
}

TEST(StreamMemory, PutBackStepsBackWithoutChangingTheData) {
    char buffer[] = "ab";
    RMemoryStream s(buffer, 2, RStream::kReadable);
    char c;
    s.Read(&c, 1);
    // The byte handed back differs from the 'a' that was read, to show that only the position
    // moves.
    s.PutBack('x');
    EXPECT_EQ(s.GetPosition(), 0);
    s.Read(&c, 1);
    EXPECT_EQ(c, 'a');
    EXPECT_STREQ(buffer, "ab");
}

TEST(StreamMemory, ContextIsAPrivateCopy) {
    RMemoryStream s("");
    EXPECT_EQ(s.GetContext(), nullptr);
    int32_t data[2] = {7, 9};
    s.SetContext(data, sizeof data);
    // Changing the source after SetContext must not show through the stream. Passing null with
    // size 0 drops the copy.
    data[0] = 0;
    EXPECT_EQ(static_cast<int32_t*>(s.GetContext())[0], 7);
    s.SetContext(nullptr, 0);
    EXPECT_EQ(s.GetContext(), nullptr);
}

TEST(StreamCounting, MeasuresTheLargestSizeReached) {
    RCountingStream s;
    s.Write(nullptr, 10);
    s.SetPosition(4, RStream::kFromStart);
    s.Write(nullptr, 2);
    // Going back to 4 and writing 2 ends at 6, below the largest position reached, so the size
    // stays 10.
    EXPECT_EQ(s.GetSize(), 10);
    EXPECT_EQ(s.GetPosition(), 6);
    // A negative offset from the end points beyond it: 10 + 5 = 15. The seek alone raises the
    // measured size.
    s.SetPosition(-5, RStream::kFromEnd);
    EXPECT_EQ(s.GetSize(), 15);
    EXPECT_TRUE(s.AtEnd());
    char c;
    EXPECT_EQ(RaisedCode([&] { s.Read(&c, 1); }), kFailStreamDirection);
    EXPECT_EQ(RaisedCode([&] { s.PutBack('c'); }), kFailStreamDirection);
    EXPECT_EQ(RaisedCode([&] { s.SetPosition(-1, RStream::kFromStart); }), kFailStreamPosition);
}
