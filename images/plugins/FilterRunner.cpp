#include "images/plugins/FilterRunner.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/failure/Failure.h"
#include "images/Image.h"
#include "images/PixelBuffer.h"
#include "images/plugins/PlugInCalls.h"
#include "images/plugins/PlugInRecord.h"
#include "images/plugins/PlugInScan.h"
#include "images/plugins/PlugInSession.h"

namespace {

// A rectangle and planes of a band, as the plug-in names them.
struct Band {
    PlugInRect rect{-1, -1, -1, -1};
    int16_t first = -1;
    int16_t last = -1;

    bool Same(const Band& other) const {
        return std::memcmp(&rect, &other.rect, sizeof rect) == 0 && first == other.first &&
               last == other.last;
    }
    bool Empty() const { return rect.top >= rect.bottom || rect.left >= rect.right; }
    int32_t Planes() const { return last - first + 1; }
    int32_t Columns() const { return rect.right - rect.left; }
    int32_t Rows() const { return rect.bottom - rect.top; }
    ShortRect Short() const { return {rect.top, rect.left, rect.bottom, rect.right}; }
};

// A band inside the image and its planes, or empty.
void CheckBand(const Band& band, const TImage& image, int16_t planes) {
    if (band.Empty()) return;
    const PlugInRect& r = band.rect;
    if (r.top < 0 || r.left < 0 || r.bottom > image.GetHeight() || r.right > image.GetWidth() ||
        band.first < 0 || band.first > band.last || band.last >= planes)
        RaiseFailure(kFailGeneral, 0);
}

PixelBufferDesc BandDesc(std::vector<uint8_t>& bytes, const Band& band, int32_t rowBytes) {
    PixelBufferDesc desc;
    desc.base = bytes.data();
    desc.bitsPerChannel = 8;
    desc.channelCount = static_cast<int16_t>(band.Planes());
    desc.rowBytes = rowBytes;
    desc.layoutKind = kLayoutPlanar;
    SetIdentityChannelOrder(desc.channelOrder);
    return desc;
}

// The band's planes read from the image, a column step of the plane count apart.
std::vector<uint8_t> ReadBand(TImage& image, const Band& band, int32_t rowBytes) {
    std::vector<uint8_t> bytes;
    if (band.Empty()) return bytes;
    bytes.assign(static_cast<size_t>(band.Rows()) * static_cast<size_t>(rowBytes), 0);
    const PixelBufferDesc desc = BandDesc(bytes, band, rowBytes);
    // All planes in one pass over the tiles.
    image.ReadRect(band.Short(), desc, {band.first, 0, static_cast<int16_t>(band.Planes())}, false);
    return bytes;
}

void WriteBand(TImage& image, const Band& band, int32_t rowBytes, std::vector<uint8_t>& bytes) {
    if (band.Empty()) return;
    const PixelBufferDesc desc = BandDesc(bytes, band, rowBytes);
    image.WriteRect(band.Short(), desc, {0, band.first, static_cast<int16_t>(band.Planes())},
                    false);
}

// The bounds of the bands written into the destination so far; outside them the
// destination still holds the source's pixels.
class WrittenBounds {
public:
    void Add(const ShortRect& rect) {
        if (!any_) {
            bounds_ = rect;
            any_ = true;
            return;
        }
        bounds_ = {std::min(bounds_.top, rect.top), std::min(bounds_.left, rect.left),
                   std::max(bounds_.bottom, rect.bottom), std::max(bounds_.right, rect.right)};
    }
    bool Meets(const ShortRect& rect) const {
        return any_ && rect.top < bounds_.bottom && bounds_.top < rect.bottom &&
               rect.left < bounds_.right && bounds_.left < rect.right;
    }

private:
    bool any_ = false;
    ShortRect bounds_{};
};

// The out band of a band the destination has not been written in yet is the in band
// just read from the source, its rows padded.
std::vector<uint8_t> CopyOfInBand(const std::vector<uint8_t>& in, const Band& band,
                                  int32_t inRowBytes, int32_t outRowBytes) {
    std::vector<uint8_t> out(static_cast<size_t>(band.Rows()) * static_cast<size_t>(outRowBytes),
                             0);
    for (int32_t row = 0; row < band.Rows(); ++row)
        std::memcpy(&out[static_cast<size_t>(row) * static_cast<size_t>(outRowBytes)],
                    &in[static_cast<size_t>(row) * static_cast<size_t>(inRowBytes)],
                    static_cast<size_t>(inRowBytes));
    return out;
}

// The library, suites and block of one run.
class FilterCall {
public:
    FilterCall(PlugInRecord& record, const FormatCallOptions& options) : session_(record, options) {
        block_.bufferSuite = session_.BufferSuite();
        block_.handleSuite = session_.HandleSuite();
    }

    FilterBlock& Block() { return block_; }
    bool AbortAsked() const { return session_.AbortAsked(); }
    int16_t Call(int16_t selector) { return session_.Call(selector, &block_); }
    // A zero result is -1 when the caller asks to stop.
    int16_t CallChecked(int16_t selector) {
        int16_t result = Call(selector);
        if (result == 0 && AbortAsked()) result = kFailGeneral;
        return result;
    }

private:
    PlugInSession session_;
    FilterBlock block_ = {};
};

void FillBlock(FilterBlock& block, TImage& source, TImage* mask, const ShortRect& rect,
               PlugInHandle parameters, int32_t maxSpace) {
    block.abortProc = PlugInCall::GuardedAbort();
    block.progressProc = PlugInCall::GuardedProgress();
    block.parameters = parameters;
    block.imageHeight = static_cast<int16_t>(source.GetHeight());
    block.imageWidth = static_cast<int16_t>(source.GetWidth());
    block.planes = static_cast<int16_t>(source.GetColorTable() != nullptr ? 1 : 3);
    block.filterRect = {rect.top, rect.left, rect.bottom, rect.right};
    for (uint16_t& channel : block.background) channel = 65535;
    block.maxSpace = maxSpace;
    block.haveMask = mask != nullptr;
    block.autoMask = 1;
    block.hostSignature = kPlugInHostSignature;
    block.hostProc = PlugInHostProcedure;
    block.imageMode = kPlugInModeRGB;
    source.GetResolution(&block.hResolution, &block.vResolution);
    block.platformData = GetPlugInPlatformData();
}

std::unique_ptr<TImage> CopyOfSource(TImage& source, TileCache* cache, const FilterBlock& block) {
    auto copy = std::make_unique<TImage>();
    copy->Setup(cache, source.GetWidth(), source.GetHeight(), RGB16{}, source.GetDepth(), 1);
    copy->CopyTilesFrom(source);
    if (source.GetColorTable() != nullptr)
        copy->SetColorTable(source.GetColorTable(), source.GetColorCount());
    copy->SetResolution(block.hResolution, block.vResolution);
    return copy;
}

void FilterBands(FilterCall& call, TImage& source, TImage& destination, TImage* mask) {
    FilterBlock& block = call.Block();
    Band remembered;
    std::vector<uint8_t> in;
    WrittenBounds written;
    for (;;) {
        const Band inBand{block.inRect, block.inFirstPlane, block.inLastPlane};
        // A kept in buffer may hold what the plug-in wrote into it; only a fresh one
        // stands for the source.
        bool inFresh = false;
        if (!inBand.Same(remembered)) {
            CheckBand(inBand, source, block.planes);
            block.inRowBytes = inBand.Planes() * inBand.Columns();
            in = ReadBand(source, inBand, block.inRowBytes);
            remembered = inBand;
            inFresh = true;
        }
        block.inData = in.empty() ? nullptr : in.data();
        std::vector<uint8_t> maskBytes;
        const Band maskBand{block.maskRect, 0, 0};
        block.maskData = nullptr;
        if (mask != nullptr && !maskBand.Empty()) {
            CheckBand(maskBand, *mask, 1);
            block.maskRowBytes = maskBand.Columns();
            maskBytes = ReadBand(*mask, maskBand, block.maskRowBytes);
            block.maskData = maskBytes.data();
        }
        const Band outBand{block.outRect, block.outFirstPlane, block.outLastPlane};
        CheckBand(outBand, destination, block.planes);
        const int32_t outRowBytes = (outBand.Planes() * outBand.Columns() + 3) & ~3;
        const bool sourceStillThere =
            inFresh && !outBand.Empty() && outBand.Same(inBand) && !written.Meets(outBand.Short());
        std::vector<uint8_t> out = sourceStillThere
                                       ? CopyOfInBand(in, outBand, block.inRowBytes, outRowBytes)
                                       : ReadBand(destination, outBand, outRowBytes);
        block.outData = out.empty() ? nullptr : out.data();
        block.outRowBytes = outRowBytes;
        if (int16_t result = call.CallChecked(kFilterContinue); result != 0) {
            call.Call(kFilterFinish);
            RaiseFailure(result, 0);
        }
        WriteBand(destination, outBand, outRowBytes, out);
        if (!outBand.Empty()) written.Add(outBand.Short());
        const Band nextIn{block.inRect, block.inFirstPlane, block.inLastPlane};
        const Band nextOut{block.outRect, block.outFirstPlane, block.outLastPlane};
        if (nextIn.Empty() && nextOut.Empty()) break;
    }
}

void RunFilter(FilterCall& call, TImage& source, std::unique_ptr<TImage>& destination, TImage* mask,
               TileCache* cache, PlugInHandle& parameters, const FilterRequest& request) {
    FilterBlock& block = call.Block();
    if (call.AbortAsked()) RaiseFailure(kFailGeneral, 0);
    if (request.askParameters) {
        const int16_t result = call.CallChecked(kFilterParameters);
        parameters = block.parameters;
        FailIfError(result);
    }
    if (!request.run) return;
    FailIfError(call.CallChecked(kFilterPrepare));
    FailIfError(call.Call(kFilterStart));
    if (block.imageMode != kPlugInModeRGB) RaiseFailure(kFailGeneral, 0);
    if (source.GetDepth() != 8 && source.GetDepth() != 32) RaiseFailure(kFailGeneral, 0);
    if (mask != nullptr && (mask->GetDepth() != 8 || mask->GetWidth() != source.GetWidth() ||
                            mask->GetHeight() != source.GetHeight()))
        RaiseFailure(kFailGeneral, 0);
    destination = CopyOfSource(source, cache, block);
    FilterBands(call, source, *destination, mask);
    FailIfError(call.Call(kFilterFinish));
}

}  // namespace

void RunFilterPlugIn(PlugInRecord& record, TImage& source, std::unique_ptr<TImage>& destination,
                     TImage* mask, const ShortRect& filterRect, TileCache* cache,
                     const FormatCallOptions& options, PlugInHandle& parameters,
                     const FilterRequest& request) {
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        FilterCall call(record, options);
        FillBlock(call.Block(), source, mask, filterRect, parameters, request.maxSpace);
        RunFilter(call, source, destination, mask, cache, parameters, request);
    });
    if (failure) {
        destination.reset();
        RaiseFailure(failure->code, kPlugInFailedMessage);
    }
}
