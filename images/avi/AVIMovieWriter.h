#pragma once
#include <cstdint>

#include "images/movies/MovieWriter.h"
#include "winsys/api/WinVideo.h"

// Writes movies as AVI files of one video stream of 24-bit frames, uncompressed or through
// the compressor its options name. A new file gets its frames through a compressed stream;
// a resumed one (a Flush between frames) compresses each frame on its own and writes it as
// a key frame. The options travel in a block: the stored 44-byte record (its pointers 0),
// then the compressor's format bytes and its state bytes; on Win32s only the record's
// first 24 bytes.
class TAVIMovieWriter : public TMovieWriter {
public:
    TAVIMovieWriter();
    ~TAVIMovieWriter() override;

    TMovieWriter* Clone() override;
    bool HasChosenOptions() override { return true; }
    bool HasOptionsDialog() override { return true; }
    bool ChooseOptions(int16_t channels, int16_t bitsPerChannel) override;
    void Begin(const RString& path, int16_t width, int16_t height, int16_t frameRate,
               bool resume) override;
    void WriteFrame(TTiledImage& image, int32_t frame) override;
    void End(bool flag) override;
    TDataBlock* GetOptions() override;
    // A block whose record or sizes reach beyond it is refused (-1), the options unchanged.
    void SetOptions(const TDataBlock& block) override;

    const AVICOMPRESSOPTIONS& GetCompressOptions() const { return options_; }

private:
    bool NamesCompressor() const;
    void OpenStreams(bool resume);
    void AllocateFrameBitmap();
    void WriteCompressed(int32_t position);
    void Write(PAVISTREAM stream, int32_t position, const void* bytes, int32_t size);
    // Takes copies of the buffers, owned from then on, in place of the present ones.
    void AdoptBufferCopies(const AVICOMPRESSOPTIONS& options, const void* format,
                           const void* parameters);
    void FreeBuffers();
    BITMAPINFOHEADER* FrameHeader() const;

    PAVIFILE file_ = nullptr;
    AVICOMPRESSOPTIONS options_{};
    AVICOMPRESSOPTIONS* optionsPointer_ = &options_;
    PAVISTREAM rawStream_ = nullptr;
    PAVISTREAM writtenStream_ = nullptr;
    HGLOBAL frameBitmap_ = nullptr;
    uint8_t* frameBlock_ = nullptr;
    HIC compressor_ = nullptr;
    int32_t rowBytes_ = 0;
    uint8_t ownsBuffers_ = 0;
};
