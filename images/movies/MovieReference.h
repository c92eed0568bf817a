#pragma once
#include <cstdint>

#include "foundation/files/FileTypes.h"
#include "foundation/geometry/ShortRect.h"
#include "foundation/objects/RObject.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"
#include "foundation/utilities/RSharedItem.h"

class ProgressTask;
class RFileSpec;
class RView;
class TTiledImage;

// A movie file known by its path: its frame size, depth, rate, times and colour table,
// and what each kind can do with its frames. Times are milliseconds (the time scale is
// 1000 units per second), frames are numbered from 1, and the end time is exclusive.
// Several users share one movie through its shared-item part; a movie is made unopened
// (path "no full path", no sizes, colour count not yet known) and opened by SetPath.
class TMovieReference : public RObject, public RStreamable, public RSharedItem {
public:
    static constexpr uint32_t kPathTag = FourCharCode("PATH");
    static constexpr uint32_t kMovieDocumentKind = FourCharCode("movi");
    static constexpr int32_t kTimeScale = 1000;
    static constexpr int16_t kUnknownColorCount = -1;

    TMovieReference();
    ~TMovieReference() override;
    TMovieReference(const TMovieReference&) = delete;
    TMovieReference& operator=(const TMovieReference&) = delete;

    // The kinds open the file and take its description; the base stores the path.
    virtual void SetPath(const RString& path);
    virtual TMovieReference* NewOfSameKind() = 0;
    // The base copies the movie file byte for byte to the target.
    virtual void SaveAs(RFileSpec& target, ProgressTask* progress, bool flag);
    virtual int32_t GetSaveProgressTotal() = 0;
    virtual bool IsConcreteKind() { return false; }
    virtual bool HasOptions() { return false; }
    // Clears the copy-on-save flag; true when options were chosen.
    virtual bool ChooseOptions();
    // With allocate the image is first set up with the movie's size and depth.
    virtual void ReadFrame(TTiledImage& image, int32_t time, bool allocate) = 0;
    virtual int32_t TimeToFrame(int32_t) { return 1; }
    virtual int32_t FrameToTime(int32_t) { return startTime_; }
    // A new copy for the caller to free (null with a count of 0); -1 while the count is
    // not yet known.
    virtual void GetColorTable(uint32_t** entries, int16_t* count);
    virtual int16_t GetControllerViewID() { return 6011; }
    virtual void DrawFrame(RView& view, int32_t time) = 0;
    virtual void DeleteFiles(const RString& path);
    virtual void Close() {}
    virtual bool CheckTargetFiles(int32_t, const RString&) { return false; }

    // RSharedItem: a new movie of the same kind opened on the same path.
    TMovieReference* Clone() override;
    RObject* GetOwner() override { return this; }
    void* GetRegistrationKey() override { return static_cast<RStreamable*>(this); }
    void DeleteOwner() override { delete this; }

    // RStreamable: the one field 'PATH'; reading it opens the file.
    using RObject::ReadFrom;
    using RStreamable::ReadFrom;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    void GetFileTypeRecord(FileTypeRecord& record, bool allTypes) const;
    const FileTypeRecord& GetFileType() const { return fileType_; }
    void GetPath(RString& path) const { path.Assign(path_); }
    void GetSize(ShortPoint& size) const { size = {width_, height_}; }
    // 1 at or before the start time, whatever the kind's conversion says.
    int32_t FrameNumberAt(int32_t time);
    int32_t FrameStartTime(int32_t frame);
    // One frame later or earlier, kept within the start and end times.
    int32_t StepTime(int32_t time, bool forward);

    uint32_t GetInstanceNumber() const { return instanceNumber_; }
    int16_t GetWidth() const { return width_; }
    int16_t GetHeight() const { return height_; }
    int16_t GetDepth() const { return depth_; }
    int16_t GetFrameRate() const { return frameRate_; }
    int32_t GetStartTime() const { return startTime_; }
    int32_t GetEndTime() const { return endTime_; }
    int32_t GetTimeScale() const { return timeScale_; }
    bool CopiesOnSave() const { return copyOnSave_ != 0; }

protected:
    // Takes over the entries (null with a count of 0 or -1).
    void SetColorTable(uint32_t* entries, int16_t count);

    uint32_t instanceNumber_;
    RString255 path_;
    int16_t width_ = 0;
    int16_t height_ = 0;
    int16_t depth_ = 0;
    int16_t frameRate_ = 0;
    int32_t startTime_ = 0;
    int32_t endTime_ = 0;
    int32_t timeScale_ = kTimeScale;
    uint8_t copyOnSave_ = 1;
    FileTypeRecord fileType_;
    uint32_t* colorTable_ = nullptr;
    int16_t colorCount_ = kUnknownColorCount;
};

// The record with all its extension codes or only the first, its kind 'movi'.
void CopyMovieFileTypeRecord(const FileTypeRecord& from, FileTypeRecord& to, bool allTypes);

// The movie's description in the static texts of the view tree that have the fields'
// identifiers ('SIZE', 'NAME', 'DPTH', 'DURA', 'RATE', 'ENDT', 'STRT', 'CURT'); a field
// without its view is skipped.
void FillMovieInfo(TMovieReference& movie, RView& view);
