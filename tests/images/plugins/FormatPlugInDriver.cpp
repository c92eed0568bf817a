/*
 * Plays the host for a format plug-in without the application's own runners. All three drivers
 * prepare a FormatBlock, send the selectors in order and go on until the plug-in leaves the data
 * pointer null; the read and write drivers also copy the bands between the block and PlugInPixels.
 * In a read the continue call delivers a band, whereas in a write the start call asks for the
 * first band and each continue takes one and may ask for another. The fixture loads the library
 * and passes files to these drivers by descriptor.
 */
#include "tests/images/plugins/FormatPlugInDriver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "foundation/utilities/ValueRecords.h"
#include "images/plugins/PlugInHandles.h"

namespace test_support {

namespace {

// Bytes of one band row, and whether the offered band lies inside the image.
bool BandFits(const FormatBlock& block, const PlugInPixels& pixels, int32_t& bytes) {
    const PlugInRect& r = block.rect;
    // Accepts bands of full width that hold all planes; a smaller piece of a row is refused. Rows
    // may be further apart than their bytes, so padding is allowed.
    bool inside = r.top >= 0 && r.left == 0 && r.bottom <= pixels.height &&
                  r.right == pixels.width && r.bottom > r.top && block.firstPlane == 0 &&
                  block.lastPlane == pixels.planes - 1;
    bytes = pixels.rowBytes;
    return inside && block.rowBytes >= bytes;
}

// Resets the whole block, so a caller has to set its own fields after this call.
void Prepare(FormatBlock& block, int descriptor) {
    block = FormatBlock{};
    block.dataFork = descriptor;
    block.imageMode = kPlugInModeRGB;
    block.depth = 8;
    block.planes = 3;
    block.newHandle = NewPlugInHandle;
    block.disposeHandle = DisposePlugInHandle;
    for (int16_t i = 0; i < 16; ++i) block.planeMap[i] = i;
}

}  // namespace

int16_t ReadThroughPlugIn(PlugInEntryProc entry, int descriptor, PlugInPixels& pixels) {
    FormatBlock block;
    Prepare(block, descriptor);
    PlugInData data = 0;
    int16_t result = 0;
    // A failure in either phase is answered at once, without a finish call.
    for (int16_t selector : {kFormatReadPrepare, kFormatReadStart}) {
        entry(selector, &block, &data, &result);
        if (result != 0) return result;
    }
    pixels.mode = block.imageMode;
    pixels.width = block.imageWidth;
    pixels.height = block.imageHeight;
    pixels.depth = block.depth;
    pixels.planes = block.planes;
    std::memcpy(pixels.red, block.redTable, 256);
    std::memcpy(pixels.green, block.greenTable, 256);
    std::memcpy(pixels.blue, block.blueTable, 256);
    // One-bit rows are rounded up to whole bytes, so 10 pixels take 2. Otherwise there is a byte
    // per plane: 10 pixels of 3 planes take 30.
    pixels.rowBytes = pixels.depth == 1 ? (pixels.width + 7) / 8 : pixels.width * pixels.planes;
    pixels.rows.assign(static_cast<size_t>(pixels.rowBytes) * pixels.height, 0);
    for (;;) {
        entry(kFormatReadContinue, &block, &data, &result);
        if (result != 0) return result;
        // A null pointer after a successful continue means that there are no more bands.
        if (block.data == nullptr) break;
        int32_t bytes = 0;
        EXPECT_TRUE(BandFits(block, pixels, bytes));
        // The expectation above records the failure but does not leave the function; this return
        // keeps the copy below from running outside the buffers.
        if (!BandFits(block, pixels, bytes)) return -1;
        // Image rows count from the top of the image, band rows from the top of the band, and the
        // two have different row steps.
        for (int32_t row = block.rect.top; row < block.rect.bottom; ++row)
            std::memcpy(&pixels.rows[static_cast<size_t>(row) * pixels.rowBytes],
                        static_cast<uint8_t*>(block.data) +
                            static_cast<size_t>(row - block.rect.top) * block.rowBytes,
                        static_cast<size_t>(bytes));
    }
    entry(kFormatReadFinish, &block, &data, &result);
    // The handle itself is passed on, not a copy of its data.
    pixels.revert = block.revertInfo;
    return result;
}

int16_t WriteThroughPlugIn(PlugInEntryProc entry, int descriptor, PlugInPixels& pixels) {
    FormatBlock block;
    Prepare(block, descriptor);
    // The image has to be described before the first selector, since here the plug-in is the one
    // that reads these fields.
    block.revertInfo = pixels.revert;
    block.imageMode = pixels.mode;
    block.imageWidth = pixels.width;
    block.imageHeight = pixels.height;
    block.depth = pixels.depth;
    block.planes = pixels.planes;
    std::memcpy(block.redTable, pixels.red, 256);
    std::memcpy(block.greenTable, pixels.green, 256);
    std::memcpy(block.blueTable, pixels.blue, 256);
    PlugInData data = 0;
    int16_t result = 0;
    for (int16_t selector : {kFormatWritePrepare, kFormatWriteStart}) {
        entry(selector, &block, &data, &result);
        if (result != 0) return result;
    }
    // The start call has already asked for a band, so the buffer is filled before the first
    // continue.
    while (block.data != nullptr) {
        int32_t bytes = 0;
        EXPECT_TRUE(BandFits(block, pixels, bytes));
        if (!BandFits(block, pixels, bytes)) return -1;
        for (int32_t row = block.rect.top; row < block.rect.bottom; ++row)
            std::memcpy(static_cast<uint8_t*>(block.data) +
                            static_cast<size_t>(row - block.rect.top) * block.rowBytes,
                        &pixels.rows[static_cast<size_t>(row) * pixels.rowBytes],
                        static_cast<size_t>(bytes));
        entry(kFormatWriteContinue, &block, &data, &result);
        if (result != 0) {
            // The finish gets a result of its own, so that it cannot replace the error that is to
            // be reported.
            int16_t ignored = 0;
            entry(kFormatWriteFinish, &block, &data, &ignored);
            return result;
        }
    }
    entry(kFormatWriteFinish, &block, &data, &result);
    pixels.revert = block.revertInfo;
    return result;
}

int16_t RunOptionsPhase(PlugInEntryProc entry, PlugInPixels& pixels) {
    FormatBlock block;
    Prepare(block, 0);
    block.revertInfo = pixels.revert;
    PlugInData data = 0;
    int16_t result = 0;
    for (int16_t selector : {kFormatOptionsPrepare, kFormatOptionsStart}) {
        entry(selector, &block, &data, &result);
        if (result != 0) return result;
    }
    // No pixels move in this phase; continue is repeated until the plug-in clears the pointer.
    while (block.data != nullptr) {
        entry(kFormatOptionsContinue, &block, &data, &result);
        if (result != 0) return result;
    }
    entry(kFormatOptionsFinish, &block, &data, &result);
    pixels.revert = block.revertInfo;
    return result;
}

void FormatPlugInTest::Use(const char* library) {
    Install(library, library);
    Scan(FourCharCode("8BIF"));
    // Exactly one plug-in may be found, as the next line takes the first, and the list counts from
    // 1.
    ASSERT_EQ(list_.Count(), 1);
    LoadPlugInEntry(*At(1), library_, entry_);
    ASSERT_NE(entry_, nullptr);
}

void FormatPlugInTest::TearDown() {
    UnloadPlugIn(library_);
    PlugInScanTest::TearDown();
}

int16_t FormatPlugInTest::Read(const Bytes& file, PlugInPixels& pixels) {
    // Built from a range, so zero bytes in the file do not cut it short.
    Store("in.file", std::string(file.begin(), file.end()));
    int descriptor = ::open(Path("in.file").c_str(), O_RDONLY);
    int16_t result = ReadThroughPlugIn(entry_, descriptor, pixels);
    ::close(descriptor);
    return result;
}

int16_t FormatPlugInTest::Write(PlugInPixels& pixels, Bytes& file) {
    // Truncating keeps the tail of a longer earlier file out of the result.
    int descriptor = ::open(Path("out.file").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    int16_t result = WriteThroughPlugIn(entry_, descriptor, pixels);
    ::close(descriptor);
    std::string bytes = Load("out.file");
    file.assign(bytes.begin(), bytes.end());
    return result;
}

}  // namespace test_support
