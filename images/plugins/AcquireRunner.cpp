/*
 * Runs an acquire plug-in and builds an image from the bands it delivers. The parameter block
 * carries data both ways: the host fills in callbacks and defaults, the start call brings back
 * size and mode, and each continue call brings the next band until the data pointer is null. Bands
 * are restated as format blocks, so the format code's layout, check and copy routines serve here
 * too. A finish call ends the run, and only then are the document's name and changed flag taken
 * over.
 */
#include "images/plugins/AcquireRunner.h"

#include <array>
#include <optional>

#include "foundation/failure/Failure.h"
#include "images/Image.h"
#include "images/plugins/FormatBands.h"
#include "images/plugins/FormatLayout.h"
#include "images/plugins/PlugInCalls.h"
#include "images/plugins/PlugInImageSetup.h"
#include "images/plugins/PlugInRecord.h"

namespace {

// 72 in 16.16 fixed point, that is 4718592; it stands unless the plug-in sets its own resolution.
constexpr int32_t kResolution72 = 72 << 16;
constexpr int32_t kAcquireHostModes = 3;

void FillBlock(AcquireBlock& block, const PlugInSession& session, const PlugInDocument& document) {
    block.abortProc = PlugInCall::GuardedAbort();
    block.progressProc = PlugInCall::GuardedProgress();
    block.maxData = session.Options().maxData;
    block.hResolution = kResolution72;
    block.vResolution = kResolution72;
    block.changed = document.changed ? 1 : 0;
    block.hostSignature = kPlugInHostSignature;
    block.hostProc = PlugInHostProcedure;
    block.hostModes = kAcquireHostModes;
    // Plane n goes to channel n unless the plug-in changes the map.
    for (int16_t i = 0; i < 16; ++i) block.planeMap[i] = i;
    block.platformData = GetPlugInPlatformData();
    block.bufferSuite = session.BufferSuite();
    block.handleSuite = session.HandleSuite();
}

int16_t PlaneCount(const AcquireBlock& block) {
    return block.imageMode == kPlugInModeRGB ? 3 : 1;
}

// The acquire block's description and band in the form the format transfer reads.
FormatBlock BandView(const AcquireBlock& block) {
    FormatBlock view = {};
    view.imageMode = block.imageMode;
    view.imageWidth = block.imageWidth;
    view.imageHeight = block.imageHeight;
    view.depth = block.depth;
    view.planes = PlaneCount(block);
    view.data = block.data;
    view.rect = block.rect;
    view.firstPlane = block.firstPlane;
    view.lastPlane = block.lastPlane;
    view.columnBytes = block.columnBytes;
    view.rowBytes = block.rowBytes;
    view.planeBytes = block.planeBytes;
    return view;
}

// Only the four modes an acquire may deliver; the layout checks sizes and depths.
PlugInImageLayout AcquiredLayout(const AcquireBlock& block) {
    if (block.imageMode < kPlugInModeBitmap || block.imageMode > kPlugInModeRGB)
        RaiseFailure(kFailGeneral, 0);
    // The layout is worked out from the same view the bands use, before any band has arrived.
    return LayoutForPlugInImage(BandView(block));
}

// The plug-in's plane map, each plane of the band naming a channel of the image.
std::array<int16_t, 16> BandMap(const AcquireBlock& block, const TImage& image) {
    std::array<int16_t, 16> map{};
    for (int i = 0; i < 16; ++i) map[i] = block.planeMap[i];
    // Only planes within the band are tested; map entries outside it are copied as they are, since
    // this band has no data for them.
    for (int16_t plane = block.firstPlane; plane <= block.lastPlane; ++plane)
        if (map[plane] < 0 || map[plane] >= PlugInChannelLimit(image))
            RaiseFailure(kFailGeneral, 0);
    return map;
}

void ReceiveImage(PlugInSession& session, AcquireBlock& block, TImage& image, TileCache* cache,
                  PlugInImageCreated created, void* context) {
    // Comes before the setup, so that a mode or size the host refuses raises before the image is
    // changed.
    const PlugInImageLayout layout = AcquiredLayout(block);
    image.Setup(cache, block.imageWidth, block.imageHeight, RGB16{}, layout.depth, 1);
    LoadPlugInColorTable(block.imageMode, block.redTable, block.greenTable, block.blueTable, image);
    image.SetResolution(SanePlugInResolution(block.hResolution),
                        SanePlugInResolution(block.vResolution));
    block.imageID = 1;
    // The callback sees an image with its size, depth, colors and resolution set but no band
    // copied yet.
    if (created != nullptr) created(image, context);
    // This first continue asks for the first band; null data right after it leaves the image
    // without any.
    session.CallOrFinish(kAcquireContinue, kAcquireFinish, &block);
    while (block.data != nullptr) {
        // Built anew for each band, as the plug-in may change the rectangle, planes, steps and
        // pointer with every call.
        const FormatBlock view = BandView(block);
        // Has to come before BandMap uses the band's plane numbers as indexes and before the copy
        // reads its memory.
        CheckPlugInBand(view, view.planes);
        CopyBandToImage(view, BandMap(block, image), image);
        session.CallOrFinish(kAcquireContinue, kAcquireFinish, &block);
    }
}

void Acquire(PlugInSession& session, const PlugInRecord& record, AcquireBlock& block, TImage& image,
             TileCache* cache, PlugInImageCreated created, void* context) {
    // The prepare call is made only for records with an interface version of 3 or more, and before
    // the start.
    if (record.GetInterfaceVersion() > 2) session.CallOrRaise(kAcquirePrepare, &block);
    session.CallOrRaise(kAcquireStart, &block);
    // Only a failing continue gets a finish call; a size, mode or band the host refuses
    // ends the acquire without one.
    ReceiveImage(session, block, image, cache, created, context);
    session.CallOrRaise(kAcquireFinish, &block);
}

}  // namespace

void RunAcquirePlugIn(PlugInRecord& record, TImage& image, TileCache* cache,
                      PlugInDocument& document, const FormatCallOptions& options,
                      PlugInImageCreated created, void* context) {
    // Session and block live inside the guarded part, so the session is already gone when a
    // failure is raised again below.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        PlugInSession session(record, options);
        AcquireBlock block = {};
        FillBlock(block, session, document);
        Acquire(session, record, block, image, cache, created, context);
        // Reached only after the finish call succeeded, so a failed acquire does not write these
        // two fields here.
        document.name = GetPlugInFileName(block.fileName);
        document.changed = block.changed != 0;
    });
    // The code passes through unchanged, and so does any message but 0: a refused size keeps its
    // own message.
    if (failure)
        RaiseFailure(failure->code,
                     failure->message != 0 ? failure->message : kPlugInFailedMessage);
}
