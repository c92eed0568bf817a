/*
 * Runs RFileStream against real files in a temporary folder: opening, reading, seeking, putting
 * back, writing, reopening through a locator and storing names. Files are prepared and inspected
 * with the standard library, so a mistake in the stream cannot hide itself on both sides. Several
 * tests repeat with different buffer sizes, 0 included, because buffering must not change what a
 * caller sees. Written bytes may still sit in the buffer, so contents are compared after the
 * stream is destroyed or WriteBuffer has run.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/streams/RFileStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::RaisedCode;

namespace {

constexpr uint32_t kRead = RStream::kReadable;
constexpr uint32_t kWrite = RStream::kWritable;

class StreamFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array, and
        // afterwards it holds the real folder name.
        char pattern[] = "/tmp/streamfileXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + folder_).c_str()); }

    std::string Path(const char* name) const { return folder_ + "/" + name; }
    void Store(const char* name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // A missing file and an empty file both come back as an empty string, so tests that care about
    // existence ask access() instead.
    std::string Load(const char* name) const {
        std::ostringstream bytes;
        bytes << std::ifstream(Path(name), std::ios::binary).rdbuf();
        return bytes.str();
    }

    std::string folder_;
};

// The byte at offset n is the digit n % 10, so a byte that was read tells which position it came
// from: offset 17 holds '7'.
std::string Digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + i % 10);
    return text;
}

}  // namespace

TEST_F(StreamFile, OpeningMissingFiles) {
    std::string path = Path("missing");
    // Starts as true so that the failed open has to clear it.
    bool created = true;
    EXPECT_EQ(RaisedCode([&] { RFileStream s(path.c_str(), kRead, 64, &created); }),
              kFailFileNotFound);
    EXPECT_FALSE(created);
    // Opening for writing normally creates the file. With kDoNotCreate it must fail and leave
    // nothing behind, which the access() check confirms.
    EXPECT_EQ(RaisedCode([&] {
                  RFileStream s(path.c_str(), kWrite | RStream::kDoNotCreate, 64, &created);
              }),
              kFailFileNotFound);
    EXPECT_EQ(access(path.c_str(), F_OK), -1);
    {
        RFileStream s(path.c_str(), kWrite, 64, &created);
        EXPECT_TRUE(created);
    }
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
    // A folder exists but cannot be read as a file, and it is reported with the same code as a
    // missing file.
    EXPECT_EQ(RaisedCode([&] { RFileStream s(folder_.c_str(), kRead, 64, nullptr); }),
              kFailFileNotFound);
}

TEST_F(StreamFile, ReadingByteByByteThroughASmallBuffer) {
    Store("forty", Digits(40));
    for (int32_t bufferSize : {16, 0}) {
        RFileStream s(Path("forty").c_str(), kRead, bufferSize, nullptr);
        EXPECT_EQ(s.GetFileLength(), 40);
        std::string got;
        char c;
        // The loop relies on the first read at the end delivering 0 bytes without raising. Only
        // the read after that one raises, as checked below. With 16 byte buffers the 40 bytes span
        // two full loads and a partial one.
        for (s.Read(&c, 1); s.GetLastCount() == 1; s.Read(&c, 1)) got += c;
        EXPECT_EQ(got, Digits(40)) << bufferSize;
        EXPECT_TRUE(s.AtEnd());
        EXPECT_EQ(RaisedCode([&] { s.Read(&c, 1); }), kFailStreamPastEnd) << bufferSize;
    }
}

TEST_F(StreamFile, ReadPastTheEndDeliversTheRestThenFails) {
    Store("ten", Digits(10));
    for (int32_t bufferSize : {4, 0}) {
        RFileStream s(Path("ten").c_str(), kRead, bufferSize, nullptr);
        char buffer[32] = {};
        s.Read(buffer, 6);
        EXPECT_FALSE(s.AtEnd());
        // Six of the ten bytes are gone, so asking for 20 delivers the last 4, "6789", and does
        // not raise. The short count is the only sign, and the next read raises.
        s.Read(buffer, 20);
        EXPECT_EQ(s.GetLastCount(), 4);
        EXPECT_TRUE(s.AtEnd()) << bufferSize;
        EXPECT_EQ(std::string(buffer, 4), "6789");
        EXPECT_EQ(RaisedCode([&] { s.Read(buffer, 1); }), kFailStreamPastEnd) << bufferSize;
        // Offsets from the end count backwards: 10 - 3 is position 7, where "789" starts.
        s.SetPosition(3, RStream::kFromEnd);  // a seek starts afresh
        s.Read(buffer, 3);
        EXPECT_EQ(std::string(buffer, 3), "789");
    }
}

// Readers stop on the end flag, so every kind of stream must set it at the same place.
TEST_F(StreamFile, EveryKindReachesTheEndAlike) {
    std::string bytes = Digits(10);
    Store("ten", bytes);
    struct Step {
        const char* name;
        int32_t mode;
        int32_t offset;
        int32_t readCount;  // 0: no read
        bool atEnd;
    };
    // Reading exactly up to the end leaves the flag clear (7 + 3 = 10), while asking for more sets
    // it (7 + 5 = 12). A seek that lands on the end sets it without any read.
    const Step steps[] = {
        {"short read", RStream::kFromStart, 7, 5, true},
        {"read up to the end", RStream::kFromStart, 7, 3, false},
        {"seek to the end", RStream::kFromStart, 10, 0, true},
        {"seek to the end counted back", RStream::kFromEnd, 0, 0, true},
        {"seek inside", RStream::kFromEnd, 1, 0, false},
    };
    for (const Step& step : steps) {
        std::vector<std::unique_ptr<RStream>> streams;
        // Stream 0 in the failure message is the memory stream, and streams 1 to 4 are file
        // streams with buffer sizes 0, 1, 4 and 64.
        streams.emplace_back(new RMemoryStream(bytes.data(), 10, kRead));
        for (int32_t bufferSize : {0, 1, 4, 64})
            streams.emplace_back(new RFileStream(Path("ten").c_str(), kRead, bufferSize, nullptr));
        for (size_t i = 0; i < streams.size(); ++i) {
            RStream& s = *streams[i];
            s.SetPosition(step.offset, step.mode);
            char buffer[16];
            if (step.readCount > 0) s.Read(buffer, step.readCount);
            EXPECT_EQ(s.AtEnd(), step.atEnd) << step.name << ", stream " << i;
        }
    }
}

TEST_F(StreamFile, FirstReadAfterASeekPastTheEndDeliversNothing) {
    Store("forty", Digits(40));
    struct Case {
        int32_t bufferSize;
        int32_t target;
    };
    // Position 40 is exactly the end and 50 lies beyond it, and both are legal targets. The seek
    // sets the end flag but still allows one read that delivers nothing. The second read raises,
    // just as after running into the end by reading.
    for (const Case& c : {Case{16, 50}, Case{16, 40}, Case{0, 50}, Case{0, 40}}) {
        RFileStream s(Path("forty").c_str(), kRead, c.bufferSize, nullptr);
        char byte = 'x';
        s.SetPosition(c.target, RStream::kFromStart);
        EXPECT_TRUE(s.AtEnd()) << c.bufferSize << " " << c.target;
        EXPECT_EQ(RaisedCode([&] { s.Read(&byte, 1); }), 0) << c.bufferSize << " " << c.target;
        EXPECT_EQ(s.GetLastCount(), 0);
        EXPECT_TRUE(s.AtEnd());
        EXPECT_EQ(RaisedCode([&] { s.Read(&byte, 1); }), kFailStreamPastEnd) << c.bufferSize;
    }
}

TEST_F(StreamFile, PutBackNeverChangesTheFile) {
    const std::string bytes = "ab\rcd;xyz";
    Store("lines", bytes);
    {
        RFileStream s(Path("lines").c_str(), kRead | kWrite, 64, nullptr);
        char line[16];
        // The '\r' in the file is matched as the line end '\n' and then handed back. If the stream
        // stored '\n' in its buffer at that point, the write below could carry it into the file.
        s.ReadUpTo(line, 15, '\n');
        // Position 7 is the 'y' of "xyz", so only that byte may differ in the result.
        s.SetPosition(7, RStream::kFromStart);
        s.Write("Q", 1);
    }
    EXPECT_EQ(Load("lines"), "ab\rcd;xQz");

    // Every stream hands back the byte that was read, not the line end it stood for.
    for (int32_t bufferSize : {64, 1, 0}) {
        RFileStream s(Path("lines").c_str(), kRead, bufferSize, nullptr);
        char line[16];
        EXPECT_EQ(s.ReadUpTo(line, 15, '\n'), '\n');
        char next = 0;
        s.Read(&next, 1);
        EXPECT_EQ(next, '\r') << bufferSize;
    }
    // The memory stream works directly on this copy, so a changed byte would show up in the last
    // comparison.
    std::string copy = bytes;
    RMemoryStream memory(copy.data(), static_cast<int32_t>(copy.size()), kRead);
    char line[16], next = 0;
    memory.ReadUpTo(line, 15, '\n');
    memory.Read(&next, 1);
    EXPECT_EQ(next, '\r');
    EXPECT_EQ(copy, bytes);
}

TEST_F(StreamFile, PositionsAndPutBackAcrossBuffers) {
    Store("data", Digits(40));
    RFileStream s(Path("data").c_str(), kRead, 8, nullptr);
    char c;
    s.SetPosition(17, RStream::kFromStart);
    s.Read(&c, 1);
    EXPECT_EQ(c, '7');
    // The read moved the position from 17 to 18, and 18 - 10 = 8.
    s.SetPosition(-10, RStream::kFromCurrent);
    EXPECT_EQ(s.GetPosition(), 8);
    s.Read(&c, 1);
    // The read went from 8 to 9, so two steps back end at 7. The second step leaves the 8 byte
    // block that starts at 8, and the following read has to load the earlier one.
    s.PutBack('8');
    s.PutBack('7');  // before the loaded buffer
    EXPECT_EQ(s.GetPosition(), 7);
    s.Read(&c, 1);
    EXPECT_EQ(c, '7');
    s.SetPosition(0, RStream::kFromStart);
    // Nothing lies before position 0, so there is no byte to step back to.
    EXPECT_EQ(RaisedCode([&] { s.PutBack('x'); }), kFailStreamPosition);
    s.SetPosition(50, RStream::kFromStart);
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(RaisedCode([&] { s.SetPosition(-1, RStream::kFromStart); }), kFailStreamPosition);
}

TEST_F(StreamFile, WritingThroughASmallBufferAndReadingBack) {
    std::string text = Digits(100);
    {
        RFileStream s(Path("out").c_str(), kWrite, 16, nullptr);
        s.Write(text.data(), 30);
        s.Write(text.data() + 30, 70);
        // The length is asked for while the stream is still open, so it has to include bytes that
        // have not reached the file yet.
        EXPECT_EQ(s.GetFileLength(), 100);
    }
    EXPECT_EQ(Load("out"), text);

    // Adding kRead keeps the existing contents, whereas kWrite alone would empty the file.
    RFileStream s(Path("out").c_str(), kRead | kWrite, 16, nullptr);
    char buffer[4] = {};
    s.SetPosition(40, RStream::kFromStart);
    s.Write("abc", 3);
    // The seek leaves the block that holds "abc", so the changed bytes must be written out before
    // another block replaces them.
    s.SetPosition(95, RStream::kFromStart);
    s.Read(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "567");
    // The read covered 95 to 97, so this write starts at 98 and replaces the last two bytes.
    // Switching from reading to writing needs no seek in between.
    s.Write("XY", 2);
    // The stream stays open to the end of the test, so the buffer has to be written out before the
    // file is inspected.
    s.WriteBuffer();
    std::string expected = text;
    expected.replace(40, 3, "abc");
    expected.replace(98, 2, "XY");
    EXPECT_EQ(Load("out"), expected);
}

TEST_F(StreamFile, MovingBackInsideTheBufferLosesNothingBehindThePosition) {
    {
        RFileStream s(Path("patched").c_str(), kWrite, 64, nullptr);
        s.Write("length=??;body", 14);
        s.SetPosition(7, RStream::kFromStart);
        // After this write the position is 9, but the buffer holds 14 valid bytes. Writing out
        // only the part before the position would lose ";body".
        s.Write("14", 2);
    }
    EXPECT_EQ(Load("patched"), "length=14;body");
}

TEST_F(StreamFile, WriteOnlyTruncatesAndDirectionsAreChecked) {
    Store("old", "old contents");
    {
        RFileStream s(Path("old").c_str(), kWrite, 0, nullptr);
        EXPECT_EQ(s.GetFileLength(), 0);
        s.Write("new", 3);
        char c;
        // Reading and putting back are refused on a write-only stream and mark it as failed, yet
        // "new", written before, still reaches the file.
        EXPECT_EQ(RaisedCode([&] { s.Read(&c, 1); }), kFailStreamDirection);
        EXPECT_EQ(RaisedCode([&] { s.PutBack('c'); }), kFailStreamDirection);
        EXPECT_TRUE(s.HasFailed());
    }
    EXPECT_EQ(Load("old"), "new");
    RFileStream reader(Path("old").c_str(), kRead, 8, nullptr);
    EXPECT_EQ(RaisedCode([&] { reader.Write("x", 1); }), kFailStreamDirection);
}

TEST_F(StreamFile, ReservedSpaceThatTheFileLacksFailsOnLoad) {
    Store("short", Digits(10));
    RFileStream s(Path("short").c_str(), kRead, 4, nullptr);
    // Raises the length the stream reports from 10 to 20 without adding bytes to the file. Reading
    // across byte 10 therefore raises instead of giving a short count, until SyncLength takes the
    // length from the file again.
    s.ReserveSpace(10);
    EXPECT_EQ(s.GetFileLength(), 20);
    char buffer[20];
    EXPECT_EQ(RaisedCode([&] { s.Read(buffer, 20); }), kFailStreamPastEnd);
    s.SyncLength();
    EXPECT_EQ(s.GetFileLength(), 10);
}

TEST_F(StreamFile, LocatorReopensAtThePosition) {
    Store("scene", Digits(30));
    std::unique_ptr<RStreamLocator> locator;
    {
        RFileStream s(Path("scene").c_str(), kRead, 8, nullptr);
        s.SetPosition(12, RStream::kFromStart);
        // The locator is owned by the test and outlives the stream. It keeps the path and position
        // 12, so the reopened stream starts at the digit '2'.
        locator.reset(s.NewLocator());
    }
    std::unique_ptr<RStream> again(locator->Reopen());
    char c;
    again->Read(&c, 1);
    EXPECT_EQ(c, '2');

    int32_t position = 5;
    // The last argument selects what is updated: 2 passes a new position through the second
    // pointer, and 1 passes an old and a new path.
    locator->Update(nullptr, &position, 2);
    std::rename(Path("scene").c_str(), Path("renamed").c_str());
    locator->Update(Path("scene").c_str(), Path("renamed").c_str(), 1);
    again.reset(locator->Reopen());
    again->Read(&c, 1);
    EXPECT_EQ(c, '5');

    auto* file = static_cast<RFileStreamLocator*>(locator.get());
    // An old path applies only if it is the file itself or a folder above it. In the folder case
    // that part is exchanged and the rest, "/renamed", is kept.
    locator->Update(Path("sc").c_str(), Path("xx").c_str(), 1);  // not this file
    EXPECT_EQ(std::string(file->GetPath()), Path("renamed"));
    locator->Update(folder_.c_str(), "/elsewhere", 1);  // its folder
    EXPECT_EQ(std::string(file->GetPath()), "/elsewhere/renamed");
}

TEST_F(StreamFile, NamesAreStoredRelativeToTheFile) {
    std::string texture = folder_ + "/maps/wood.bmp";
    {
        RFileStream s(Path("scene").c_str(), kWrite, 64, nullptr);
        s.WriteName(texture.c_str());
        s.WriteName("/other.bmp");
    }
    // The quotes belong to the stored form: 14 characters of name and 2 quotes make 16. The name
    // is relative to the folder of the file being written, and reading resolves it against the
    // same folder.
    EXPECT_EQ(Load("scene").substr(0, 16), "\":maps:wood.bmp\"");
    RFileStream s(Path("scene").c_str(), kRead, 64, nullptr);
    char name[RStream::kTextLimit + 1];
    s.ReadName(name);
    EXPECT_EQ(std::string(name), texture);
    s.ReadName(name);
    EXPECT_STREQ(name, "/other.bmp");
}
