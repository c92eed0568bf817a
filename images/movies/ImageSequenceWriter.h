#pragma once
#include <cstdint>

#include "images/movies/MovieWriter.h"

class PlugInRecord;

// Writes a movie as one image file per frame through a format plug-in: frame n goes to
// the writer's path with the number n + first number - 1 appended, padded to the digits of
// the last number. Each frame file is written whole to a new file that then replaces its
// name. The options block is 4 bytes: the first number, 32-bit little-endian. First
// number + frame count stays within 99999999 (-1 otherwise, nothing changed).
class TImageSequenceWriter : public TMovieWriter {
public:
    static constexpr int32_t kDefaultFrameCount = 9999;
    static constexpr int32_t kOptionsSize = 4;
    // Below this many frames the save dialog checks every target file, else the first.
    static constexpr int32_t kCheckedFrameLimit = 100;

    // Keeps its own copy of the format's record.
    explicit TImageSequenceWriter(const PlugInRecord& format);
    ~TImageSequenceWriter() override;

    TMovieWriter* Clone() override;
    bool HasChosenOptions() override;
    bool HasOptionsDialog() override { return true; }
    // The sequence options dialog (view 6100) with its first number.
    bool ChooseOptions(int16_t channels, int16_t bitsPerChannel) override;
    bool SkipsOptionsPrompt() override;
    void Begin(const RString& path, int16_t width, int16_t height, int16_t frameRate,
               bool resume) override;
    void WriteFrame(TTiledImage& image, int32_t frame) override;
    void End(bool) override { writing_ = 0; }
    TDataBlock* GetOptions() override;
    // A block shorter than 4 bytes, or a number out of range, is -1.
    void SetOptions(const TDataBlock& block) override;
    // The frame's file, with the format's extension whatever the path's was.
    void GetFramePath(RString& path, int32_t frame) override;
    // -1 while writing, or when the count is negative or too large for the first number.
    void SetFrameCount(int32_t count) override;
    // Request 2: whether one of the target files exists (only the first from 100 frames
    // on); other requests answer true. Nothing is emptied: each frame replaces its file.
    bool CheckTargetFiles(int32_t request, const RString& path) override;

    // The path of file number n (n of 0 .. 99999999, -1 otherwise) named after the path.
    void MakeWriterFrameName(int32_t number, const RString& path, RString& name);
    // Takes over the record.
    void AdoptFormat(PlugInRecord* format);
    // -1 unless 0 <= first, 0 <= count and first + count <= 99999999.
    static void CheckNumbers(int64_t first, int64_t count);

    const PlugInRecord& GetFormat() const { return *format_; }
    int32_t GetFrameCount() const { return frameCount_; }
    int32_t GetFirstNumber() const { return firstNumber_; }
    void SetFirstNumber(int32_t first);
    bool IsWriting() const { return writing_ != 0; }

private:
    PlugInRecord* format_;
    int32_t frameCount_ = kDefaultFrameCount;
    int32_t firstNumber_ = 1;
    uint8_t writing_ = 0;
    uint8_t reserved_ = 0;
};
