#pragma once
#include <cstdint>

#include "images/movies/MovieReference.h"
#include "winsys/api/WinVideo.h"

struct DIBFrame;

// An AVI movie read through the video libraries. Opening takes the file's frame size and
// rate and every stream (at most kMaxStreams): video streams get a frame getter and a
// DrawDib handle, the first of them being the main video stream, the first audio stream
// the main audio stream. Save options start as the program's own, one record per stream;
// once the library's dialog filled them they are the library's to free. A file whose rate
// or scale is 0, or whose times cannot be computed, does not open (1100).
class TAVIMovie : public TMovieReference {
public:
    static constexpr int16_t kMaxStreams = 25;

    TAVIMovie();
    ~TAVIMovie() override;

    void SetPath(const RString& path) override;
    TMovieReference* NewOfSameKind() override { return new TAVIMovie; }
    // A byte copy until options were chosen, else a recompression through the library.
    void SaveAs(RFileSpec& target, ProgressTask* progress, bool flag) override;
    int32_t GetSaveProgressTotal() override { return 100; }
    bool IsConcreteKind() override { return true; }
    bool HasOptions() override { return true; }
    bool ChooseOptions() override;
    // 1100 without a video stream or when its frame cannot be read whole.
    void ReadFrame(TTiledImage& image, int32_t time, bool allocate) override;
    int32_t TimeToFrame(int32_t time) override;
    int32_t FrameToTime(int32_t frame) override;
    void GetColorTable(uint32_t** entries, int16_t* count) override;
    int16_t GetControllerViewID() override { return 6015; }
    void DrawFrame(RView& view, int32_t time) override;
    void DeleteFiles(const RString& path) override;
    void Close() override;

    // The frame of a video stream shown at the time, checked; false for another stream,
    // no frame or one that cannot be read whole.
    bool GetFrameAt(int16_t stream, int32_t time, DIBFrame* frame);

    int16_t GetStreamCount() const { return streamCount_; }
    PAVISTREAM GetMainAudioStream() const {
        return mainAudio_ < 0 ? nullptr : streams_[mainAudio_];
    }

private:
    void OpenStreams();
    void SetUpStream(int16_t index);
    // The file's rate and scale, both non-zero (1100 otherwise).
    void ReadRateAndScale(uint32_t* rate, uint32_t* scale);
    int16_t VideoDepth();
    bool IsFramedVideo(int16_t index) const;
    void FreeLibraryOptions();
    void ReleaseHandles();

    PAVIFILE file_ = nullptr;
    PAVISTREAM streams_[kMaxStreams] = {};
    int16_t mainVideo_ = -1;
    int16_t mainAudio_ = -1;
    int16_t streamCount_ = 0;
    AVICOMPRESSOPTIONS options_[kMaxStreams] = {};
    AVICOMPRESSOPTIONS* optionsTable_[kMaxStreams] = {};
    PGETFRAME frameGetters_[kMaxStreams] = {};
    HDRAWDIB drawDibs_[kMaxStreams] = {};
    uint8_t optionsMadeHere_ = 0;
    // What opening put into the options: the stream types and the audio formats it read,
    // which stay the movie's own whatever the library's dialog does with the options.
    DWORD streamTypes_[kMaxStreams] = {};
    void* ownFormats_[kMaxStreams] = {};
};
