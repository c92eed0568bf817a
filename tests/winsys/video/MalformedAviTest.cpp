/*
 * Builds AVI files byte by byte, mostly damaged ones, and checks how opening and reading them
 * fails. Small helpers nest into each other: Chunk frames a body, List and StreamList group
 * chunks, and Avi wraps headers and data into a whole file. The fixture's Open stores such a
 * string and opens it. Structural damage has to be refused at opening, while a format or frame
 * that cannot be decoded lets the file open and fails only when a frame is asked for.
 */
#include "tests/winsys/video/VideoTestSupport.h"

namespace {

// Gives the value as 4 bytes, lowest first, which is how RIFF stores numbers: 56 becomes 38 00 00
// 00 in hex.
std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char(value >> (8 * i));
    return bytes;
}

// The size field leaves out the padding byte added after an odd body. A body of 15 bytes is stored
// with size 15 but takes up 16.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string chunk = id + Le32(uint32_t(body.size())) + body;
    if (body.size() % 2) chunk.push_back('\0');
    return chunk;
}

// The 4-letter type is part of the list's body, so it counts in the list's size.
std::string List(const std::string& type, const std::string& body) {
    return Chunk("LIST", type + body);
}

// With the default size the fields add up to 56 bytes: 4 for the type, 16 zero, the scale at
// offset 20, the rate at 24 and 28 more zero bytes holding the start at 28 and the length at 32. A
// smaller size cuts the end off.
std::string StreamHeader(const std::string& type, uint32_t rate = 10, size_t size = 56) {
    std::string header =
        type + std::string(16, '\0') + Le32(1) + Le32(rate) + std::string(28, '\0');
    header.resize(size, '\0');
    return header;
}

std::string VideoFormat(int width = 2, int height = 2) {
    std::vector<uint8_t> format = FrameFormat(width, height, 24);
    return std::string(format.begin(), format.end());
}

std::string StreamList(const std::string& header, const std::string& format) {
    return List("strl", Chunk("strh", header) + Chunk("strf", format));
}

std::string VideoStream() {
    return StreamList(StreamHeader("vids"), VideoFormat());
}

std::string Avi(const std::string& streams, const std::string& data) {
    const std::string body =
        List("hdrl", Chunk("avih", std::string(56, '\0')) + streams) + List("movi", data);
    // The outer size counts the 4 bytes of "AVI " and the body, but not the 8 bytes before them.
    return "RIFF" + Le32(uint32_t(body.size() + 4)) + "AVI " + body;
}

// One 2 x 2 frame of 24 bits: rows of 8 bytes.
std::string Frame() {
    return Chunk("00db", std::string(16, '\x7F'));
}

class MalformedAviTest : public VideoTest {
protected:
    // Opens the bytes as a file. A caller that passes file must release what it gets, which is
    // null after a failure; without it an opened file is released here, so tests can look at the
    // result alone.
    HRESULT Open(const std::string& bytes, PAVIFILE* file = nullptr) {
        Store("m.avi", bytes);
        PAVIFILE opened = nullptr;
        const HRESULT result = AVIFileOpenA(&opened, Win("m.avi").c_str(), OF_READ, nullptr);
        if (file != nullptr)
            *file = opened;
        else if (opened != nullptr)
            AVIFileRelease(opened);
        return result;
    }
};

TEST_F(MalformedAviTest, AWellFormedFileOpens) {
    PAVIFILE file = nullptr;
    // The first frame lies inside a "rec " list and the second after a chunk to be skipped, so a
    // length of 2 shows that both places are searched.
    ASSERT_EQ(
        Open(Avi(VideoStream(), List("rec ", Frame()) + Chunk("JUNK", "xx") + Frame()), &file),
        AVIERR_OK);
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    EXPECT_EQ(AVIStreamLength(stream), 2);
    PGETFRAME getter = AVIStreamGetFrameOpen(stream, nullptr);
    EXPECT_NE(AVIStreamGetFrame(getter, 1), nullptr);
    AVIStreamRelease(stream);
    AVIFileRelease(file);
}

TEST_F(MalformedAviTest, BrokenStructureIsABadFormat) {
    const std::string good = Avi(VideoStream(), Frame());
    std::string longRiff = good;
    // The true value is good.size() - 8, so this one claims 8 bytes more than the file has.
    longRiff.replace(4, 4, Le32(uint32_t(good.size())));
    std::string lateStart = StreamHeader("vids");
    lateStart.replace(28, 4, Le32(0x7FFFFFFF));  // its one frame would end past the sample numbers
    std::string longChunk = good;
    // The size field follows the 4-letter id, hence the + 4. The claimed 100000 bytes run far past
    // the list around the chunk.
    longChunk.replace(good.find("strf") + 4, 4, Le32(100000));
    // In the case with the spelled-out sum, 4 + 8 + 4 + 64 is the exact size of "AVI ", the list's
    // id and size, its type and the "avih" chunk of 8 + 56 bytes. The sizes are right there, so
    // only the missing "movi" list can cause the refusal.
    const std::string cases[] = {
        "",
        "RIFF",
        "RIFF" + Le32(4) + "WAVE",
        longRiff,
        longChunk,
        Avi("", Frame()).substr(0, 12) + List("movi", Frame()),  // no headers
        "RIFF" + Le32(4 + 8 + 4 + 64) + "AVI " + List("hdrl", Chunk("avih", std::string(56, '\0'))),
        Avi(List("strl", Chunk("strh", StreamHeader("vids"))), Frame()),        // no format
        Avi(List("strl", Chunk("strf", VideoFormat())), Frame()),               // no header
        Avi(StreamList(StreamHeader("vids", 10, 40), VideoFormat()), Frame()),  // short header
        Avi(StreamList(StreamHeader("vids"), VideoFormat().substr(0, 30)),
            Frame()),  // short format
        Avi(StreamList(StreamHeader("vids"), Le32(400) + VideoFormat().substr(4)), Frame()),
        Avi(VideoStream(), List("rec ", List("rec ", List("rec ", Frame())))),  // too deep
        Avi(VideoStream(), Frame() + "00db" + Le32(50)),  // chunk past the list
        Avi(StreamList(lateStart, VideoFormat()), Frame()),
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Open(cases[i]), AVIERR_BADFORMAT) << i;
}

// Every cut of a good file is refused as malformed or opens with what it still holds.
TEST_F(MalformedAviTest, EveryTruncationIsRefusedCleanly) {
    const std::string good = Avi(VideoStream(), Frame() + Frame());
    for (size_t length = 0; length < good.size(); ++length) {
        std::string cut = good.substr(0, length);
        // A plain cut leaves the outer size larger than the file, so every length must be refused.
        EXPECT_EQ(Open(cut), AVIERR_BADFORMAT) << length;
        // With the sizes made to fit, the short file still reads no further than it holds.
        if (length >= 8) cut.replace(4, 4, Le32(uint32_t(length - 8)));
        PAVIFILE file = nullptr;
        // Either result is accepted here, since some cuts may still form a readable file. One that
        // opens has to be released before the next round writes the same name again.
        if (Open(cut, &file) != AVIERR_OK) continue;
        AVIFileRelease(file);
    }
}

TEST_F(MalformedAviTest, StreamCountsAreChecked) {
    std::string streams;
    for (int i = 0; i < 26; ++i) streams += VideoStream();
    PAVIFILE file = nullptr;
    ASSERT_EQ(Open(Avi(streams, Frame()), &file), AVIERR_OK);
    AVIFILEINFOA info{};
    AVIFileInfoA(file, &info, sizeof info);
    EXPECT_EQ(info.dwStreams, 26u);
    AVIFileRelease(file);
    // Adds 75 streams to the 26 already there, making 101, which is too many. The test does not
    // fix where between the two the limit lies.
    for (int i = 26; i < 101; ++i) streams += VideoStream();
    EXPECT_EQ(Open(Avi(streams, Frame())), AVIERR_BADFORMAT);
    // Chunks of streams the headers do not have are not data.
    ASSERT_EQ(Open(Avi(VideoStream(), Frame() + Chunk("07db", "xx") + Chunk("ab01", "")), &file),
              AVIERR_OK);
    PAVISTREAM stream = nullptr;
    AVIFileGetStream(file, &stream, 0, 0);
    EXPECT_EQ(AVIStreamLength(stream), 1);
    AVIStreamRelease(stream);
    AVIFileRelease(file);
}

TEST_F(MalformedAviTest, FramesThatDoNotHoldTheirRowsAreNotAnswered) {
    // A stream format, the data of its one chunk, and whether a getter can be opened at all. If it
    // does open, the damage is in the data and the frame itself must come back null.
    struct Case {
        std::string format;
        std::string data;
        bool opens;  // the getter opens
    };
    std::string topDown = VideoFormat();
    // Offsets into the bitmap header are patched here: the height at 8, the bit count at 14, the
    // compression at 16 and the number of colours at 32. A negative height means rows stored from
    // the top down.
    topDown.replace(8, 4, Le32(uint32_t(-2)));
    std::string compressed = VideoFormat();
    compressed.replace(16, 4, Le32(kHandlerRunLength));
    std::string foreign = VideoFormat();
    foreign.replace(16, 4, "XVQZ");
    std::string manyColors = VideoFormat();
    // The length is given explicitly because the text contains a zero byte, which would otherwise
    // end the string early.
    manyColors.replace(14, 2, std::string("\x08\x00", 2));
    // 200 colours need 800 bytes after the header, but the format ends right after its 40.
    manyColors.replace(32, 4, Le32(200));
    // A 2 x 2 frame needs 16 bytes, so 15 are too few. In the last case the rows would take
    // 0x10000 * 0x10000 * 3 bytes, about 12 GiB, which does not fit in 32 bits, so the size must
    // not be computed in a way that wraps to something small.
    const Case cases[] = {
        {VideoFormat(), Chunk("00db", std::string(15, '\0')), true},    // a byte short
        {compressed, Chunk("00dc", "\x03\x85"), true},                  // decodes short
        {compressed, Chunk("00dc", std::string("\x05\x00", 2)), true},  // bad unit
        {compressed, Chunk("00dc", std::string(40, '\x01')), true},     // decodes long
        {topDown, Frame(), false},
        {foreign, Frame(), false},
        {manyColors, Frame(), false},  // the table runs past the format
        {VideoFormat(0x10000, 0x10000), Frame(), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        PAVIFILE file = nullptr;
        // All of these files must open, because the format and the frames are judged only when a
        // getter is asked for them.
        ASSERT_EQ(
            Open(Avi(StreamList(StreamHeader("vids"), cases[i].format), cases[i].data), &file),
            AVIERR_OK)
            << i;
        PAVISTREAM stream = nullptr;
        AVIFileGetStream(file, &stream, 0, 0);
        PGETFRAME getter = AVIStreamGetFrameOpen(stream, nullptr);
        EXPECT_EQ(getter != nullptr, cases[i].opens) << i;
        if (getter != nullptr) {
            EXPECT_EQ(AVIStreamGetFrame(getter, 0), nullptr) << i;
        }
        AVIStreamRelease(stream);
        AVIFileRelease(file);
    }
}

// A rate or scale of 0 is the file's to report, not a reason to refuse it.
TEST_F(MalformedAviTest, AZeroRateIsReported) {
    PAVIFILE file = nullptr;
    ASSERT_EQ(Open(Avi(StreamList(StreamHeader("vids", 0), VideoFormat()), Frame()), &file),
              AVIERR_OK);
    AVIFILEINFOA info{};
    ASSERT_EQ(AVIFileInfoA(file, &info, sizeof info), AVIERR_OK);
    EXPECT_EQ(info.dwRate, 0u);
    EXPECT_EQ(info.dwScale, 1u);
    AVIFileRelease(file);
}

}  // namespace
