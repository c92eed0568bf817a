#pragma once

#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInSession.h"

class PlugInRecord;
class TImage;
class TileCache;

// Sets the image up on the cache as the acquire plug-in reports it and fills it from the
// bands it delivers; the document name and changed flag come back in the document. Every
// band is checked against the image before it moves (-1); a side above 16384 raises -1
// with message -59230; once started, the plug-in gets one finish call after any failure;
// a failure without a message leaves with -59235.
void RunAcquirePlugIn(PlugInRecord& record, TImage& image, TileCache* cache,
                      PlugInDocument& document, const FormatCallOptions& options,
                      PlugInImageCreated created = nullptr, void* context = nullptr);
