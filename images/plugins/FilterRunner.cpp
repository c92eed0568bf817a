#include "images/plugins/FilterRunner.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/failure/Failure.h"
#include "images/Image.h"
#include "images/ImageTile.h"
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

// A band's buffer, kept from round to round and cleared only where it grows: every round
// fills the band's pixels, and only the padding of out rows may keep an earlier round's.
void FitBand(std::vector<uint8_t>& bytes, const Band& band, int32_t rowBytes) {
    bytes.resize(band.Empty() ? 0
                              : static_cast<size_t>(band.Rows()) * static_cast<size_t>(rowBytes));
}

// The band's planes read from the image, a column step of the plane count apart.
void ReadBand(TImage& image, const Band& band, int32_t rowBytes, std::vector<uint8_t>& bytes) {
    FitBand(bytes, band, rowBytes);
    if (band.Empty()) return;
    const PixelBufferDesc desc = BandDesc(bytes, band, rowBytes);
    // All planes in one pass over the tiles.
    image.ReadRect(band.Short(), desc, {band.first, 0, static_cast<int16_t>(band.Planes())}, false);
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
void CopyInBand(const std::vector<uint8_t>& in, const Band& band, int32_t inRowBytes,
                int32_t outRowBytes, std::vector<uint8_t>& out) {
    FitBand(out, band, outRowBytes);
    for (int32_t row = 0; row < band.Rows(); ++row)
        std::memcpy(&out[static_cast<size_t>(row) * static_cast<size_t>(outRowBytes)],
                    &in[static_cast<size_t>(row) * static_cast<size_t>(inRowBytes)],
                    static_cast<size_t>(inRowBytes));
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

// The destination, tiled as the source and holding no pixels yet; it takes the source's
// tiles as the run first reaches them (SourceTiles). An image the caller made (of its own
// image type) is set up; without one, a plain image is made.
void SetUpDestination(TImage& source, TileCache* cache, const FilterBlock& block,
                      std::unique_ptr<TImage>& destination) {
    if (destination == nullptr) destination = std::make_unique<TImage>();
    TImage& copy = *destination;
    copy.Setup(cache, source.GetWidth(), source.GetHeight(), RGB16{}, source.GetDepth(), 1);
    if (copy.GetTileRowBytes() != source.GetTileRowBytes() ||
        copy.GetTileWidth() != source.GetTileWidth() ||
        copy.GetTileHeight() != source.GetTileHeight())
        RaiseFailure(kFailGeneral, 0);
    if (source.GetColorTable() != nullptr)
        copy.SetColorTable(source.GetColorTable(), source.GetColorCount());
    copy.SetResolution(block.hResolution, block.vResolution);
}

// The destination starts as a copy of the source. Each tile is copied just before the
// run first reads or writes it, while the source tile is still warm from the in band,
// and the tiles no band reached are copied at the end: one pass over the image instead
// of a whole copy ahead of the bands.
class SourceTiles {
public:
    SourceTiles(TImage& source, TImage& destination)
        : source_(source),
          destination_(destination),
          bounds_(destination.GetGridBounds()),
          pending_(static_cast<size_t>(Columns()) * static_cast<size_t>(Rows()), true) {}

    void Reach(const ShortRect& rect) {
        if (rect.top >= rect.bottom || rect.left >= rect.right) return;
        const int32_t width = destination_.GetTileWidth();
        const int32_t height = destination_.GetTileHeight();
        const int32_t firstColumn = std::max<int32_t>(rect.left / width, bounds_.firstColumn);
        const int32_t lastColumn = std::min<int32_t>((rect.right - 1) / width, bounds_.lastColumn);
        const int32_t firstRow = std::max<int32_t>(rect.top / height, bounds_.firstRow);
        const int32_t lastRow = std::min<int32_t>((rect.bottom - 1) / height, bounds_.lastRow);
        for (int32_t row = firstRow; row <= lastRow; ++row)
            for (int32_t column = firstColumn; column <= lastColumn; ++column) Copy(column, row);
    }
    void Finish() {
        for (int32_t row = bounds_.firstRow; row <= bounds_.lastRow; ++row)
            for (int32_t column = bounds_.firstColumn; column <= bounds_.lastColumn; ++column)
                Copy(column, row);
    }

private:
    int32_t Columns() const { return bounds_.lastColumn - bounds_.firstColumn + 1; }
    int32_t Rows() const { return bounds_.lastRow - bounds_.firstRow + 1; }

    void Copy(int32_t column, int32_t row) {
        const size_t cell = static_cast<size_t>(row - bounds_.firstRow) * Columns() +
                            static_cast<size_t>(column - bounds_.firstColumn);
        if (!pending_[cell]) return;
        TImageTile* from = source_.FindTile(column, row);
        TImageTile* to = destination_.FindTile(column, row);
        if (from != nullptr && to != nullptr) to->CopyFrom(*from);
        pending_[cell] = false;
    }

    TImage& source_;
    TImage& destination_;
    TileGridBounds bounds_;
    std::vector<bool> pending_;
};

void FilterBands(FilterCall& call, TImage& source, TImage& destination, TImage* mask,
                 SourceTiles& copies) {
    FilterBlock& block = call.Block();
    Band remembered;
    std::vector<uint8_t> in;
    std::vector<uint8_t> maskBytes;
    std::vector<uint8_t> out;
    WrittenBounds written;
    for (;;) {
        const Band inBand{block.inRect, block.inFirstPlane, block.inLastPlane};
        const Band outBand{block.outRect, block.outFirstPlane, block.outLastPlane};
        // A kept in buffer may hold what the plug-in wrote into it; only a fresh one
        // stands for the source.
        bool inFresh = false;
        if (!inBand.Same(remembered)) {
            CheckBand(inBand, source, block.planes);
            block.inRowBytes = inBand.Planes() * inBand.Columns();
            ReadBand(source, inBand, block.inRowBytes, in);
            remembered = inBand;
            inFresh = true;
        }
        block.inData = in.empty() ? nullptr : in.data();
        const Band maskBand{block.maskRect, 0, 0};
        block.maskData = nullptr;
        if (mask != nullptr && !maskBand.Empty()) {
            CheckBand(maskBand, *mask, 1);
            block.maskRowBytes = maskBand.Columns();
            ReadBand(*mask, maskBand, block.maskRowBytes, maskBytes);
            block.maskData = maskBytes.data();
        }
        CheckBand(outBand, destination, block.planes);
        copies.Reach(outBand.Short());
        const int32_t outRowBytes = (outBand.Planes() * outBand.Columns() + 3) & ~3;
        const bool sourceStillThere =
            inFresh && !outBand.Empty() && outBand.Same(inBand) && !written.Meets(outBand.Short());
        if (sourceStillThere)
            CopyInBand(in, outBand, block.inRowBytes, outRowBytes, out);
        else
            ReadBand(destination, outBand, outRowBytes, out);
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
    SetUpDestination(source, cache, block, destination);
    SourceTiles copies(source, *destination);
    FilterBands(call, source, *destination, mask, copies);
    copies.Finish();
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
