/*
 * Builds small pictures byte by byte, has PictReader read them into an offscreen bitmap, and
 * compares the bitmap's raw rows with bytes worked out by hand. The fixture gives each test a
 * fresh bitmap, which ReadPicture fills and Row and ExpectSize then inspect, so a picture has to
 * be read before its pixels are looked at. Failures arrive as raised codes, with 0 meaning that
 * nothing was raised. The last test takes its picture from a resource file through the image
 * loader instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "platform/pictures/PictReader.h"
#include "platform/ports/ImageResources.h"
#include "tests/support/platform/BitmapTestSupport.h"
#include "tests/support/platform/PictureBuilder.h"

namespace {

using Rect = PictureBuilder::Rect;

class PictReaderTest : public ScreenGraphicsTest {
protected:
    void SetUp() override {
        ScreenGraphicsTest::SetUp();
        image = NewOffscreenBitmap();
        ASSERT_NE(image, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so image may still be null
        // here; deleting null does nothing.
        delete image;
        ScreenGraphicsTest::TearDown();
    }

    // Returns the code raised while reading, or 0 if the read went through. The stream points at
    // the builder's own bytes, so the picture must stay unchanged during the call.
    int16_t ReadPicture(const PictureBuilder& picture) {
        RReadStream stream(picture.bytes.data(), int32_t(picture.bytes.size()));
        return RaisedCode([&] { PictReader().Read(stream, image); });
    }
    // The bytes of one image row, as many as its pixels take.
    std::vector<uint8_t> Row(int32_t row) {
        int16_t width, height, depth;
        image->GetSize(&width, &height, &depth);
        int32_t step = 0;
        auto* top = static_cast<uint8_t*>(image->GetBaseAddress(&step));
        // Rows are step bytes apart, which can be more than their pixels need, so the address
        // comes from step and the length from the pixels. Six 8-bit pixels give 6 bytes, two
        // 24-bit pixels also 6. The row number is not checked, so callers must keep it inside the
        // image.
        const uint8_t* start = top + ptrdiff_t(row) * step;
        return {start, start + (width * depth + 7) / 8};
    }
    void ExpectSize(int16_t width, int16_t height, int16_t depth) {
        int16_t w, h, d;
        image->GetSize(&w, &h, &d);
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        EXPECT_EQ(d, depth);
    }

    // The colour a new 8-bit bitmap starts with at the index.
    static RGB16 DefaultEightBitColor(int32_t index) {
        // Asking a new bitmap keeps the expected colour from being written into the tests as a
        // fixed value. Its pixels don't matter, so one is enough.
        ROffscreenBitmap* fresh = NewOffscreenBitmap();
        fresh->Allocate(8, 1, 1, false);
        const RGB16 color = fresh->GetColorEntry(index);
        delete fresh;
        return color;
    }

    ROffscreenBitmap* image = nullptr;
};

using Bytes = std::vector<uint8_t>;

TEST_F(PictReaderTest, EightBitRowsWithByteCountsRepeatAndCopy) {
    // 0xFE repeats the next byte 3 times, 0x02 copies the next 3; bytes past the bounds'
    // width (the row padding) are dropped.
    const Bytes rows = {
        6, 0xFE, 7, 0x02, 1, 2,    3,  // 7 7 7 1 2 3
        5, 0x81, 9, 0x00, 4, 0xFF,     // 9 x 127 cut to the row, then a copy beyond it
        2, 0xFA, 5,                    // 5 x 7
    };
    PictureBuilder picture;
    // Rectangles are top, left, bottom, right, so this is 3 rows of 6 pixels. In 0x800A the high
    // bit marks a pixel map and the rest gives 10 bytes per unpacked row, 4 more than the bounds
    // need.
    picture.Header({0, 0, 3, 6}).Indexed({0, 0, 3, 6}, 0x800A, rows).End();
    // A failed read must end the test here, since the image might not have the rows that are
    // fetched below.
    ASSERT_EQ(ReadPicture(picture), 0);
    ExpectSize(6, 3, 8);
    EXPECT_EQ(Row(0), (Bytes{7, 7, 7, 1, 2, 3}));
    EXPECT_EQ(Row(1), (Bytes{9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(Row(2), (Bytes{5, 5, 5, 5, 5, 5}));
    // The picture's own table is read past: the image keeps the default colours.
    EXPECT_EQ(image->GetColorEntry(1), DefaultEightBitColor(1));
}

TEST_F(PictReaderTest, WideRowsReadWordCounts) {
    Bytes pixels(300);
    // Neighbouring bytes differ, so a shifted or repeated piece of the row would show up in the
    // comparison.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
    Bytes rows = LiteralRow(pixels, true);
    const Bytes second = LiteralRow(Bytes(300, 0x42), true);
    rows.insert(rows.end(), second.begin(), second.end());
    PictureBuilder picture;
    // 0x812C means 300 bytes per row. Above 250 the packed length in front of each row takes two
    // bytes instead of one, which is what the true passed to LiteralRow asks for.
    picture.Header({0, 0, 2, 300}).Indexed({0, 0, 2, 300}, 0x812C, rows).End();
    ASSERT_EQ(ReadPicture(picture), 0);
    EXPECT_EQ(Row(0), pixels);
    EXPECT_EQ(Row(1), Bytes(300, 0x42));
}

TEST_F(PictReaderTest, DirectPixelsFillThreePlanesRedFirst) {
    // Four components carry an alpha plane in front, which the image has no room for.
    struct Case {
        int16_t cmpCount;
        Bytes rows;
    } cases[] = {
        {3, {7, 0x05, 0x10, 0x11, 0x20, 0x21, 0x30, 0x31, 4, 0xFF, 0x80, 0xFD, 0x00}},
        {4,
         {9, 0x07, 0xAA, 0xAA, 0x10, 0x11, 0x20, 0x21, 0x30, 0x31,  //
          6, 0xFF, 0xAA, 0xFF, 0x80, 0xFD, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmpCount);
        PictureBuilder picture;
        picture.Header({0, 0, 2, 2}).Direct({0, 0, 2, 2}, 0x8008, c.cmpCount, c.rows).End();
        ASSERT_EQ(ReadPicture(picture), 0);
        ExpectSize(2, 2, 24);
        EXPECT_EQ(Row(0), (Bytes{0x30, 0x20, 0x10, 0x31, 0x21, 0x11}));  // blue, green, red
        EXPECT_EQ(Row(1), (Bytes{0, 0, 0x80, 0, 0, 0x80}));
    }
}

TEST_F(PictReaderTest, SixteenBitPixelsKeepTheirValueInTheImagesOrder) {
    // Word runs repeat whole pixels: 0x7C00 is pure red in five bits per component.
    PictureBuilder picture;
    picture.Header({0, 0, 1, 4}).Opcode(0x009A).Long(0).Word(0x8008);
    picture.PixMap({0, 0, 1, 4}, 16, 16, 3, 5, 3).Placement({0, 0, 1, 4});
    // The leading 8 counts bytes, but the runs count 16-bit pixels: 0xFF repeats 0x7C00 twice and
    // 0x01 copies the next two, 0x03E0 and 0x001F. The picture holds the high byte first and the
    // image the low byte first, so 0x7C00 is expected as 00 7C.
    picture.Bytes({8, 0xFF, 0x7C, 0x00, 0x01, 0x03, 0xE0, 0x00, 0x1F}).End();
    ASSERT_EQ(ReadPicture(picture), 0);
    ExpectSize(4, 1, 16);
    EXPECT_EQ(Row(0), (Bytes{0x00, 0x7C, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}));
}

// Each map's rows go to the image rows its own bounds name, wherever the frame lies.
TEST_F(PictReaderTest, LaterPixelMapsWriteIntoTheSameImage) {
    const Bytes ones = {2, 0xFD, 1, 2, 0xFD, 1, 2, 0xFD, 1, 2, 0xFD, 1};
    const Bytes twos = {2, 0xFD, 2, 2, 0xFD, 2};
    PictureBuilder picture;
    // The frame only sets the image's size, 14 - 10 by 24 - 20. The bounds start at 0 and still
    // fill the image from its first row.
    picture.Header({10, 20, 14, 24}).Indexed({0, 0, 4, 4}, 0x8008, ones);
    // Bounds from 2 to 4 hold two rows, which replace rows 2 and 3 and leave the ones in rows 0
    // and 1.
    picture.Indexed({2, 0, 4, 4}, 0x8008, twos).End();
    ASSERT_EQ(ReadPicture(picture), 0);
    ExpectSize(4, 4, 8);
    EXPECT_EQ(Row(1), Bytes(4, 1));
    EXPECT_EQ(Row(2), Bytes(4, 2));
    EXPECT_EQ(Row(3), Bytes(4, 2));
}

TEST_F(PictReaderTest, RowsOutsideTheImageAreReadAndDropped) {
    // Bounds reach above and below the frame; the next pixel map still lands in place.
    Bytes rows;
    for (uint8_t value = 1; value <= 6; ++value) rows.insert(rows.end(), {2, 0xFD, value});
    PictureBuilder picture;
    // Six rows start at -2, so values 1 and 2 fall above the image, 3 and 4 land in rows 0 and 1,
    // and 5 and 6 fall below. The dropped rows must still be consumed, or the next opcode would be
    // read from the middle of them.
    picture.Header({0, 0, 2, 4}).Indexed({-2, 0, 4, 4}, 0x8008, rows);
    picture.Indexed({1, 0, 2, 4}, 0x8008, {2, 0xFD, 9}).End();
    ASSERT_EQ(ReadPicture(picture), 0);
    EXPECT_EQ(Row(0), Bytes(4, 3));
    EXPECT_EQ(Row(1), Bytes(4, 9));
}

TEST_F(PictReaderTest, SkipsEveryOtherOpcodeAndARepeatedHeader) {
    PictureBuilder picture;
    // Each skipped opcode carries data of its own length. One wrong length would leave the reader
    // out of step, and the pixel map at the end would not come out as four sixes.
    picture.Header({0, 0, 1, 4});
    // A region's size counts its own two bytes, so 10 is followed by 8 more; the polygon's 12
    // below works the same way. The sized reserved opcodes count only what follows.
    picture.Opcode(0x0001).Word(10).Zeros(8);                       // clip region
    picture.Opcode(0x0C00).Zeros(24);                               // the header again
    picture.Opcode(0x0003).Word(1).Opcode(0x0004).Byte(1);          // font, face
    picture.Opcode(0x0028).Long(0).Byte(3).Bytes({'a', 'b', 'c'});  // long text
    picture.Opcode(0x002B).Word(0).Byte(0);                         // empty text
    picture.Opcode(0x0012).Word(2).Zeros(8 + 5);                    // dither pattern
    picture.Opcode(0x0012).Word(1).Zeros(8).Word(0x8002);           // full pixel pattern
    // Rows of 2 bytes are too short to be packed, so the pattern's 2 x 2 pixels follow as four
    // plain bytes with no counts.
    picture.PixMap({0, 0, 2, 2}, 0, 8, 1, 8).ColorTable(2).Bytes({1, 2, 3, 4});
    picture.Opcode(0x0070).Word(12).Zeros(10);          // polygon
    picture.Opcode(0x0024).Word(3).Zeros(3);            // reserved, sized
    picture.Opcode(0x00A1).Word(100).Word(4).Zeros(4);  // long comment
    picture.Opcode(0x00A5).Word(2).Zeros(2);
    picture.Opcode(0x00B3);
    picture.Opcode(0x00D4).Long(6).Zeros(6);
    // The length comes from the opcode itself: the high byte, 2, times two gives 4 bytes.
    picture.Opcode(0x0200).Zeros(4);
    picture.Opcode(0x8042);
    picture.Opcode(0x8100).Long(2).Zeros(2);
    // A packed map with a mask region.
    picture.Opcode(0x0099).Word(0x8008).PixMap({0, 0, 1, 4}, 0, 8, 1, 8).ColorTable(2);
    // The mask region sits between the placement and the rows, so it must be skipped before the
    // first row count is read.
    picture.Placement({0, 0, 1, 4}).Word(10).Zeros(8).Bytes({2, 0xFD, 6}).End();
    ASSERT_EQ(ReadPicture(picture), 0);
    EXPECT_EQ(Row(0), Bytes(4, 6));
}

TEST_F(PictReaderTest, MalformedPicturesFailWithTheirCode) {
    const Bytes row = {2, 0xFD, 1};
    auto indexed = [&](Rect frame, uint16_t rowBytes, Rect bounds, const Bytes& rows) {
        PictureBuilder picture;
        return picture.Header(frame).Indexed(bounds, rowBytes, rows).End();
    };
    auto pixMap = [](int16_t type, int16_t size, int16_t count, int16_t cmpSize) {
        PictureBuilder picture;
        picture.Header({0, 0, 1, 4}).Opcode(0x0098).Word(0x8008);
        picture.PixMap({0, 0, 1, 4}, type, size, count, cmpSize).ColorTable(2);
        return picture.Placement({0, 0, 1, 4}).Bytes({2, 0xFD, 1}).End();
    };
    PictureBuilder wrongVersion;
    // After the version opcode 0x0011 comes 0x0001 where a version 2 picture has 0x02FF.
    wrongVersion.Word(0).RectOf({0, 0, 1, 4}).Word(0x0011).Word(0x0001).Word(0x0C00).Zeros(24);
    PictureBuilder bitmap;
    // The high bit of the row bytes is clear, which makes this a plain bitmap.
    bitmap.Header({0, 0, 1, 4}).Opcode(0x0098).Word(0x0008);
    PictureBuilder valueBeyondSize;
    valueBeyondSize.Header({0, 0, 1, 4}).Opcode(0x0098).Word(0x8008);
    // The table's size word holds the last index, so 0 means one entry; that entry's value, 1, is
    // then out of range.
    valueBeyondSize.PixMap({0, 0, 1, 4}, 0, 8, 1, 8).Long(0).Word(0).Word(0).Word(1).Zeros(6);
    PictureBuilder tableBeyondData;
    tableBeyondData.Header({0, 0, 1, 4}).Opcode(0x0098).Word(0x8008);
    // The size word announces 65536 entries while only 64 bytes follow. This gives -1, not the -39
    // of the other pictures that end early.
    tableBeyondData.PixMap({0, 0, 1, 4}, 0, 8, 1, 8).Long(0).Word(0).Word(0xFFFF).Zeros(64);
    PictureBuilder pattern;
    pattern.Header({0, 0, 1, 4}).Opcode(0x0013).Word(3).End();
    PictureBuilder unended;
    // The row is complete, but no end opcode follows, so the search for the next opcode runs out
    // of data.
    unended.Header({0, 0, 1, 4}).Indexed({0, 0, 1, 4}, 0x8008, row);
    PictureBuilder rowCutOff;
    // The second row promises 5 packed bytes and has only one.
    rowCutOff.Header({0, 0, 2, 4}).Indexed({0, 0, 2, 4}, 0x8008, {2, 0xFD, 1, 5, 0xFD});
    PictureBuilder countBeyondBuffer;
    countBeyondBuffer.Header({0, 0, 1, 300}).Indexed({0, 0, 1, 300}, 0x812C, {0xFF, 0xFF});
    // The 65535 bytes announced really are there, so the failure has to come from the count being
    // too large and not from the data running out.
    countBeyondBuffer.Zeros(0xFFFF).End();
    struct Case {
        const char* name;
        PictureBuilder picture;
        int16_t code;
    } cases[] = {
        {"wrong version", wrongVersion, -1},
        {"bitmap instead of pixel map", bitmap, -1},
        {"pixel type 4", pixMap(4, 8, 1, 8), -1},
        {"two components", pixMap(0, 8, 2, 4), -1},
        {"components larger than the pixel", pixMap(0, 8, 1, 16), -1},
        {"pixel size 20", pixMap(16, 20, 3, 5), -1},
        {"negative pixel size", pixMap(0, -8, 1, -8), -1},
        {"colour value beyond the size", valueBeyondSize, -1},
        {"colour table beyond the data", tableBeyondData, -1},
        {"pattern type 3", pattern, -1},
        {"count beyond the work buffer", countBeyondBuffer, -1},
        {"empty frame", indexed({0, 0, 0, 4}, 0x8008, {0, 0, 0, 4}, {}), -1},
        {"frame too tall", indexed({0, 0, 16385, 4}, 0x8008, {0, 0, 1, 4}, row), -1},
        {"frame upside down", indexed({5, 0, 1, 4}, 0x8008, {0, 0, 1, 4}, row), -1},
        {"empty bounds", indexed({0, 0, 1, 4}, 0x8008, {0, 4, 1, 4}, row), -1},
        {"rows narrower than the bounds", indexed({0, 0, 1, 9}, 0x8008, {0, 0, 1, 9}, row), -1},
        {"no end opcode", unended, -39},
        {"row cut off", rowCutOff, -39},
        {"empty data", PictureBuilder{}, -39},
    };
    for (Case& c : cases) {
        EXPECT_EQ(ReadPicture(c.picture), c.code) << c.name;
    }
    RReadStream stream(nullptr, 0);
    // An empty stream with a real image gives -39 above, so -1 here shows that the missing image
    // is noticed before anything is read.
    EXPECT_EQ(RaisedCode([&] { PictReader().Read(stream, nullptr); }), -1);
}

TEST_F(PictReaderTest, PictureResourcesLoadThroughTheImageLoader) {
    const std::string path = std::string(VELMORA_TEST_RESOURCES) + "/ports.rsrc";
    RResourceFile* file = OpenResourceFile(path.c_str());
    ASSERT_NE(file, nullptr);
    ROffscreenBitmap::LoadImageResource(image, file, FourCharCode("PICT"), 128);
    CloseResourceFile(file);
    // The file is already closed, so the pixels must not depend on it any more.
    ExpectSize(4, 2, 8);
    EXPECT_EQ(Row(0), Bytes(4, 1));
    EXPECT_EQ(Row(1), (Bytes{0, 1, 0, 1}));
    EXPECT_EQ(image->GetColorEntry(1), DefaultEightBitColor(1));
}

}  // namespace
