#pragma once
#include <cstdint>
#include <memory>

#include "foundation/geometry/FixedMath.h"
#include "foundation/memory/PooledObject.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"

class PlugInRecord;
class TAnimRange;
class TComponentInstance;

// How a scene is rendered: picture name and comment, size in points and resolution, the
// channel depth and G-buffer channels, the camera, the renderer with its parameters, the
// output file and type, still or movie and a movie's range. Stored as an 'RSet' block.
//
// The output file is kept as it was read, so files round-trip, but a path read from a file
// is only trusted (confirmed) when it resolves, with '..' and links followed, inside the
// folder of the file it came from, with no dot name below that folder. A path the user
// sets is confirmed; CopyFrom carries the mark; files never store it. Whoever writes the
// output file must ask the user before writing to an unconfirmed path.
class TRenderSettings : public PooledObject, public RStreamable {
public:
    static constexpr uint32_t kTag = FourCharCode("RSet");
    static constexpr uint32_t kPresetTag = FourCharCode("PSet");
    static constexpr uint32_t kActiveTag = FourCharCode("ASet");
    static constexpr uint32_t kRendererFamily = FourCharCode("rend");
    static constexpr uint32_t kDefaultRenderer = FourCharCode("wmqR");
    static constexpr int16_t kNameList = 5111;
    static constexpr int16_t kDefaultNameItem = 18;
    static constexpr int16_t kChannelNameList = 5403;

    // The G-buffer channels in their stored order.
    enum Channel : int32_t {
        kColour,
        kAlpha,
        kDepth,
        kIdentifier,
        kNormal,
        kPosition,
        kSurface,
        kChannelCount
    };

    static constexpr int32_t kOutputFromResultName = 1;
    static constexpr int32_t kOutputGivenFile = 2;

    // The defaults; the renderer is made through the component registry (none when the
    // component is absent).
    TRenderSettings();
    ~TRenderSettings() override;
    TRenderSettings(const TRenderSettings&) = delete;
    TRenderSettings& operator=(const TRenderSettings&) = delete;

    // Raises 1023 when there is none.
    TComponentInstance* GetRenderer() const;
    bool HasRenderer() const { return renderer_ != nullptr; }
    // Takes a clone of the instance; null clears the renderer.
    void SetRenderer(TComponentInstance* instance);

    // Everything but platform, hours, minutes and the use-named-camera flag.
    void CopyFrom(const TRenderSettings& other);
    // The shell's default settings, without camera and output file, output option 1;
    // nothing when the shell has none.
    void ResetFromDefaults();

    void SetOutputFormat(uint32_t fileType, PlugInRecord* plugIn);
    uint32_t GetOutputFileType() const { return outputFileType_; }
    PlugInRecord* GetOutputPlugIn() const { return outputPlugIn_; }
    int32_t GetOutputFormatOption() const { return outputFormatOption_; }
    void SetOutputFormatOption(int32_t option) { outputFormatOption_ = option; }

    // A path the user chose: confirmed.
    void SetOutputFile(const RString& path);
    const RString255& GetOutputFile() const { return outputFile_; }
    bool IsOutputFileConfirmed() const { return outputConfirmed_; }
    // The user agreed to write to the path as it stands.
    void ConfirmOutputFile() { outputConfirmed_ = true; }
    int32_t GetOutputOption() const { return outputOption_; }
    void SetOutputOption(int32_t option) { outputOption_ = option; }

    const RString31& GetName() const { return name_; }
    void SetName(const RString& name) { name_.Assign(name); }
    const RString255& GetComment() const { return comment_; }
    void SetComment(const RString& comment) { comment_.Assign(comment); }
    const RString255& GetResultName() const { return resultName_; }
    void SetResultName(const RString& name) { resultName_.Assign(name); }
    const RString31& GetCameraName() const { return cameraName_; }
    void SetCameraName(const RString& name) { cameraName_.Assign(name); }
    bool UsesNamedCamera() const { return useNamedCamera_ != 0; }
    void SetUsesNamedCamera(bool uses) { useNamedCamera_ = uses ? 1 : 0; }

    uint32_t GetPlatform() const { return platform_; }
    FixedNumber GetWidth() const { return width_; }
    FixedNumber GetHeight() const { return height_; }
    void SetSize(FixedNumber width, FixedNumber height);
    FixedNumber GetResolution() const { return resolution_; }
    void SetResolution(FixedNumber dpi) { resolution_ = dpi; }
    bool KeepsProportions() const { return keepProportions_ != 0; }
    void SetKeepsProportions(bool keeps) { keepProportions_ = keeps ? 1 : 0; }
    int16_t GetChannelDepth() const { return channelDepth_; }
    void SetChannelDepth(int16_t bits) { channelDepth_ = bits; }
    bool HasChannel(Channel channel) const { return channels_[channel] != 0; }
    void SetChannel(Channel channel, bool on) { channels_[channel] = on ? 1 : 0; }

    int32_t GetHours() const { return hours_; }
    int32_t GetMinutes() const { return minutes_; }
    void SetTargetTime(int32_t hours, int32_t minutes);

    bool IsMovie() const { return movie_ != 0; }
    void SetMovie(bool movie) { movie_ = movie ? 1 : 0; }
    bool IsMovieUntouched() const { return movieUntouched_ != 0; }
    void SetMovieUntouched(bool untouched) { movieUntouched_ = untouched ? 1 : 0; }
    // Every record has one, from construction on.
    TAnimRange* GetAnimRange() const { return animRange_.get(); }

    // A block of format version 4 under the tag; below version 4 the 'RSet' list holding
    // the record under 'PSet' and again under 'ASet'.
    void WriteForScene(RStream& stream, uint32_t tag);

    // Movie untouched reads as false unless stored. An old list's 'PSet' is skipped and its
    // 'ASet' read into this record. Then the output file is checked against the folder of
    // the file read.
    void ReadFrom(RStream& stream) override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    uint32_t GetTag() const override { return kTag; }

private:
    void ReadOutputFile(RStream& stream, bool relative);
    void CheckOutputFile(RStream& stream);

    uint32_t platform_ = 0;
    RString31 name_;
    FixedNumber width_;
    FixedNumber height_;
    uint8_t keepProportions_ = 0;
    FixedNumber resolution_;
    int16_t channelDepth_ = 8;
    uint8_t channels_[kChannelCount] = {1, 0, 0, 0, 0, 0, 0};
    RString31 cameraName_;
    int32_t hours_ = 1;
    int32_t minutes_ = 0;
    int32_t outputOption_ = kOutputFromResultName;
    RString255 outputFile_;
    bool outputConfirmed_ = true;
    RString255 comment_;
    uint8_t movie_ = 0;
    uint8_t movieUntouched_ = 1;
    uint8_t useNamedCamera_ = 1;
    std::unique_ptr<TAnimRange> animRange_;
    uint32_t outputFileType_ = 0;
    int32_t outputFormatOption_ = 0;
    PlugInRecord* outputPlugIn_ = nullptr;
    std::unique_ptr<TComponentInstance> renderer_;
    RString255 resultName_;
};
