/*
 * Drives a format plug-in through fixed selector sequences and moves pixels between its block and
 * the image one band at a time. Both runners share a pattern: build a session, run the sequence
 * inside a catch, take the plug-in's saved data out of the block, drop the session, then raise the
 * failure again. The block is the shared state: the plug-in sets the data pointer and the band
 * fields, the host copies, and a null data pointer ends the loop. Saving chains the write phases
 * on a clone of the record, so the handle one phase leaves reaches the next.
 */
#include "images/plugins/FormatRunners.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/resources/ResourceStrings.h"
#include "images/Image.h"
#include "images/plugins/FormatBands.h"
#include "images/plugins/FormatLayout.h"
#include "images/plugins/FormatSession.h"
#include "images/plugins/PlugInHandles.h"
#include "images/plugins/PlugInImageResources.h"
#include "images/plugins/PlugInImageSetup.h"
#include "images/plugins/PlugInRecord.h"
#include "images/plugins/PlugInSaveFile.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr int32_t kResolution72 = 72 << 16;
constexpr int16_t kChannelNameTexts = 6103;  // the names of channels 1-3

void ApplyReadResources(const FormatBlock& block, TImage& image) {
    PlugInImageResources resources =
        ReadPlugInImageResources(block.imageResources, block.imageResourcesSize);
    int32_t h = block.hResolution;
    int32_t v = block.vResolution;
    if (resources.hasResolution) {
        h = resources.hResolution;
        v = resources.vResolution;
    }
    image.SetResolution(SanePlugInResolution(h), SanePlugInResolution(v));
    if (resources.hasChannelNames) {
        for (int32_t channel = 1; channel <= 3; ++channel) {
            RString255 name;
            ReadResourceString(name, kChannelNameTexts, channel);
            image.SetChannelName(channel, name.GetBuffer());
        }
    }
    // Index 0 names channel 4 and index 12 names channel 16, so at most 13 extra names are used
    // and the rest are ignored.
    for (size_t i = 0; i < resources.extraChannelNames.size() && 4 + i <= 16; ++i)
        image.SetChannelName(static_cast<int32_t>(4 + i),
                             resources.extraChannelNames[i].GetBuffer());
}

// Each pixel's C, M, Y, K bytes become the red, green and blue they stand for.
void ConvertCMYKPixels(TImage& image, const FormatCallOptions& options) {
    const int32_t total = image.GetWidth() * image.GetHeight();
    if (options.progress != nullptr) options.progress(0, 65535);
    int32_t done = 0;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            image.MoveCursor(x, y);
            const uint32_t word = image.ReadPixel32();
            const uint32_t k = word >> 24;
            // Black is added to the ink and the sum capped at 255 before it is inverted, so the
            // unsigned subtraction cannot wrap: ink 100 with black 50 gives 105, ink 200 with
            // black 100 gives 0.
            const auto ink = [k](uint32_t c) { return 255 - std::min<uint32_t>(255, c + k); };
            image.WritePixel32(ink((word >> 16) & 255) << 16 | ink((word >> 8) & 255) << 8 |
                               ink(word & 255));
            if (++done % 256 == 0 && options.progress != nullptr) options.progress(done, total);
        }
    }
}

void ReadSequence(FormatSession& session, TImage& image, TileCache* cache,
                  const FormatCallOptions& options, PlugInImageCreated created, void* context) {
    FormatBlock& block = session.Block();
    block.hostModes = 31;
    session.CallOrRaise(kFormatReadPrepare);
    session.CallOrRaise(kFormatReadStart);
    // A read that fails from here on, in the plug-in's continue or in the host, ends
    // without the finish call; plug-ins release what they hold themselves then.
    const PlugInImageLayout layout = LayoutForPlugInImage(block);
    // The size and layout come from what the start call left in the block, so the set-up has to
    // follow that call and precede the first copied band.
    image.Setup(cache, block.imageWidth, block.imageHeight, RGB16{}, layout.depth,
                layout.planeCount);
    ApplyReadResources(block, image);
    LoadPlugInColorTable(block.imageMode, block.redTable, block.greenTable, block.blueTable, image);
    block.imageID = 1;
    if (created != nullptr) created(image, context);
    session.CallOrRaise(kFormatReadContinue);
    while (block.data != nullptr) {
        CheckPlugInBand(block, block.planes);
        // The map is worked out again for each band, because a continue call can change the block.
        // The band check stands first so that a bad band raises before the copy uses its fields.
        CopyBandToImage(block, PlugInTransferMap(block, PlugInChannelLimit(image)), image);
        session.CallOrRaise(kFormatReadContinue);
    }
    session.CallOrRaise(kFormatReadFinish);
    // Until the last band is in, the pixels hold raw ink bytes; converting once at the end keeps a
    // pixel from being converted twice.
    if (block.imageMode == kPlugInModeCMYK) ConvertCMYKPixels(image, options);
}

void DescribeImageForWrite(const PlugInRecord& record, TImage& image, FormatBlock& block) {
    block.imageWidth = static_cast<int16_t>(image.GetWidth());
    block.imageHeight = static_cast<int16_t>(image.GetHeight());
    const int16_t depth = image.GetDepth();
    if (image.GetPlaneCount() > 1) {
        block.imageMode = kPlugInModeRGB;
        const bool extra = record.WritesExtraChannels();
        block.depth = record.WritesManyChannels() ? image.GetBitsPerChannel() : 8;
        // An image with 5 planes is offered as 4 when the record writes extra channels and as 3
        // when it does not.
        block.planes = static_cast<int16_t>(extra ? image.GetPlaneCount() - 1 : 3);
    } else if (depth == 32 || depth == 16 || depth == 24) {
        block.imageMode = kPlugInModeRGB;
        block.depth = 8;
        block.planes = 3;
    } else if (depth == 1) {
        block.imageMode = kPlugInModeBitmap;
        block.depth = 1;
        block.planes = 1;
    } else {
        block.depth = 8;
        block.planes = 1;
        // Grey needs a grey ramp in the image and a plug-in that writes grey or does not write
        // indexed. A plug-in that writes indexed but not grey gets the same ramp as a colour
        // table.
        const bool grey = (!record.WritesIndexed() || record.WritesGrey()) && HasGreyRamp(image);
        block.imageMode = grey ? kPlugInModeGrey : kPlugInModeIndexed;
        for (int32_t i = 0; i < 256 && !grey; ++i) {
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
    std::vector<std::string> names;
    // Names begin at channel 4, so 5 planes give two entries and 3 planes none. A channel without
    // a name still adds an empty string, which keeps the later names in their places.
    for (int32_t c = 4; c <= block.planes; ++c) {
        const std::string* name = image.GetChannelName(c);
        names.push_back(name != nullptr ? *name : std::string());
    }
    block.imageResources = BuildPlugInImageResources(block.hResolution, block.vResolution, names,
                                                     image.GetPlaneCount() >= 4);
    block.imageResourcesSize = GetPlugInHandleSize(block.imageResources);
}

void WriteSequence(FormatSession& session, TImage& image, FormatWritePhase phase) {
    // A phase takes four selectors in a row (prepare, start, continue, finish), so the write
    // phase, number 2, begins 8 after kFormatOptionsPrepare.
    const auto base = static_cast<int16_t>(kFormatOptionsPrepare + 4 * static_cast<int>(phase));
    FormatBlock& block = session.Block();
    session.CallOrRaise(base);
    session.CallOrRaise(static_cast<int16_t>(base + 1));
    while (block.data != nullptr) {
        CheckPlugInBand(block, block.planes);
        CopyImageToBand(image, PlugInTransferMap(block, PlugInChannelLimit(image)), block);
        session.CallOrFinish(static_cast<int16_t>(base + 2), static_cast<int16_t>(base + 3));
    }
    session.CallOrRaise(static_cast<int16_t>(base + 3));
}

}  // namespace

bool SameExtensionCode(uint32_t a, uint32_t b) {
    // The four bytes are compared one at a time in lower case; the mask keeps each argument within
    // the 0 to 255 that tolower accepts.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::tolower(static_cast<int>((a >> shift) & 0xFF)) !=
            std::tolower(static_cast<int>((b >> shift) & 0xFF)))
            return false;
    return true;
}

void GiveExtensionCode(RFileSpec& file, uint32_t extension) {
    uint32_t current = 0;
    file.GetExtensionCode(current);
    if (extension != 0 && !SameExtensionCode(current, extension)) file.SetExtensionCode(extension);
}

void RunFormatReadPlugIn(PlugInRecord& record, TImage& image, TileCache* cache,
                         const FormatFile& file, const FormatCallOptions& options,
                         PlugInImageCreated created, void* context) {
    // Declared outside the catch so that the block outlives a failing sequence and its revertInfo
    // can still be read. It stays empty when the constructor raised, and the record is then left
    // alone.
    std::optional<FormatSession> session;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        session.emplace(record, &file, options);
        ReadSequence(*session, image, cache, options, created, context);
    });
    if (session) {
        record.SetSavedHandle(session->Block().revertInfo);
        session.reset();
    }
    if (failure) {
        // A failure of -1 with message 0 is raised with kPlugInFailedMessage, while -1 with
        // kTooLargeMessage keeps its own message.
        const bool plain = failure->message == 0 && failure->code != kFailOutOfMemory;
        RaiseFailure(failure->code, plain ? kPlugInFailedMessage : failure->message);
    }
}

void RunFormatWritePlugIn(PlugInRecord& record, TImage& image, FormatWritePhase phase,
                          const FormatFile* file, const FormatCallOptions& options) {
    std::optional<FormatSession> session;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        session.emplace(record, phase == FormatWritePhase::options ? nullptr : file, options);
        FormatBlock& block = session->Block();
        block.revertInfo = record.GetSavedHandle();
        DescribeImageForWrite(record, image, block);
        if (phase == FormatWritePhase::options) block.maxData = options.maxData;
        WriteSequence(*session, image, phase);
    });
    if (session) {
        DisposePlugInHandle(session->Block().imageResources);
        // After a failure with a code other than 1 the record is not given the handle from the
        // block.
        if (!failure || failure->code == 1) record.SetSavedHandle(session->Block().revertInfo);
        session.reset();
    }
    if (failure) RaiseFailure(failure->code, kPlugInFailedMessage);
}

bool AskFormatOptions(PlugInRecord& record, TImage& image, const FormatCallOptions& options) {
    FormatCallOptions withoutData = options;
    withoutData.maxData = 0;
    RunFormatWritePlugIn(record, image, FormatWritePhase::options, nullptr, withoutData);
    return record.GetSavedHandle() != nullptr;
}

void SaveWithFormatPlugIn(PlugInRecord& record, TImage& image, const char* path,
                          const FormatCallOptions& options) {
    // The phases store their handles in the clone; the record itself changes just through the copy
    // made after the options phase.
    std::unique_ptr<PlugInRecord> clone(record.Clone());
    SaveThroughTemporaryFile(path, [&](int descriptor) {
        if (clone->GetSavedHandle() == nullptr && !clone->HasProgramMarker()) {
            RunFormatWritePlugIn(*clone, image, FormatWritePhase::options, nullptr, options);
            if (PlugInHandle kept = clone->GetSavedHandle(); kept != nullptr) {
                // Only the local pointer is replaced: the clone goes on with its own handle for
                // the next two phases, while the record gets a separate copy when it is a host
                // handle or a filled global block.
                ConvertPlugInHandle(kept);
                record.SetSavedHandle(kept);
            }
        }
        // The descriptor is the one the temporary-file routine hands in, while the path is the
        // target's, so the plug-in is told the final name.
        const FormatFile file{descriptor, path};
        RunFormatWritePlugIn(*clone, image, FormatWritePhase::estimate, &file, options);
        if (options.progress != nullptr) options.progress(0, 65535);
        RunFormatWritePlugIn(*clone, image, FormatWritePhase::write, &file, options);
    });
}

void SaveWithFormatPlugIn(PlugInRecord& record, TImage& image, RFileSpec& file,
                          const FormatCallOptions& options) {
    GiveExtensionCode(file, record.GetDefaultExtension());
    RString255 path;
    file.GetFullPath(path);
    SaveWithFormatPlugIn(record, image, path.GetBuffer(), options);
}

void OpenWithFormatPlugIn(PlugInRecord& record, TImage& image, TileCache* cache, const char* path,
                          const FormatCallOptions& options, PlugInImageCreated created,
                          void* context) {
    std::string posix;
    if (ResolveWin32Path(path, posix) != 0) RaiseFailure(kFailFileNotFound, 0);
    const int descriptor = ::open(posix.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) RaiseFailure(kFailFileNotFound, 0);
    const FormatFile file{descriptor, path};
    // Caught here so that the descriptor is closed on failure too; the code and message are then
    // raised unchanged.
    std::optional<CaughtFailure> failure = CatchFailure(
        [&] { RunFormatReadPlugIn(record, image, cache, file, options, created, context); });
    ::close(descriptor);
    if (failure) RaiseFailure(failure->code, failure->message);
}
