#include "images/plugins/ExportRunner.h"

#include <array>
#include <cstdint>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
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
    // The plug-in's rectangle and planes are outside data: a row that could not be held
    // is refused like any band outside the image.
    const int64_t planes = int64_t{block.lastPlane} - block.firstPlane + 1;
    const int64_t rowBytes = (planes * (int64_t{block.rect.right} - block.rect.left) + 3) & ~int64_t{3};
    if (planes < 1 || planes > 16 || rowBytes <= 0 || rowBytes > INT32_MAX)
        RaiseFailure(kFailGeneral, 0);
    view.columnBytes = static_cast<int16_t>(planes);
    view.planeBytes = 1;
    view.rowBytes = static_cast<int32_t>(rowBytes);
    return view;
}

// A band buffer from the program's allocator, cleared so that the row padding the plug-in
// sees holds nothing of the program's, and freed when the band has been sent.
class BandBuffer {
public:
    explicit BandBuffer(size_t size) : bytes_(FailIfNull(AllocateClearedArray(size, 1))) {}
    ~BandBuffer() { FreeMemory(bytes_); }
    BandBuffer(const BandBuffer&) = delete;
    BandBuffer& operator=(const BandBuffer&) = delete;
    void* Bytes() const { return bytes_; }

private:
    void* bytes_;
};

std::array<int16_t, 16> IdentityMap() {
    std::array<int16_t, 16> map{};
    for (int16_t i = 0; i < 16; ++i) map[i] = i;
    return map;
}

void SendBands(PlugInSession& session, ExportBlock& block, TImage& image) {
    while (!Empty(block.rect)) {
        FormatBlock view = BandView(block, nullptr);
        CheckPlugInBand(view, block.planes);
        BandBuffer buffer(static_cast<size_t>(block.rect.bottom - block.rect.top) *
                          static_cast<size_t>(view.rowBytes));
        view.data = buffer.Bytes();
        CopyImageToBand(image, IdentityMap(), view);
        block.data = buffer.Bytes();
        block.rowBytes = view.rowBytes;
        session.CallOrFinish(kExportContinue, kExportFinish, &block);
        block.data = nullptr;
    }
}

void Export(PlugInSession& session, const PlugInRecord& record, ExportBlock& block, TImage& image) {
    if (record.GetInterfaceVersion() > 2) session.CallOrRaise(kExportPrepare, &block);
    session.CallOrRaise(kExportStart, &block);
    // Only a failing continue gets a finish call; a band the host refuses ends the export
    // without one.
    SendBands(session, block, image);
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
