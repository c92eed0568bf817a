#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "hostapi/PlugInBlocks.h"

// The image-resources block that travels with a format plug-in's image: a run of '8BIM'
// resource blocks, numbers big-endian, each name a padded counted string and each data
// padded to an even size. Two are used: 1005 (the resolutions) and 1006 (channel names).

// A handle holding 1005 and, when there are extra channels, 1006 with their names (each
// cut to 255 bytes); -5 when the handle cannot be made.
PlugInHandle BuildPlugInImageResources(int32_t hResolution, int32_t vResolution,
                                       const std::vector<std::string>& extraChannelNames,
                                       bool withChannelNames);

struct PlugInImageResources {
    bool hasResolution = false;
    int32_t hResolution = 0;  // 16.16
    int32_t vResolution = 0;
    bool hasChannelNames = false;
    std::vector<RString31> extraChannelNames;  // for the channels from 4 on, cut to 31 bytes
};

// Walks the blocks inside the bytes; a block without the signature, or one that does not
// fit, ends the walk. Nothing outside the bytes is read.
PlugInImageResources ParsePlugInImageResources(const uint8_t* bytes, size_t size);

// The same for a handle from a plug-in: read only when it is a host handle or a global
// block, and no further than its own size and the size the block gave, when it gave one.
PlugInImageResources ReadPlugInImageResources(PlugInHandle handle, int32_t blockSize);
