#pragma once
#include <cstdint>

#include "images/movies/MovieReference.h"

class FileTypeRecord;
class PlugInRecord;
class TImage;

// The file type of a format plug-in's sequences: the plug-in's types, named by 'STR#'
// 6009 around the plug-in's name (cut at 31 bytes), with the type code's last character
// '#', so that a sequence's code is never the plug-in's own image type.
void SetupSequenceFileType(const PlugInRecord& format, FileTypeRecord& record);
inline bool IsSequenceFileType(uint32_t type) {
    return (type & 0xFF) == '#';
}

// A movie stored as one image file per frame, the files told apart by the number at the
// end of their names and read through a format plug-in. Every frame lasts 100 ms: the
// file numbered n starts at n x 100, the movie at the number of the file it was opened on,
// and it ends at the first number above it whose file is missing. A name without a number
// is a movie of that one picture. File numbers are 16-bit: a name numbered above 32767 is
// refused (-1), and a run of files ends at 32767.
class TImageSequenceMovie : public TMovieReference {
public:
    static constexpr int16_t kSequenceFrameRate = 10;
    static constexpr int32_t kFrameDuration = 100;

    // Keeps its own copy of the format's record.
    explicit TImageSequenceMovie(const PlugInRecord& format);
    ~TImageSequenceMovie() override;

    void SetPath(const RString& path) override;
    TMovieReference* NewOfSameKind() override;
    // Copies every file of the movie to the numbered names of the target, each through a
    // new file renamed over its name; the target comes to name the first one copied.
    void SaveAs(RFileSpec& target, ProgressTask* progress, bool flag) override;
    int32_t GetSaveProgressTotal() override { return endTime_ - startTime_; }
    bool IsConcreteKind() override { return true; }
    // The format's options, asked on the cached frame; alert 6009 when the format has none.
    bool ChooseOptions() override;
    // The target must be a TImage (-1 otherwise), of the movie's size without allocate.
    void ReadFrame(TTiledImage& image, int32_t time, bool allocate) override;
    int32_t TimeToFrame(int32_t time) override;
    int32_t FrameToTime(int32_t frame) override;
    void GetColorTable(uint32_t** entries, int16_t* count) override;
    void DrawFrame(RView& view, int32_t time) override;
    void DeleteFiles(const RString& path) override;
    // Request 2: whether any of the movie's files exists under the path's names; other
    // requests answer true. Nothing is emptied: each save replaces its files whole.
    bool CheckTargetFiles(int32_t request, const RString& path) override;

    // The number the opened name ends with (0 and unnumbered without one); -1 above 32767.
    int32_t ParseFrameNumber(const RString& path);
    // From the opened file's number upward, the first whose file is missing; 32768 when
    // every file up to 32767 exists.
    int32_t FindFirstMissingNumber();
    // The path of file number n named after the path; the path itself when unnumbered.
    void MakeFrameName(int32_t number, const RString& path, RString& name) const;

    const PlugInRecord& GetFormat() const { return *format_; }
    bool IsUnnumbered() const { return unnumbered_ != 0; }
    TImage* GetCachedFrame() const { return cachedFrame_; }

private:
    // The numbers of the movie's files: one for an unnumbered movie.
    int32_t FirstNumber() const { return startTime_ / kFrameDuration; }
    int32_t LastNumber() const;
    // The number of the file shown at the time, the time kept within the movie.
    int32_t FileNumberAt(int32_t time) const;
    // A new frame read for the time, in place of the cached one.
    void CacheFrame(int32_t time);

    PlugInRecord* format_;
    TImage* cachedFrame_ = nullptr;
    int32_t cachedTime_ = -1;
    uint8_t unnumbered_ = 0;
};
