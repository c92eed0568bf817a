#pragma once
#include <cstdint>
#include <vector>

#include "hostapi/PlugInBlocks.h"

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
};

// Runs a format plug-in's read or write selectors over the open file as a host does,
// copying each band that the plug-in offers; answers the first non-zero result. Bands
// outside the image fail the test.
int16_t ReadThroughPlugIn(PlugInEntryProc entry, int descriptor, PlugInPixels& pixels);
int16_t WriteThroughPlugIn(PlugInEntryProc entry, int descriptor, const PlugInPixels& pixels);

}  // namespace test_support
