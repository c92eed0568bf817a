#pragma once
#include <cstdint>
#include <vector>

#include "hostapi/PlugInBlocks.h"
#include "tests/images/plugins/PlugInTestSupport.h"

namespace test_support {

// An image as a format plug-in hands it over: interleaved rows of rowBytes bytes.
struct PlugInPixels {
    int16_t mode = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t depth = 0;
    int16_t planes = 0;
    uint8_t red[256] = {}, green[256] = {}, blue[256] = {};
    int32_t rowBytes = 0;
    std::vector<uint8_t> rows;
    // The revert information: handed to a write, taken from a read.
    PlugInHandle revert = nullptr;
};

// Runs a format plug-in's read or write selectors over the open file as a host does,
// copying each band that the plug-in offers; answers the first non-zero result. Bands
// outside the image fail the test.
int16_t ReadThroughPlugIn(PlugInEntryProc entry, int descriptor, PlugInPixels& pixels);
int16_t WriteThroughPlugIn(PlugInEntryProc entry, int descriptor, PlugInPixels& pixels);
// The options phase, with no file; the revert information goes in and comes out.
int16_t RunOptionsPhase(PlugInEntryProc entry, PlugInPixels& pixels);

// A format plug-in installed, scanned and loaded, and files read and written through it.
class FormatPlugInTest : public PlugInScanTest {
protected:
    using Bytes = std::vector<uint8_t>;

    void Use(const char* library);
    void TearDown() override;

    int16_t Read(const Bytes& file, PlugInPixels& pixels);
    // The file as it was written, whatever the result.
    int16_t Write(PlugInPixels& pixels, Bytes& file);

    void* library_ = nullptr;
    PlugInEntryProc entry_ = nullptr;
};

}  // namespace test_support
