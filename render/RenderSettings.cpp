/*
 * Holds the settings of one render and moves them between records and tagged blocks in a stream.
 * Writing goes through WriteForScene, which picks the block layout by format version, and
 * WriteFields, which puts out one token per value. Reading starts at ReadFrom, which receives each
 * value through ReadTag and then lets CheckOutputFile judge the output path. The path and its
 * confirmed mark work as a pair: reading a path clears the mark, and the check or the user sets
 * it. The record owns its renderer and its range, so copying clones the one and copies the
 * contents of the other.
 */
#include "render/RenderSettings.h"

#include <memory>
#include <string>

#include "components/ComponentBlocks.h"
#include "components/ComponentInstance.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/utilities/UISettings.h"
#include "images/app/ImageApplication.h"
#include "render/RenderSettingsHooks.h"
#include "render/RenderSettingsPath.h"
#include "scene/animation/AnimRange.h"

namespace {

constexpr int16_t kFailNoRenderer = 1023;

// These codes are the stored format: a changed code would no longer match the value in existing
// files.
constexpr uint32_t kPlatformTag = FourCharCode("pltf");
constexpr uint32_t kNameTag = FourCharCode("name");
constexpr uint32_t kCommentTag = FourCharCode("comt");
constexpr uint32_t kWidthTag = FourCharCode("widt");
constexpr uint32_t kHeightTag = FourCharCode("heig");
constexpr uint32_t kResolutionTag = FourCharCode("dpi ");
constexpr uint32_t kProportionsTag = FourCharCode("kpro");
constexpr uint32_t kDepthTag = FourCharCode("dept");
constexpr uint32_t kCameraTag = FourCharCode("came");
constexpr uint32_t kFileTypeTag = FourCharCode("OSTy");
constexpr uint32_t kHoursTag = FourCharCode("hour");
constexpr uint32_t kMinutesTag = FourCharCode("min ");
constexpr uint32_t kRendererTag = FourCharCode("rbat");
constexpr uint32_t kOutputOptionTag = FourCharCode("oopt");
constexpr uint32_t kOutputFileTag = FourCharCode("Ofil");
constexpr uint32_t kOldOutputFileTag = FourCharCode("ofil");
constexpr uint32_t kMovieTag = FourCharCode("movi");
constexpr uint32_t kUntouchedTag = FourCharCode("tchf");
constexpr uint32_t kRangeTag = FourCharCode("anim");

// Must follow the order of TRenderSettings::Channel, because the position of a tag here is used
// directly as the index into channels_.
constexpr uint32_t kChannelTags[TRenderSettings::kChannelCount] = {
    FourCharCode("C   "), FourCharCode("A   "), FourCharCode("D   "), FourCharCode("I   "),
    FourCharCode("N   "), FourCharCode("P   "), FourCharCode("S   ")};

// Makes 16.16 fixed point: 72 becomes 72 * 65536, or 0x480000. The product must fit in 32 bits, so
// 32767 is the largest whole value that can be passed.
constexpr FixedNumber FixedFromPoints(int32_t points) {
    return FixedNumber(points * 0x10000);
}

// The default renderer, wrapped as its family wraps what it reads; none when the component
// is absent (the missing-component policy is not asked here).
TComponentInstance* NewDefaultRenderer() {
    // The component is looked up before it is created, so an absent one gives null quietly here.
    TComponentRegistry* registry = GetComponentRegistry();
    if (registry == nullptr ||
        registry->FindComponent(TRenderSettings::kRendererFamily,
                                TRenderSettings::kDefaultRenderer) == nullptr)
        return nullptr;
    TComponentInstance* instance = registry->CreateInstance(TRenderSettings::kRendererFamily,
                                                            TRenderSettings::kDefaultRenderer);
    if (instance == nullptr) return nullptr;
    return static_cast<TComponentInstance*>(
        registry->MakeWrapper(TRenderSettings::kRendererFamily, instance));
}

// Gives the channel number for a tag, or -1 when the tag is not a channel. 'D   ' is third in the
// table, so it gives 2, which is kDepth.
int32_t ChannelIndex(uint32_t tag) {
    for (int32_t i = 0; i < TRenderSettings::kChannelCount; ++i)
        if (kChannelTags[i] == tag) return i;
    return -1;
}

}  // namespace

// The picture starts at 216 by 144 points, which is 3 by 2 inches at 72 points to the inch. The
// range is made here and not replaced later, so the other methods use animRange_ without a null
// test; renderer_ has no such promise.
TRenderSettings::TRenderSettings()
    : width_(FixedFromPoints(216)),
      height_(FixedFromPoints(144)),
      resolution_(FixedFromPoints(72)),
      animRange_(std::make_unique<TAnimRange>()),
      outputFileType_(TImageApplication::GetDefaultStillType()) {
    name_.AssignNulTerminated(
        GetFoundationHooks().alerts.getIndexedString(kNameList, kDefaultNameItem).c_str());
    renderer_.reset(NewDefaultRenderer());
}

// Defined here, where TAnimRange and TComponentInstance are complete types; the header only
// declares them, and unique_ptr needs the full type to delete its object.
TRenderSettings::~TRenderSettings() = default;

// The record keeps ownership. The pointer goes stale when SetRenderer, CopyFrom or a read replaces
// the renderer, so don't hold it across those calls.
TComponentInstance* TRenderSettings::GetRenderer() const {
    if (renderer_ == nullptr) RaiseFailure(kFailNoRenderer, 0);
    return renderer_.get();
}

void TRenderSettings::SetRenderer(TComponentInstance* instance) {
    // The clone is made before reset deletes the old renderer, so passing this record's own
    // renderer works. The caller keeps its instance.
    renderer_.reset(instance != nullptr ? instance->Clone() : nullptr);
}

void TRenderSettings::CopyFrom(const TRenderSettings& other) {
    if (&other == this) return;
    name_ = other.name_;
    // Path and mark are assigned directly, since SetOutputFile would turn an unconfirmed path into
    // a confirmed one.
    outputFile_ = other.outputFile_;
    outputConfirmed_ = other.outputConfirmed_;
    comment_ = other.comment_;
    width_ = other.width_;
    height_ = other.height_;
    resolution_ = other.resolution_;
    keepProportions_ = other.keepProportions_;
    channelDepth_ = other.channelDepth_;
    for (int32_t i = 0; i < kChannelCount; ++i) channels_[i] = other.channels_[i];
    cameraName_ = other.cameraName_;
    SetOutputFormat(other.outputFileType_, other.outputPlugIn_);
    outputFormatOption_ = other.outputFormatOption_;
    // Goes through SetRenderer for a clone of its own; sharing the pointer would make both records
    // delete the same object.
    SetRenderer(other.renderer_.get());
    outputOption_ = other.outputOption_;
    movie_ = other.movie_;
    animRange_->CopyFrom(*other.animRange_);
    resultName_ = other.resultName_;
    movieUntouched_ = other.movieUntouched_;
}

void TRenderSettings::ResetFromDefaults() {
    const TRenderSettings* defaults = GetRenderSettingsHooks().getDefaultRenderSettings();
    // Without defaults the record stays wholly as it was, camera and output file included.
    if (defaults == nullptr) return;
    CopyFrom(*defaults);
    // These three must follow CopyFrom, which would otherwise bring back the values of the
    // defaults.
    cameraName_.AssignBytes("", 0);
    outputOption_ = kOutputFromResultName;
    // An empty path set this way is also confirmed, even if the path in the defaults was not.
    SetOutputFile(RString255());
}

void TRenderSettings::SetOutputFormat(uint32_t fileType, PlugInRecord* plugIn) {
    outputFileType_ = fileType;
    outputPlugIn_ = plugIn;
}

void TRenderSettings::SetOutputFile(const RString& path) {
    outputFile_.Assign(path);
    outputConfirmed_ = true;
}

void TRenderSettings::SetSize(FixedNumber width, FixedNumber height) {
    width_ = width;
    height_ = height;
}

void TRenderSettings::SetTargetTime(int32_t hours, int32_t minutes) {
    hours_ = hours;
    minutes_ = minutes;
}

// From version 4 on the caller's tag names the single block. Below that the tag is ignored:
// version 3, for example, gives an 'RSet' list with the same fields twice, of which ReadTag takes
// the 'ASet' copy.
void TRenderSettings::WriteForScene(RStream& stream, uint32_t tag) {
    if (gTaggedTextVersion >= 4) return WriteTagged(stream, tag);
    TaggedText::PutTokenAndBegin(stream, kTag, false);
    WriteTagged(stream, kPresetTag);
    WriteTagged(stream, kActiveTag);
    TaggedText::PutEnd(stream);
}

void TRenderSettings::WriteFields(RStream& stream) {
    // Writes the platform of the running program, not platform_, which holds the one last read.
    TaggedText::PutTokenLong(stream, kPlatformTag,
                             static_cast<int32_t>(GetUISettings().platformCode));
    TaggedText::PutTokenString(stream, kNameTag, name_);
    TaggedText::PutTokenString(stream, kCommentTag, comment_);
    WriteTaggedFixed(stream, kWidthTag, width_);
    WriteTaggedFixed(stream, kHeightTag, height_);
    WriteTaggedFixed(stream, kResolutionTag, resolution_);
    TaggedText::PutTokenBoolean(stream, kProportionsTag, keepProportions_ != 0);
    TaggedText::PutTokenLong(stream, kDepthTag, channelDepth_);
    for (int32_t i = 0; i < kChannelCount; ++i)
        TaggedText::PutTokenBoolean(stream, kChannelTags[i], channels_[i] != 0);
    // The flag itself is not stored. When it is off the name is left out, and a record that reads
    // the block keeps the camera name it had.
    if (useNamedCamera_ != 0) TaggedText::PutTokenString(stream, kCameraTag, cameraName_);
    TaggedText::PutTokenLong(stream, kFileTypeTag, static_cast<int32_t>(outputFileType_));
    TaggedText::PutTokenLong(stream, kHoursTag, hours_);
    TaggedText::PutTokenLong(stream, kMinutesTag, minutes_);
    // With no renderer there is no block for it, so a reading record keeps its current renderer.
    if (renderer_ != nullptr) WriteComponent(stream, kRendererTag, renderer_.get());
    TaggedText::PutTokenLong(stream, kOutputOptionTag, outputOption_);
    TaggedText::PutTokenName(stream, kOutputFileTag, outputFile_.GetBuffer());
    TaggedText::PutTokenBoolean(stream, kMovieTag, movie_ != 0);
    TaggedText::PutTokenBoolean(stream, kUntouchedTag, movieUntouched_ != 0);
    animRange_->WriteTagged(stream, kRangeTag);
}

void TRenderSettings::ReadFrom(RStream& stream) {
    // Must come before the tags are read: the field starts at 1, and a tag missing from the block
    // leaves its field alone.
    movieUntouched_ = 0;
    RStreamable::ReadFrom(stream);
    // Runs last because the path may come at any point among the tags.
    CheckOutputFile(stream);
}

void TRenderSettings::ReadTag(uint32_t tag, RStream& stream) {
    // Channels are matched through the table first, so the switch below needs no case for them.
    if (int32_t channel = ChannelIndex(tag); channel >= 0) {
        channels_[channel] = TaggedText::GetBoolean(stream) ? 1 : 0;
        return;
    }
    switch (tag) {
        case kPlatformTag:
            platform_ = static_cast<uint32_t>(TaggedText::GetLong(stream));
            return;
        case kHoursTag:
            hours_ = TaggedText::GetLong(stream);
            return;
        case kMinutesTag:
            minutes_ = TaggedText::GetLong(stream);
            return;
        case kOutputOptionTag:
            outputOption_ = TaggedText::GetLong(stream);
            return;
        case kFileTypeTag:
            outputFileType_ = static_cast<uint32_t>(TaggedText::GetLong(stream));
            return;
        case kDepthTag:
            channelDepth_ = static_cast<int16_t>(TaggedText::GetLong(stream));
            return;
        case kWidthTag:
            ReadFixedValue(&width_, stream);
            return;
        case kHeightTag:
            ReadFixedValue(&height_, stream);
            return;
        case kResolutionTag: {
            FixedNumber dpi;
            ReadFixedValue(&dpi, stream);
            // Zero and negative resolutions are dropped and the old value stays: a stored 0 read
            // into a new record leaves 72.
            if (dpi.raw > 0) resolution_ = dpi;
            return;
        }
        case kProportionsTag:
            keepProportions_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kMovieTag:
            movie_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kUntouchedTag:
            movieUntouched_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kNameTag:
            TaggedText::GetStringInto(stream, name_);
            return;
        case kCameraTag:
            TaggedText::GetStringInto(stream, cameraName_);
            return;
        case kCommentTag:
            TaggedText::GetStringInto(stream, comment_);
            return;
        case kOutputFileTag:
            return ReadOutputFile(stream, true);
        case kOldOutputFileTag:
            return ReadOutputFile(stream, false);
        case kRendererTag: {
            TComponentInstance* renderer = ReadComponentList(stream, kRendererFamily);
            // reset takes ownership of the renderer read. A null result keeps the present one, so
            // a renderer that can't be made does not clear the setting.
            if (renderer != nullptr) renderer_.reset(renderer);
            return;
        }
        case kRangeTag:
            return animRange_->ReadFrom(stream);
        case kActiveTag:
            // Calls the base version, not this class's override: the nested fields still arrive
            // through ReadTag, while clearing the untouched flag and checking the path stay with
            // the outer ReadFrom and happen once.
            return RStreamable::ReadFrom(stream);
        default:
            return RStreamable::ReadTag(tag, stream);
    }
}

// The two tags store the path in different forms, a name token for the current one and a plain
// string for the old one; from there on they are treated alike.
void TRenderSettings::ReadOutputFile(RStream& stream, bool relative) {
    RString255 path = relative ? TaggedText::GetName(stream) : TaggedText::GetString(stream);
    outputFile_ = path;
    // Clears the mark even if an earlier path was confirmed, so that CheckOutputFile tests the new
    // one.
    outputConfirmed_ = false;
}

// Only a path read in this block is tested; one the user set stays as it is.
void TRenderSettings::CheckOutputFile(RStream& stream) {
    if (outputConfirmed_) return;
    // An empty path names no file, so there is nothing to ask the user about.
    if (outputFile_.GetByteLength() == 0) {
        outputConfirmed_ = true;
        return;
    }
    auto* file = dynamic_cast<RFileStream*>(&stream);
    // A stream that is not a file has no folder to compare with, so the path stays unconfirmed.
    if (file == nullptr) return;
    std::string folder = ReadFileFolder(file->GetPath());
    std::string path = outputFile_.GetBuffer();
    // When the stored folder is gone, the file name is moved to the folder of the file being read:
    // with a scene in /work/scenes, /old/out/a.tif becomes /work/scenes/a.tif. A relative path
    // counts as having its folder and is not moved.
    if (!OutputFolderExists(path) && !folder.empty()) {
        // The root already ends in a slash, so adding another would give "//a.tif".
        std::string moved = (folder == "/" ? folder : folder + "/") + OutputFileName(path);
        // A path that is too long is not cut short; the stored one stays, unconfirmed.
        if (moved.size() > RStream::kTextLimit) return;
        outputFile_.AssignBytes(moved.data(), static_cast<int32_t>(moved.size()));
        path = moved;
    }
    // A moved path is tested too, so a name such as ".a.tif" remains unconfirmed even in the right
    // folder.
    outputConfirmed_ = IsOutputPathInsideFolder(path, folder);
}
