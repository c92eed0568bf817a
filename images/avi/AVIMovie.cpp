/*
 * Reads an AVI file through the video library and serves its frames, times and colours. SetPath
 * runs OpenStreams, which fetches all streams first and then lets SetUpStream give each one its
 * options, time span and, for video, a frame getter; a failure on the way closes what was opened.
 * Later requests for a picture go through GetFrameAt, which turns a time into a sample and the
 * sample into a parsed bitmap. The per-stream arrays share one index, the stream's number in the
 * file. Close also works with nothing open and leaves the object ready for another path.
 */
#include "images/avi/AVIMovie.h"

#include <algorithm>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/utilities/RGB16.h"
#include "images/Image.h"
#include "images/app/ImageApplication.h"
#include "images/avi/AVIFileType.h"
#include "images/avi/DIBFrame.h"
#include "images/avi/VideoLibraries.h"
#include "framework/views/RView.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"

namespace {

constexpr DWORD kVideoKeyFrameEvery = 7;
constexpr DWORD kVideoBytesPerSecond = 60000;
constexpr DWORD kAudioInterleaveEvery = 5;
// Width and height are kept as int16_t, so larger sides are refused before the casts in
// OpenStreams.
constexpr int32_t kMaxSide = 32767;

void Check(bool ok) {
    if (!ok) RaiseFailure(kFailVideoLibrary, 0);
}

// The time conversions multiply two 32-bit values and partly a further 1000, which can pass 64
// bits. They are computed in 128 bits and limited to the int32_t range only at the end.
int32_t ClampToLong(__int128 value) {
    return static_cast<int32_t>(std::clamp<__int128>(value, INT32_MIN, INT32_MAX));
}

// The program's palette, when one is in force on this screen.
HPALETTE ProgramPalette() {
    return gScreenPalette != nullptr ? gScreenPalette->palette : nullptr;
}

}  // namespace

TAVIMovie::TAVIMovie() {
    GetVideoEntries().AVIFileInit();
    SetupAVIFileType(fileType_);
}

// Without the libraries (unloaded at quit before a movie went) nothing is left to release.
TAVIMovie::~TAVIMovie() {
    // Close comes before the check because it also frees the audio formats, which are the
    // program's own memory and must go even when the library is no longer loaded.
    Close();
    if (!IsVideoSupportLoaded()) return;
    const VideoEntries& video = GetVideoEntries();
    // The DrawDib handles survive Close and are used again for the next file, so they are closed
    // here and nowhere else.
    for (HDRAWDIB drawDib : drawDibs_)
        if (drawDib != nullptr) video.DrawDibClose(drawDib);
    video.AVIFileExit();
}

void TAVIMovie::SetPath(const RString& path) {
    Close();
    TMovieReference::SetPath(path);
    // A failure halfway leaves some streams fetched and others null. Close releases those that
    // exist before the failure is passed on to the caller.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { OpenStreams(); })) {
        Close();
        RaiseFailure(failure->code, failure->message);
    }
}

void TAVIMovie::OpenStreams() {
    const VideoEntries& video = GetVideoEntries();
    // Until the library's dialog fills them, the options and what they point to are ours.
    optionsMadeHere_ = 1;
    PAVIFILE file = nullptr;
    Check(video.AVIFileOpenA(&file, path_.GetBuffer(), OF_READ, nullptr) == AVIERR_OK);
    file_ = file;
    AVIFILEINFOA info{};
    Check(file_ != nullptr && video.AVIFileInfoA(file_, &info, sizeof(info)) == AVIERR_OK);
    Check(info.dwRate != 0 && info.dwScale != 0);
    Check(info.dwWidth <= kMaxSide && info.dwHeight <= kMaxSide);
    Check(info.dwStreams <= static_cast<DWORD>(kMaxStreams));
    timeScale_ = kTimeScale;
    // Rounded to the nearest whole rate: 30000 over 1001 gives (30000 + 500) / 1001 = 30. The sum
    // is made in 64 bits so that a large rate cannot wrap. TimeToFrame and FrameToTime use the
    // exact pair instead.
    const uint64_t rate = (uint64_t{info.dwRate} + info.dwScale / 2) / info.dwScale;
    frameRate_ = static_cast<int16_t>(std::min<uint64_t>(rate, INT16_MAX));
    width_ = static_cast<int16_t>(info.dwWidth);
    height_ = static_cast<int16_t>(info.dwHeight);
    startTime_ = 0;
    endTime_ = 0;
    // Marks the colours as not yet read; GetColorTable fetches them at the first request.
    SetColorTable(nullptr, kUnknownColorCount);
    streamCount_ = static_cast<int16_t>(info.dwStreams);
    for (int16_t i = 0; i < streamCount_; ++i)
        Check(video.AVIFileGetStream(file_, &streams_[i], 0, i) == AVIERR_OK &&
              streams_[i] != nullptr);
    for (int16_t i = 0; i < streamCount_; ++i) SetUpStream(i);
    // Must follow the set-up loop, since the depth is taken from frames that the getters deliver.
    depth_ = VideoDepth();
}

void TAVIMovie::SetUpStream(int16_t index) {
    const VideoEntries& video = GetVideoEntries();
    PAVISTREAM stream = streams_[index];
    AVISTREAMINFOA info{};
    Check(video.AVIStreamInfoA(stream, &info, sizeof(info)) == AVIERR_OK);
    streamTypes_[index] = info.fccType;
    AVICOMPRESSOPTIONS& options = options_[index];
    options = AVICOMPRESSOPTIONS{};
    optionsTable_[index] = &options;
    options.fccType = info.fccType;
    const LONG first = video.AVIStreamStart(stream);
    const LONG length = video.AVIStreamLength(stream);
    // GetFrameAt and the time span below add first and length in a LONG, so a sum beyond that
    // range is refused here.
    Check(first >= 0 && length >= 0 && int64_t{first} + length <= INT32_MAX);
    if (info.fccType == streamtypeVIDEO) {
        options.dwKeyFrameEvery = kVideoKeyFrameEvery;
        options.dwQuality = info.dwQuality;
        options.dwBytesPerSecond = kVideoBytesPerSecond;
        options.dwFlags = info.dwFlags;
    } else if (info.fccType == streamtypeAUDIO) {
        options.dwFlags = AVICOMPRESSF_VALID;
        options.dwInterleaveEvery = kAudioInterleaveEvery;
        LONG size = 0;
        // The first call, without a buffer, only asks for the format's size; the second one fills
        // the buffer.
        Check(video.AVIStreamReadFormat(stream, first, nullptr, &size) == AVIERR_OK && size >= 0);
        if (size > 0) {
            // Stored in the member before the second read, so that Close frees it if that read
            // fails.
            ownFormats_[index] = FailIfNull(AllocateMemory(size));
            Check(video.AVIStreamReadFormat(stream, first, ownFormats_[index], &size) ==
                  AVIERR_OK);
            options.lpFormat = ownFormats_[index];
            options.cbFormat = static_cast<DWORD>(size);
        }
    }
    const LONG start = video.AVIStreamSampleToTime(stream, first);
    const LONG end = video.AVIStreamSampleToTime(stream, first + length);
    Check(start >= 0 && end >= 0);
    // startTime_ begins at 0 and start is not negative, so the movie begins at 0 even when its
    // streams begin later. endTime_ becomes the latest end of all streams.
    startTime_ = std::min(startTime_, static_cast<int32_t>(start));
    endTime_ = std::max(endTime_, static_cast<int32_t>(end));
    if (info.fccType == streamtypeVIDEO) {
        // A null getter is no failure: the stream stays in the movie, but IsFramedVideo then
        // leaves it out of drawing, depth and colours, and it cannot become the main video stream.
        frameGetters_[index] = video.AVIStreamGetFrameOpen(stream, nullptr);
        if (frameGetters_[index] != nullptr) {
            if (drawDibs_[index] == nullptr) drawDibs_[index] = video.DrawDibOpen();
            if (drawDibs_[index] != nullptr)
                video.DrawDibSetPalette(drawDibs_[index], ProgramPalette());
            if (mainVideo_ < 0) mainVideo_ = index;
        }
    } else if (info.fccType == streamtypeAUDIO && mainAudio_ < 0) {
        mainAudio_ = index;
    }
}

bool TAVIMovie::IsFramedVideo(int16_t index) const {
    // The range test comes first because callers pass mainVideo_, which is -1 when the movie has
    // no usable video.
    return index >= 0 && index < streamCount_ && frameGetters_[index] != nullptr &&
           streamTypes_[index] == streamtypeVIDEO;
}

// Takes the greatest bit count among the first frames of the video streams: streams of 8 and 24
// bits give 24. The result is 0 when no frame can be read.
int16_t TAVIMovie::VideoDepth() {
    const VideoEntries& video = GetVideoEntries();
    int16_t depth = 0;
    for (int16_t i = 0; i < streamCount_; ++i) {
        if (!IsFramedVideo(i)) continue;
        DIBFrame frame;
        const void* packed =
            video.AVIStreamGetFrame(frameGetters_[i], video.AVIStreamStart(streams_[i]));
        if (ParseDIBFrame(packed, &frame)) depth = std::max(depth, frame.BitCount());
    }
    return depth;
}

bool TAVIMovie::GetFrameAt(int16_t index, int32_t time, DIBFrame* frame) {
    if (!IsFramedVideo(index)) return false;
    const VideoEntries& video = GetVideoEntries();
    PAVISTREAM stream = streams_[index];
    const LONG first = video.AVIStreamStart(stream);
    const LONG length = video.AVIStreamLength(stream);
    // Times outside the stream show its nearest end. With 10 samples from 0 at 100 ms each, time
    // 1000 or later gives sample 9 and time 0 or earlier gives sample 0; for time 250 the library
    // is asked.
    LONG sample = first + length - 1;
    if (time < video.AVIStreamSampleToTime(stream, first + length))
        sample = time > video.AVIStreamSampleToTime(stream, first)
                     ? video.AVIStreamTimeToSample(stream, time)
                     : first;
    return ParseDIBFrame(video.AVIStreamGetFrame(frameGetters_[index], sample), frame);
}

void TAVIMovie::ReadRateAndScale(uint32_t* rate, uint32_t* scale) {
    AVIFILEINFOA info{};
    Check(file_ != nullptr && GetVideoEntries().AVIFileInfoA(file_, &info, sizeof(info)) == AVIERR_OK);
    Check(info.dwRate != 0 && info.dwScale != 0);
    *rate = info.dwRate;
    *scale = info.dwScale;
}

int32_t TAVIMovie::TimeToFrame(int32_t time) {
    uint32_t rate = 0;
    uint32_t scale = 0;
    ReadRateAndScale(&rate, &scale);
    // Frames count from 1. At rate 25 and scale 1, with a start of 0, time 39 gives 975 / 1000 + 1
    // = 1 and time 40 gives 1000 / 1000 + 1 = 2.
    const __int128 elapsed = __int128{time} - startTime_;
    return ClampToLong(elapsed * rate / (__int128{scale} * 1000) + 1);
}

int32_t TAVIMovie::FrameToTime(int32_t frame) {
    uint32_t rate = 0;
    uint32_t scale = 0;
    ReadRateAndScale(&rate, &scale);
    // The start of a frame, rounded down to whole milliseconds: at rate 25 and scale 1, frame 2
    // starts 1 * 1 * 1000 / 25 = 40 after the movie's start.
    const __int128 frames = __int128{frame} - 1;
    return ClampToLong(startTime_ + frames * scale * 1000 / rate);
}

void TAVIMovie::ReadFrame(TTiledImage& image, int32_t time, bool allocate) {
    DIBFrame frame;
    Check(GetFrameAt(mainVideo_, time, &frame));
    if (allocate) {
        // Only a TImage can be set up to the frame's size, so allocating into another kind of
        // image fails.
        auto* target = dynamic_cast<TImage*>(&image);
        if (target == nullptr) return RaiseFailure(kFailGeneral, 0);
        // Frames of 16 or 24 bits get a 32-bit image, while 8 bits and fewer keep their depth.
        const int16_t depth = frame.BitCount() > 8 ? 32 : frame.BitCount();
        TImageApplication* application = GetImageApplication();
        target->Setup(application != nullptr ? application->GetTileCache() : nullptr,
                      frame.Width(), frame.Height(), RGB16{0xFFFF, 0xFFFF, 0xFFFF}, depth, 1);
    }
    WriteFrameIntoImage(frame, image);
}

void TAVIMovie::DrawFrame(RView& view, int32_t time) {
    const VideoEntries& video = GetVideoEntries();
    for (int16_t i = 0; i < streamCount_; ++i) {
        DIBFrame frame;
        // Streams without a drawing handle or a readable frame are passed over, so one bad stream
        // does not stop the others. Each picture is stretched over the view's whole frame, later
        // streams over earlier ones.
        if (drawDibs_[i] == nullptr || !GetFrameAt(i, time, &frame)) continue;
        view.Focus(true);
        LongRect bounds;
        view.GetFrame(&bounds);
        const UINT flags = i == mainVideo_ ? 0 : DDF_SAME_HDC;
        video.DrawDibDraw(drawDibs_[i], GetPortContext(view.GetPort()), 0, 0,
                          bounds.right - bounds.left, bounds.bottom - bounds.top,
                          &frame.header, const_cast<uint8_t*>(frame.bits), 0, 0, -1, -1, flags);
    }
}

void TAVIMovie::GetColorTable(uint32_t** entries, int16_t* count) {
    if (colorCount_ == kUnknownColorCount) {
        const int16_t depth = VideoDepth();
        // Set to 0 before the search, so that a movie deeper than 8 bits, or one without readable
        // frames, is not searched again at each request.
        SetColorTable(nullptr, 0);
        for (int16_t i = 0; depth <= 8 && i < streamCount_; ++i) {
            DIBFrame frame;
            // Only streams of the movie's greatest depth supply colours: with streams of 4 and 8
            // bits, the 4-bit table is skipped.
            if (!GetFrameAt(i, startTime_, &frame) || frame.BitCount() != depth) continue;
            auto* table = static_cast<uint32_t*>(FailIfNull(AllocateMemory(4 * frame.colorCount)));
            for (int32_t c = 0; c < frame.colorCount; ++c) table[c] = frame.ColorAt(c);
            SetColorTable(table, frame.colorCount);
        }
    }
    TMovieReference::GetColorTable(entries, count);
}

void TAVIMovie::DeleteFiles(const RString& path) {
    // The movie's own file is still held open by the library and must be let go before it can be
    // deleted.
    if (CompareStringsIgnoringCase(path, path_) == 0) Close();
    TMovieReference::DeleteFiles(path);
}

// The library frees what its dialog put into the options, never the formats read here.
void TAVIMovie::FreeLibraryOptions() {
    if (optionsMadeHere_ || streamCount_ == 0) return;
    // The formats read in SetUpStream were allocated by the program. They are taken out of the
    // options so that the library does not free them; Close does that through ownFormats_.
    for (int16_t i = 0; i < streamCount_; ++i)
        if (options_[i].lpFormat == ownFormats_[i]) options_[i].lpFormat = nullptr;
    GetVideoEntries().AVISaveOptionsFree(streamCount_, optionsTable_);
}

void TAVIMovie::ReleaseHandles() {
    const VideoEntries& video = GetVideoEntries();
    FreeLibraryOptions();
    for (PAVISTREAM stream : streams_)
        if (stream != nullptr) video.AVIStreamRelease(stream);
    if (file_ == nullptr) return;
    // Until no reference is left; a count that stops falling ends the loop as well.
    ULONG left = video.AVIFileRelease(file_);
    // Counts of 2, 1 and 0 end the loop at 0; counts of 2 and 2 end it after the second call.
    for (ULONG before = left + 1; left > 0 && left < before;) {
        before = left;
        left = video.AVIFileRelease(file_);
    }
}

void TAVIMovie::Close() {
    // Runs before the loop below, since releasing needs the streams, options and count that the
    // loop clears.
    if (IsVideoSupportLoaded()) ReleaseHandles();
    // Covers every slot and not just streamCount_. drawDibs_ is left out on purpose, as
    // SetUpStream uses those handles again.
    for (int16_t i = 0; i < kMaxStreams; ++i) {
        if (ownFormats_[i] != nullptr) FreeMemory(ownFormats_[i]);
        ownFormats_[i] = nullptr;
        options_[i] = AVICOMPRESSOPTIONS{};
        optionsTable_[i] = nullptr;
        streams_[i] = nullptr;
        frameGetters_[i] = nullptr;
        streamTypes_[i] = 0;
    }
    optionsMadeHere_ = 0;
    file_ = nullptr;
    streamCount_ = 0;
    mainVideo_ = -1;
    mainAudio_ = -1;
}
