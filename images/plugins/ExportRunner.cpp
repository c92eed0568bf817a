#include "images/plugins/ExportRunner.h"

#include <array>
#include <optional>
#include <vector>

#include "foundation/failure/Failure.h"
#include "images/Image.h"
#include "images/plugins/FormatBands.h"
#include "images/plugins/FormatLayout.h"
#include "images/plugins/PlugInCalls.h"
#include "images/plugins/PlugInImageSetup.h"
#include "images/plugins/PlugInRecord.h"

namespace {

constexpr int32_t kResolution72 = 72 << 16;

void DescribeImage(TImage& image, ExportBlock& block) {
    block.imageWidth = static_cast<int16_t>(image.GetWidth());
    block.imageHeight = static_cast<int16_t>(image.GetHeight());
    const int16_t depth = image.GetDepth();
    if (depth == 1) {
        block.imageMode = kPlugInModeBitmap;
        block.depth = 1;
        block.planes = 1;
    } else if (depth >= 16) {
        block.imageMode = kPlugInModeRGB;
        block.depth = 8;
        block.planes = 3;
    } else {
        block.depth = 8;
        block.planes = 1;
        block.imageMode = HasGreyRamp(image) ? kPlugInModeGrey : kPlugInModeIndexed;
        for (int32_t i = 0; i < 256 && block.imageMode == kPlugInModeIndexed; ++i) {
            RGB16 colour{};
            image.GetColorEntryRGB(i, &colour);
            block.redTable[i] = static_cast<uint8_t>(colour.red >> 8);
            block.greenTable[i] = static_cast<uint8_t>(colour.green >> 8);
            block.blueTable[i] = static_cast<uint8_t>(colour.blue >> 8);
        }
    }
    int32_t h = 0;
    int32_t v = 0;
    image.GetResolution(&h, &v);
    block.hResolution = h == 0 ? kResolution72 : h;
    block.vResolution = v == 0 ? kResolution72 : v;
}

void FillBlock(ExportBlock& block, const PlugInSession& session, const PlugInDocument& document) {
    block.imageID = 1;
    block.abortProc = PlugInCall::GuardedAbort();
    block.progressProc = PlugInCall::GuardedProgress();
    block.maxData = session.Options().maxData;
    SetPlugInFileName(block.fileName, document.name);
    block.changed = document.changed ? 1 : 0;
    block.hostSignature = kPlugInHostSignature;
    block.hostProc = PlugInHostProcedure;
    block.platformData = GetPlugInPlatformData();
    block.bufferSuite = session.BufferSuite();
    block.handleSuite = session.HandleSuite();
}

bool Empty(const PlugInRect& r) {
    return r.top >= r.bottom || r.left >= r.right;
}

// The band the plug-in asks for, in the form the format transfer reads, its planes a
// column step of the plane count apart in rows rounded to four bytes.
FormatBlock BandView(const ExportBlock& block, void* data) {
    FormatBlock view = {};
    view.imageWidth = block.imageWidth;
    view.imageHeight = block.imageHeight;
    view.depth = block.depth;
    view.data = data;
    view.rect = block.rect;
    view.firstPlane = block.firstPlane;
    view.lastPlane = block.lastPlane;
    const int32_t planes = block.lastPlane - block.firstPlane + 1;
    view.columnBytes = static_cast<int16_t>(planes);
    view.planeBytes = 1;
    view.rowBytes = (planes * (block.rect.right - block.rect.left) + 3) & ~3;
    return view;
}

std::array<int16_t, 16> IdentityMap() {
    std::array<int16_t, 16> map{};
    for (int16_t i = 0; i < 16; ++i) map[i] = i;
    return map;
}

void SendBands(PlugInSession& session, ExportBlock& block, TImage& image) {
    while (!Empty(block.rect)) {
        FormatBlock view = BandView(block, nullptr);
        CheckPlugInBand(view, block.planes);
        std::vector<uint8_t> bytes(static_cast<size_t>(block.rect.bottom - block.rect.top) *
                                   static_cast<size_t>(view.rowBytes));
        view.data = bytes.data();
        CopyImageToBand(image, IdentityMap(), view);
        block.data = bytes.data();
        block.rowBytes = view.rowBytes;
        const int16_t result = session.Call(kExportContinue, &block);
        block.data = nullptr;
        FailIfError(result);
    }
}

void Export(PlugInSession& session, const PlugInRecord& record, ExportBlock& block, TImage& image) {
    if (record.GetInterfaceVersion() > 2) session.CallOrRaise(kExportPrepare, &block);
    session.CallOrRaise(kExportStart, &block);
    // A failing continue, or a band refused, gets one finish call.
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { SendBands(session, block, image); })) {
        session.Call(kExportFinish, &block);
        RaiseFailure(failure->code, failure->message);
    }
    session.CallOrRaise(kExportFinish, &block);
}

}  // namespace

void RunExportPlugIn(PlugInRecord& record, TImage& image, PlugInDocument& document,
                     const FormatCallOptions& options) {
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        PlugInSession session(record, options);
        ExportBlock block = {};
        DescribeImage(image, block);
        FillBlock(block, session, document);
        Export(session, record, block, image);
        document.changed = block.changed != 0;
    });
    if (failure) RaiseFailure(failure->code, kPlugInFailedMessage);
}
