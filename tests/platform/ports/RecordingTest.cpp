/*
 * Checks that drawing calls written to a memory stream by the recording port come back in order
 * when another port plays the stream. A recorder lives in an inner scope, so it is gone and the
 * end code is in place before the stream is read. Replays go into a logging port, or into a pixel
 * buffer that is compared with direct drawing. Hand-made streams cover damaged and unfinished
 * input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/ports/RPixelBufferGDPort.h"
#include "platform/ports/RRecordingGDPort.h"
#include "tests/support/platform/PortTestSupport.h"

namespace {

using Calls = std::vector<std::string>;

// Replays what was written to the stream into a fresh logging port.
Calls Replay(RMemoryStream& stream) {
    LoggingPort port;
    port.PlayRecording(&stream);
    return port.calls;
}

TEST(RecordingTest, ReplaysPenAndLineCallsInOrder) {
    RMemoryStream stream;
    {
        RRecordingGDPort recorder(&stream);
        recorder.SetPen(3, 2, 5, 0xFFFF, 0x8000, 0x0001);
        recorder.MoveTo(-3, 4);
        recorder.LineTo(10, -20);
        // These are the limits of a signed 16-bit word. Colour components use the same word size
        // but come back unsigned: 0x8000 as 32768.
        recorder.DrawLine(1, 2, 32767, -32768);
        recorder.ResetPen();
        EXPECT_EQ(recorder.GetForeColor(), kBlackRGB16);
    }
    // Mode, kind and width are not kept: a pen replays as a solid copy pen of width 1.
    EXPECT_EQ(Replay(stream), (Calls{"SetPen 4 0 1 65535 32768 1", "MoveTo -3 4", "LineTo 10 -20",
                                     "DrawLine 1 2 32767 -32768", "ResetPen"}));
    // Replay starts from the beginning each time.
    EXPECT_EQ(Replay(stream).size(), 5u);
}

TEST(RecordingTest, WritesLittleEndianWordsEndedByMinusOne) {
    RMemoryStream stream;
    {
        RRecordingGDPort recorder(&stream);
        recorder.MoveTo(0x0102, -2);
    }
    // Code 2 is MoveTo, followed by 0x0102 with its low byte first, then -2 as 0xFFFE, then -1 as
    // the end code.
    const std::vector<uint8_t> expected = {2, 0, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF};
    // The bytes are read by the expected length below, so the stream must really hold that many.
    ASSERT_EQ(stream.GetOffset(), static_cast<int32_t>(expected.size()));
    // Detaching hands the buffer to the caller, who has to free it.
    uint8_t* bytes = stream.DetachBuffer();
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + expected.size()), expected);
    FreeMemory(bytes);
}

TEST(RecordingTest, EmptyShortAndUnknownRecords) {
    RMemoryStream empty;
    { RRecordingGDPort recorder(&empty); }
    EXPECT_TRUE(Replay(empty).empty());

    // Unknown codes are skipped; a record cut short by the end is not performed.
    const uint8_t bytes[] = {9, 0, 2, 0, 5, 0, 6, 0, 3, 0, 7, 0};
    RMemoryStream cut(const_cast<uint8_t*>(bytes), sizeof bytes, RStream::kReadable);
    EXPECT_EQ(Replay(cut), (Calls{"MoveTo 5 6"}));
    // With 11 bytes the last word is cut in half, which must end the replay just the same.
    RMemoryStream odd(const_cast<uint8_t*>(bytes), 11, RStream::kReadable);
    EXPECT_EQ(Replay(odd), (Calls{"MoveTo 5 6"}));

    // Nothing after the end code is replayed.
    const uint8_t ended[] = {1, 0, 0xFF, 0xFF, 1, 0};
    RMemoryStream endStream(const_cast<uint8_t*>(ended), sizeof ended, RStream::kReadable);
    EXPECT_EQ(Replay(endStream), (Calls{"ResetPen"}));
}

TEST(RecordingTest, WithoutAStreamNothingIsRecorded) {
    RRecordingGDPort recorder(nullptr);
    recorder.SetPen(4, 0, 1, 1, 2, 3);
    recorder.DrawLine(0, 0, 5, 5);
    // Operations that have no record raise as on the base port, with or without a stream.
    EXPECT_EQ(RaisedCode([&] { recorder.FrameRect({0, 0, 4, 4}); }), kFailPortNotImplemented);
    EXPECT_EQ(RaisedCode([&] { recorder.TextWidth(RString15("x")); }), kFailPortNotImplemented);
}

// The same drawing into a pixel buffer, directly and through a recording.
TEST(RecordingTest, ReplayIntoAPixelBufferDrawsTheSamePixels) {
    auto draw = [](RGDPort& port) {
        // Solid, copying and one pixel wide: the pen that a replay produces anyway, so the
        // recording loses nothing here.
        port.SetPen(4, 0, 1, 0xFF00, 0x1200, 0x3400);
        port.MoveTo(2, 3);
        port.LineTo(40, 17);
        port.LineTo(5, 30);
        port.ResetPen();
        port.DrawLine(0, 31, 47, 0);
    };
    // The description points into the caller's vector, so the vector comes by reference and has to
    // outlive the port.
    auto makeDesc = [](std::vector<uint32_t>& pixels) {
        PixelMapDesc desc;
        desc.baseAddress = pixels.data();
        desc.width = 48;
        desc.height = 32;
        desc.depth = 32;
        desc.rowBytes = 48 * 4;
        return desc;
    };
    std::vector<uint32_t> direct(48 * 32, 0xDEAD), replayed(48 * 32, 0xDEAD);
    {
        RPixelBufferGDPort port(makeDesc(direct), 0, 0);
        draw(port);
    }
    RMemoryStream stream;
    {
        RRecordingGDPort recorder(&stream);
        draw(recorder);
    }
    RPixelBufferGDPort port(makeDesc(replayed), 0, 0);
    port.PlayRecording(&stream);
    EXPECT_EQ(replayed, direct);
    // Without this the comparison above would also hold if neither port had drawn anything.
    EXPECT_NE(direct, std::vector<uint32_t>(48 * 32, 0xDEAD));
}

}  // namespace
