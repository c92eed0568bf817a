#pragma once

#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInSession.h"

class PlugInRecord;
class TImage;

// Hands the image to the export plug-in in the bands it asks for: 1-bit images as bitmap,
// 16-, 24- and 32-bit ones as RGB of 8 bits, others greyscale when their table is the
// grey ramp, else indexed. The document's name goes in; its changed flag goes in and
// comes back. Every band is checked against the image (-1); a failing continue gets one
// finish call; every failure leaves with message -59235.
void RunExportPlugIn(PlugInRecord& record, TImage& image, PlugInDocument& document,
                     const FormatCallOptions& options);
