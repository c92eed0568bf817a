#pragma once
#include <cstdint>

#include "foundation/files/FileTypes.h"
#include "foundation/memory/PooledObject.h"
#include "foundation/strings/FixedStrings.h"

class TDataBlock;
class TTiledImage;

// The output format of a movie the program makes: frames come one at a time as images
// and are stored as one movie file or as one image file per frame. Callers drive a writer
// in this order: SetFrameCount, Begin, WriteFrame for frames 1, 2, ... (a render also
// Flushes after each), End; GetFramePath (1) then names the file to open. A writer is idle
// after construction and after End; its options survive End and go on with Clone and
// GetOptions.
class TMovieWriter : public PooledObject {
public:
    static constexpr int16_t kColorChannels = 3;
    static constexpr int16_t kDefaultFrameRate = 6;

    TMovieWriter() = default;
    virtual ~TMovieWriter() = default;
    TMovieWriter(const TMovieWriter&) = delete;
    TMovieWriter& operator=(const TMovieWriter&) = delete;

    virtual TMovieWriter* Clone() = 0;
    virtual bool HasChosenOptions() { return false; }
    virtual bool HasOptionsDialog() { return false; }
    virtual bool ChooseOptions(int16_t, int16_t) { return false; }
    virtual bool SkipsOptionsPrompt() { return true; }
    virtual void WriterHookA() {}
    virtual void WriterHookB() {}
    // With resume the existing output is continued.
    virtual void Begin(const RString& path, int16_t width, int16_t height, int16_t frameRate,
                       bool resume);
    // Frame numbers start at 1.
    virtual void WriteFrame(TTiledImage& image, int32_t frame) = 0;
    virtual void End(bool) {}
    // Makes what was written so far a complete file and goes on writing.
    virtual void Flush();
    // A new block that the caller owns.
    virtual TDataBlock* GetOptions() = 0;
    // The block stays the caller's.
    virtual void SetOptions(const TDataBlock& block) = 0;
    virtual void GetFramePath(RString& path, int32_t frame);
    virtual void SetFrameCount(int32_t) {}
    virtual void WriterHookC(int32_t) {}
    virtual bool CheckTargetFiles(int32_t, const RString&) { return false; }

    void GetFileTypeRecord(FileTypeRecord& record, bool allTypes) const;
    const FileTypeRecord& GetFileType() const { return fileType_; }
    bool StoresColor() const { return channelCapacity_ > 2; }
    bool StoresAlpha() const { return channelCapacity_ > 3; }
    bool StoresExtraChannels() const { return channelCapacity_ > 15; }

    int16_t GetFrameWidth() const { return frameWidth_; }
    int16_t GetFrameHeight() const { return frameHeight_; }
    int16_t GetFrameRate() const { return frameRate_; }
    const RString255& GetPath() const { return path_; }
    bool AsksForOptions() const { return askForOptions_ != 0; }
    void SetAsksForOptions(bool ask) { askForOptions_ = ask ? 1 : 0; }

protected:
    int16_t channelCapacity_ = kColorChannels;
    FileTypeRecord fileType_;
    int16_t frameWidth_ = 0;
    int16_t frameHeight_ = 0;
    int16_t frameRate_ = kDefaultFrameRate;
    RString255 path_;
    uint8_t askForOptions_ = 1;
};
