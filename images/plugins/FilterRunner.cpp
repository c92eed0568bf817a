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

// The destination starts as a copy of the source, made as the run goes: a tile takes the
// source's rows just before a band is written over them, while they are still warm from
// the in band, and each tile row is copied once. Tiles and rows no band reached are
// copied at the end. A tile whose copied rows would not stay one block is copied whole
// (the destination is of one plane: a tile row is one block of bytes).
class SourceTiles {
public:
    SourceTiles(TImage& source, TImage& destination)
        : source_(source),
          destination_(destination),
          bounds_(destination.GetGridBounds()),
          copied_(static_cast<size_t>(Columns()) * static_cast<size_t>(Rows())) {}

    // The band's pixels written into the destination over the source's.
    void Write(const ShortRect& rect, const PixelBufferDesc& band, const ChannelRange& range) {
        const int32_t width = destination_.GetTileWidth();
        const int32_t height = destination_.GetTileHeight();
        EachTile(rect, [&](int32_t column, int32_t row) {
            const int32_t top = std::max<int32_t>(rect.top, row * height);
            const int32_t bottom = std::min<int32_t>(rect.bottom, (row + 1) * height);
            const int32_t left = std::max<int32_t>(rect.left, column * width);
            const int32_t right = std::min<int32_t>(rect.right, (column + 1) * width);
            CopyRows(column, row, top - row * height, bottom - row * height);
            PixelBufferDesc at = band;
            at.base += static_cast<ptrdiff_t>(top - rect.top) * band.rowBytes +
                       static_cast<ptrdiff_t>(left - rect.left) * band.channelCount;
            destination_.WriteRect(
                ShortRect{static_cast<int16_t>(top), static_cast<int16_t>(left),
                          static_cast<int16_t>(bottom), static_cast<int16_t>(right)},
                at, range, false);
        });
    }
    // The rectangle's tiles made whole copies, to be read.
    void Complete(const ShortRect& rect) {
        EachTile(rect, [&](int32_t column, int32_t row) { CompleteTile(column, row); });
    }
    void Finish() {
        for (int32_t row = bounds_.firstRow; row <= bounds_.lastRow; ++row)
            for (int32_t column = bounds_.firstColumn; column <= bounds_.lastColumn; ++column)
                CompleteTile(column, row);
    }

private:
    // The tile rows copied so far, from top to one before bottom.
    struct Copied {
        int32_t top = 0;
        int32_t bottom = 0;
    };

    int32_t Columns() const { return bounds_.lastColumn - bounds_.firstColumn + 1; }
    int32_t Rows() const { return bounds_.lastRow - bounds_.firstRow + 1; }

    template <typename Visit>
    void EachTile(const ShortRect& rect, Visit visit) {
        if (rect.top >= rect.bottom || rect.left >= rect.right) return;
        const int32_t width = destination_.GetTileWidth();
        const int32_t height = destination_.GetTileHeight();
        const int32_t firstColumn = std::max<int32_t>(rect.left / width, bounds_.firstColumn);
        const int32_t lastColumn = std::min<int32_t>((rect.right - 1) / width, bounds_.lastColumn);
        const int32_t firstRow = std::max<int32_t>(rect.top / height, bounds_.firstRow);
        const int32_t lastRow = std::min<int32_t>((rect.bottom - 1) / height, bounds_.lastRow);
        for (int32_t row = firstRow; row <= lastRow; ++row)
            for (int32_t column = firstColumn; column <= lastColumn; ++column) visit(column, row);
    }

    Copied& CopiedOf(int32_t column, int32_t row) {
        return copied_[static_cast<size_t>(row - bounds_.firstRow) * Columns() +
                       static_cast<size_t>(column - bounds_.firstColumn)];
    }

    // Copies the rows from top to bottom not copied yet, when the copied rows stay one
    // block; else the whole tile.
    void CopyRows(int32_t column, int32_t row, int32_t top, int32_t bottom) {
        Copied& copied = CopiedOf(column, row);
        const bool none = copied.top == copied.bottom;
        if (!none && (bottom < copied.top || top > copied.bottom)) return CompleteTile(column, row);
        TImageTile* from = source_.FindTile(column, row);
        TImageTile* to = destination_.FindTile(column, row);
        if (from == nullptr || to == nullptr) return;
        if (none) {
            to->CopyRowsFrom(*from, top, bottom);
            copied = {top, bottom};
            return;
        }
        if (top < copied.top) to->CopyRowsFrom(*from, top, copied.top);
        if (bottom > copied.bottom) to->CopyRowsFrom(*from, copied.bottom, bottom);
        copied = {std::min(top, copied.top), std::max(bottom, copied.bottom)};
    }

    void CompleteTile(int32_t column, int32_t row) {
        Copied& copied = CopiedOf(column, row);
        const int32_t height = destination_.GetTileHeight();
        if (copied.top == 0 && copied.bottom == height) return;
        TImageTile* from = source_.FindTile(column, row);
        TImageTile* to = destination_.FindTile(column, row);
        if (from != nullptr && to != nullptr) {
            if (copied.top == copied.bottom) {
                to->CopyFrom(*from);
            } else {
                if (copied.top > 0) to->CopyRowsFrom(*from, 0, copied.top);
                if (copied.bottom < height) to->CopyRowsFrom(*from, copied.bottom, height);
            }
        }
        copied = {0, height};
    }

    TImage& source_;
    TImage& destination_;
    TileGridBounds bounds_;
    std::vector<Copied> copied_;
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
        const int32_t outRowBytes = (outBand.Planes() * outBand.Columns() + 3) & ~3;
        const bool sourceStillThere =
            inFresh && !outBand.Empty() && outBand.Same(inBand) && !written.Meets(outBand.Short());
        if (sourceStillThere) {
            CopyInBand(in, outBand, block.inRowBytes, outRowBytes, out);
        } else {
            copies.Complete(outBand.Short());
            ReadBand(destination, outBand, outRowBytes, out);
        }
        block.outData = out.empty() ? nullptr : out.data();
        block.outRowBytes = outRowBytes;
        if (int16_t result = call.CallChecked(kFilterContinue); result != 0) {
            call.Call(kFilterFinish);
            RaiseFailure(result, 0);
        }
        if (!outBand.Empty()) {
            copies.Write(outBand.Short(), BandDesc(out, outBand, outRowBytes),
                         {0, outBand.first, static_cast<int16_t>(outBand.Planes())});
            written.Add(outBand.Short());
        }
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
