#pragma once
#include <memory>

#include "foundation/geometry/ShortRect.h"
#include "hostapi/PlugInBlocks.h"
#include "images/plugins/FormatRunners.h"

class PlugInRecord;
class TImage;
class TileCache;

// What a filter run asks for: the parameters selector (its handle kept in the caller's
// storage, which the next run hands back), the filtering itself, or both.
struct FilterRequest {
    bool askParameters = false;
    bool run = true;
    int32_t maxSpace = 0;
};

// Filters the source inside the rectangle (and where the mask, an 8-bit image of the
// source's size, is not 0, when given) into the destination on the cache: the image the
// caller put there, not set up yet, or else a new plain image. The
// source must be of 8 or 32 bits. Every band the plug-in names is checked against its
// image (-1); a failing continue gets one finish call; every failure leaving the run
// carries message -59235.
void RunFilterPlugIn(PlugInRecord& record, TImage& source, std::unique_ptr<TImage>& destination,
                     TImage* mask, const ShortRect& filterRect, TileCache* cache,
                     const FormatCallOptions& options, PlugInHandle& parameters,
                     const FilterRequest& request);
