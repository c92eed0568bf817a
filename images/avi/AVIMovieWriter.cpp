/*
 * Writes images one by one as frames of an AVI file, compressed as the chosen options say. Begin
 * opens the file and its stream and allocates one frame bitmap, WriteFrame fills that bitmap and
 * sends it on, and End releases everything. A new file is compressed by a stream of the library's
 * laid over the raw one, while a resumed file has its frames compressed here and written to the
 * raw stream. The options outlive a single file; their two buffers belong either to this object or
 * to the library, as ownsBuffers_ tells.
 */
#include "images/avi/AVIMovieWriter.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "images/PixelBuffer.h"
#include "images/app/ImageApplication.h"
#include "images/app/ImagePreferences.h"
#include "images/TiledImage.h"
#include "images/avi/AVIFileType.h"
#include "images/avi/DIBFrame.h"
#include "images/avi/VideoLibraries.h"
#include "images/movies/DataBlock.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinMemory.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr DWORD kHandlerNone = mmioFOURCC('N', 'o', 'n', 'e');
constexpr DWORD kHandlerRle8 = mmioFOURCC('R', 'l', 'e', '8');
constexpr DWORD kCompressorType = mmioFOURCC('V', 'I', 'D', 'C');
constexpr int32_t kWin32sRecordSize = 24;
constexpr int32_t kBitmapHeaderSize = sizeof(BITMAPINFOHEADER);

void Check(bool ok) {
    if (!ok) RaiseFailure(kFailVideoLibrary, 0);
}

// A copy the caller frees; null for no bytes.
void* CopyOf(const void* bytes, DWORD size) {
    if (size == 0 || bytes == nullptr) return nullptr;
    void* copy = FailIfNull(AllocateMemory(static_cast<int32_t>(size)));
    std::memcpy(copy, bytes, size);
    return copy;
}

DWORD Normalized(DWORD code) {
    if (code == 0) return kHandlerNone;
    return code == 1 ? kHandlerRle8 : code;
}

}  // namespace

TAVIMovieWriter::TAVIMovieWriter() {
    GetVideoEntries().AVIFileInit();
    SetupAVIFileType(fileType_);
}

TAVIMovieWriter::~TAVIMovieWriter() {
    if (!IsVideoSupportLoaded()) return;
    // The order counts: End and FreeBuffers may both call the library, so AVIFileExit comes last.
    End(true);
    FreeBuffers();
    GetVideoEntries().AVIFileExit();
}

TMovieWriter* TAVIMovieWriter::Clone() {
    auto* copy = new TAVIMovieWriter;
    // The copy gets buffers of its own, so either writer can change or free its options without
    // touching the other's. An open file is not carried over.
    copy->AdoptBufferCopies(options_, options_.lpFormat, options_.lpParms);
    return copy;
}

void TAVIMovieWriter::AdoptBufferCopies(const AVICOMPRESSOPTIONS& options, const void* format,
                                        const void* parameters) {
    // Both copies are made before the old buffers are freed. The sources may therefore be the
    // present buffers, and running out of memory leaves the present options as they were.
    void* formatCopy = CopyOf(format, options.cbFormat);
    void* parameterCopy = nullptr;
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { parameterCopy = CopyOf(parameters, options.cbParms); })) {
        if (formatCopy != nullptr) FreeMemory(formatCopy);
        return RaiseFailure(failure->code, failure->message);
    }
    FreeBuffers();
    options_ = options;
    options_.lpFormat = formatCopy;
    // A size stays only where there is a buffer, so the options never claim bytes that do not
    // exist.
    options_.cbFormat = formatCopy != nullptr ? options.cbFormat : 0;
    options_.lpParms = parameterCopy;
    options_.cbParms = parameterCopy != nullptr ? options.cbParms : 0;
    ownsBuffers_ = 1;
}

// Buffers that the library's dialog supplied are the library's to free.
void TAVIMovieWriter::FreeBuffers() {
    if (ownsBuffers_) {
        if (options_.lpFormat != nullptr) FreeMemory(options_.lpFormat);
        if (options_.lpParms != nullptr) FreeMemory(options_.lpParms);
    } else if (options_.lpFormat != nullptr || options_.lpParms != nullptr) {
        GetVideoEntries().AVISaveOptionsFree(1, &optionsPointer_);
    }
    // Only the pointers are cleared here and the sizes keep their values, which is why GetOptions
    // goes by the pointers.
    options_.lpFormat = nullptr;
    options_.lpParms = nullptr;
    ownsBuffers_ = 0;
}

TDataBlock* TAVIMovieWriter::GetOptions() {
    auto* block = new TDataBlock;
    // Under Win32s the block holds just the start of the record, without the buffers. SetOptions
    // accepts such a short block only if its sizes are 0.
    if (IsRunningOnWin32s()) {
        BYTE record[kStoredCompressOptionsSize];
        StoreCompressOptions(options_, record);
        block->Allocate(kWin32sRecordSize);
        std::memcpy(block->GetBytes(), record, kWin32sRecordSize);
        return block;
    }
    const DWORD formatSize = options_.lpFormat != nullptr ? options_.cbFormat : 0;
    const DWORD parameterSize = options_.lpParms != nullptr ? options_.cbParms : 0;
    // The block is the record, then the format, then the parameters. With 40 bytes of format and
    // 12 of parameters, the parameters start 40 bytes after the record and the block is 52 bytes
    // longer than the record. The record is written from a copy whose sizes match what follows it.
    AVICOMPRESSOPTIONS stored = options_;
    stored.cbFormat = formatSize;
    stored.cbParms = parameterSize;
    block->Allocate(static_cast<int32_t>(kStoredCompressOptionsSize + formatSize + parameterSize));
    uint8_t* bytes = block->GetBytes();
    StoreCompressOptions(stored, bytes);
    if (formatSize > 0) std::memcpy(bytes + kStoredCompressOptionsSize, options_.lpFormat, formatSize);
    if (parameterSize > 0)
        std::memcpy(bytes + kStoredCompressOptionsSize + formatSize, options_.lpParms, parameterSize);
    return block;
}

void TAVIMovieWriter::SetOptions(const TDataBlock& block) {
    const int64_t size = block.GetSize();
    BYTE record[kStoredCompressOptionsSize] = {};
    // The record starts zeroed, so fields that a short block does not reach are read as 0.
    if (size > 0) std::memcpy(record, block.GetBytes(), std::min<int64_t>(size, sizeof(record)));
    const AVICOMPRESSOPTIONS options = LoadCompressOptions(record);
    // Both sizes come from the stored data and may be as large as a DWORD allows. The 64-bit sum
    // cannot wrap, so the comparison with the block's size below holds.
    const int64_t buffers = int64_t{options.cbFormat} + options.cbParms;
    if (size < int64_t{kStoredCompressOptionsSize}) {
        // A short record (as Win32s keeps it) has no buffers behind it.
        if (buffers != 0) return RaiseFailure(kFailGeneral, 0);
        return AdoptBufferCopies(options, nullptr, nullptr);
    }
    // The buffers must lie wholly inside the block; bytes after them are ignored.
    if (int64_t{kStoredCompressOptionsSize} + buffers > size) return RaiseFailure(kFailGeneral, 0);
    const uint8_t* format = block.GetBytes() + kStoredCompressOptionsSize;
    AdoptBufferCopies(options, format, format + options.cbFormat);
}

namespace {

constexpr int32_t kDummySide = 128;
constexpr UINT kWriterOptionFlags = ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE;

BITMAPINFOHEADER FrameHeaderOf(int32_t width, int32_t height) {
    BITMAPINFOHEADER header{};
    header.biSize = kBitmapHeaderSize;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Rows of a bitmap are padded to a multiple of 4 bytes. A side of 128 needs 384 bytes a row,
    // which is one already, and 384 * 128 = 49152 in all.
    header.biSizeImage = static_cast<DWORD>(DIBRowBytes(24, width) * height);
    return header;
}

// The file that the options dialog previews: one black key frame of 128 x 128 pixels in
// the scratch folder, released and deleted when it goes.
class DummyMovie {
public:
    explicit DummyMovie(const RString& folder) {
        path_.Assign(folder);
        path_.Append(RString255("dummy.avi"));
        const VideoEntries& video = GetVideoEntries();
        Check(video.AVIFileOpenA(&file_, path_.GetBuffer(), OF_CREATE | OF_WRITE, nullptr) ==
              AVIERR_OK);
        AVISTREAMINFOA info{};
        info.fccType = streamtypeVIDEO;
        info.dwScale = 1;
        info.dwRate = 1;
        info.dwSuggestedBufferSize = 0xFFFFFFFF;
        info.rcFrame = RECT{0, 0, kDummySide, kDummySide};
        Check(video.AVIFileCreateStreamA(file_, &stream_, &info) == AVIERR_OK);
        BITMAPINFOHEADER header = FrameHeaderOf(kDummySide, kDummySide);
        Check(video.AVIStreamSetFormat(stream_, 0, &header, sizeof(header)) == AVIERR_OK);
        bits_ = static_cast<uint8_t*>(FailIfNull(AllocateZeroed(header.biSizeImage)));
        Check(video.AVIStreamWrite(stream_, 0, 1, bits_, header.biSizeImage, AVIIF_KEYFRAME,
                                   nullptr, nullptr) == AVIERR_OK);
    }
    ~DummyMovie() {
        if (bits_ != nullptr) FreeMemory(bits_);
        const VideoEntries& video = GetVideoEntries();
        // The stream goes before the file it belongs to, and the file is deleted last, once the
        // library has let go of it.
        if (stream_ != nullptr) video.AVIStreamRelease(stream_);
        if (file_ != nullptr) video.AVIFileRelease(file_);
        DeleteFileA(path_.GetBuffer());
    }
    DummyMovie(const DummyMovie&) = delete;
    DummyMovie& operator=(const DummyMovie&) = delete;

    PAVISTREAM* Stream() { return &stream_; }

private:
    RString255 path_;
    PAVIFILE file_ = nullptr;
    PAVISTREAM stream_ = nullptr;
    uint8_t* bits_ = nullptr;
};

}  // namespace

bool TAVIMovieWriter::ChooseOptions(int16_t, int16_t) {
    RString255 folder;
    if (TImageApplication* application = GetImageApplication())
        application->GetScratchFolderPath(folder);
    else if (!GetFirstFixedDriveTempFolder(folder)) {
        RaiseFailure(kFailIO, 0);
        return false;
    }
    // Remembered because an accepted dialog replaces the pointers in options_, and the old buffers
    // could not be found afterwards.
    void* oldFormat = options_.lpFormat;
    void* oldParameters = options_.lpParms;
    bool accepted = false;
    {
        DummyMovie dummy(folder);
        accepted = GetVideoEntries().AVISaveOptions(GetActiveWindow(), kWriterOptionFlags, 1,
                                          dummy.Stream(), &optionsPointer_) != FALSE;
    }
    // After a refusal the present buffers stay in use and stay owned. If they were not owned,
    // there is nothing of ours to free.
    if (accepted && ownsBuffers_) {
        // The dialog put buffers of its own in their place.
        if (oldFormat != nullptr) FreeMemory(oldFormat);
        if (oldParameters != nullptr) FreeMemory(oldParameters);
        ownsBuffers_ = 0;
    }
    return accepted;
}

// A handler of 0 or the plain bitmap handler means uncompressed frames, which go straight to the
// raw stream.
bool TAVIMovieWriter::NamesCompressor() const {
    return options_.fccHandler != 0 && options_.fccHandler != kHandlerDIB;
}

void TAVIMovieWriter::Begin(const RString& path, int16_t width, int16_t height,
                            int16_t frameRate, bool resume) {
    // Comes before the size check, so a refused call also leaves no earlier file open.
    End(true);
    if (width < 1 || height < 1) return RaiseFailure(kFailGeneral, 0);
    TMovieWriter::Begin(path, width, height, frameRate, resume);
    // The stream must exist before its format can be set, and the format is read from the header
    // that AllocateFrameBitmap puts into the bitmap. A resumed stream already has its format.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            OpenStreams(resume);
            AllocateFrameBitmap();
            if (!resume)
                Check(GetVideoEntries().AVIStreamSetFormat(writtenStream_, 0, FrameHeader(),
                                                 kBitmapHeaderSize) == AVIERR_OK);
        })) {
        End(true);
        RaiseFailure(failure->code, failure->message);
    }
}

void TAVIMovieWriter::OpenStreams(bool resume) {
    const VideoEntries& video = GetVideoEntries();
    // OF_CREATE would empty an existing file, so resuming opens it for writing only.
    const UINT mode = resume ? OF_WRITE : OF_CREATE | OF_WRITE;
    Check(video.AVIFileOpenA(&file_, path_.GetBuffer(), mode, nullptr) == AVIERR_OK);
    if (resume) {
        Check(video.AVIFileGetStream(file_, &rawStream_, streamtypeVIDEO, 0) == AVIERR_OK);
        // Both names stand for one reference here; End compares them so as to release it once.
        writtenStream_ = rawStream_;
        if (!NamesCompressor()) return;
        // The stored stream already holds compressed data, so no compressing stream is laid over
        // it. WriteCompressed uses this compressor instead, set to the state kept in the options.
        compressor_ = video.ICOpen(kCompressorType, options_.fccHandler, ICMODE_COMPRESS);
        Check(compressor_ != nullptr);
        video.ICSendMessage(compressor_, ICM_SETSTATE, reinterpret_cast<DWORD_PTR>(options_.lpParms),
                            options_.cbParms);
        return;
    }
    AVISTREAMINFOA info{};
    info.fccType = streamtypeVIDEO;
    info.fccHandler = kHandlerNone;
    info.dwScale = 1;
    // A rate of 0 would give no frame times.
    info.dwRate = frameRate_ > 0 ? static_cast<DWORD>(frameRate_) : 1;
    // The cast makes the whole product unsigned. Even sides of 32767 give 4294705156, which still
    // fits a DWORD.
    info.dwSuggestedBufferSize = static_cast<DWORD>(frameWidth_) * frameHeight_ * 4;
    info.rcFrame = RECT{0, 0, frameWidth_, frameHeight_};
    Check(video.AVIFileCreateStreamA(file_, &rawStream_, &info) == AVIERR_OK);
    writtenStream_ = rawStream_;
    if (!NamesCompressor()) return;
    options_.fccType = Normalized(options_.fccType);
    if (options_.fccHandler == 1) options_.fccHandler = kHandlerRle8;
    PAVISTREAM compressed = nullptr;
    Check(video.AVIMakeCompressedStream(&compressed, rawStream_, &options_, nullptr) ==
          AVIERR_OK);
    // Frames now go in through the compressing stream, which passes its output to the raw one.
    // Both are kept and released separately.
    writtenStream_ = compressed;
}

void TAVIMovieWriter::AllocateFrameBitmap() {
    rowBytes_ = DIBRowBytes(24, frameWidth_);
    const BITMAPINFOHEADER header = FrameHeaderOf(frameWidth_, frameHeight_);
    // Header and pixels share one block, as the compressor expects the header followed by its
    // bits. The block stays locked until End, so frameBlock_ remains valid between frames.
    frameBitmap_ = GlobalAlloc(GMEM_MOVEABLE, kBitmapHeaderSize + header.biSizeImage);
    if (frameBitmap_ == nullptr) return RaiseFailure(kFailOutOfMemory, 0);
    frameBlock_ = static_cast<uint8_t*>(GlobalLock(frameBitmap_));
    if (frameBlock_ == nullptr) return RaiseFailure(kFailOutOfMemory, 0);
    std::memcpy(frameBlock_, &header, sizeof(header));
}

BITMAPINFOHEADER* TAVIMovieWriter::FrameHeader() const {
    return reinterpret_cast<BITMAPINFOHEADER*>(frameBlock_);
}

void TAVIMovieWriter::WriteFrame(TTiledImage& image, int32_t frame) {
    // Frames count from 1 but stream positions from 0, so frame 1 is written at position 0. A null
    // block means that Begin has not succeeded or End has run.
    if (frameBlock_ == nullptr || frame < 1) return RaiseFailure(kFailGeneral, 0);
    uint8_t* bits = frameBlock_ + kBitmapHeaderSize;
    PixelBufferDesc buffer;
    // The bitmap's last row is the picture's top row.
    buffer.base = bits + int64_t{rowBytes_} * (frameHeight_ - 1);
    buffer.bitsPerChannel = 8;
    buffer.channelCount = 3;
    buffer.rowBytes = -rowBytes_;
    buffer.planeSize = 0;
    SetIdentityChannelOrder(buffer.channelOrder);
    buffer.layoutKind = kLayoutTile;
    image.ReadRect(ShortRect{0, 0, frameHeight_, frameWidth_}, buffer, ChannelRange{0, 0, 3}, false);
    // A compressor is open only when a file with compressed frames was resumed.
    if (compressor_ != nullptr) return WriteCompressed(frame - 1);
    Write(writtenStream_, frame - 1, bits, rowBytes_ * frameHeight_);
}

void TAVIMovieWriter::WriteCompressed(int32_t position) {
    LONG size = 0;
    HGLOBAL compressed =
        GetVideoEntries().ICImageCompress(compressor_, 0, reinterpret_cast<BITMAPINFO*>(frameBlock_),
                                frameBlock_ + kBitmapHeaderSize, nullptr,
                                static_cast<LONG>(options_.dwQuality), &size);
    Check(compressed != nullptr);
    const auto* packed = static_cast<const uint8_t*>(GlobalLock(compressed));
    BITMAPINFOHEADER header{};
    // The block may be larger than what was asked for, so the checks below test that the data fits
    // and not that the sizes are equal.
    const size_t blockSize = GlobalSize(compressed);
    bool whole = packed != nullptr && blockSize >= sizeof(header);
    if (whole) std::memcpy(&header, packed, sizeof(header));
    // The pixels follow the header and the colour table: a 40-byte header with 256 colours puts
    // them at 40 + 4 * 256 = 1064. The sum is made in 64 bits so that large header values cannot
    // wrap past the check.
    const uint64_t dataStart = uint64_t{header.biSize} + 4 * uint64_t{header.biClrUsed};
    whole = whole && dataStart + header.biSizeImage <= blockSize;
    // Failures are held back until the compressed block has been unlocked and freed, and only then
    // raised again.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        Check(whole);
        Write(rawStream_, position, packed + dataStart, static_cast<int32_t>(header.biSizeImage));
    });
    GlobalUnlock(compressed);
    GlobalFree(compressed);
    if (failure) RaiseFailure(failure->code, failure->message);
}

// Writes one sample, marked as a key frame, and turns a library error into a failure. The cast is
// there because the library takes a non-const pointer.
void TAVIMovieWriter::Write(PAVISTREAM stream, int32_t position, const void* bytes, int32_t size) {
    Check(GetVideoEntries().AVIStreamWrite(stream, position, 1, const_cast<void*>(bytes), size,
                                 AVIIF_KEYFRAME, nullptr, nullptr) == AVIERR_OK);
}

// Begin, its failure path and the destructor all call this, so it must cope with a half-opened
// file and with nothing open. Every handle is tested before its release and cleared afterwards,
// which makes a second call do nothing. Streams are released before their file.
void TAVIMovieWriter::End(bool) {
    const VideoEntries& video = GetVideoEntries();
    if (compressor_ != nullptr) video.ICClose(compressor_);
    if (rawStream_ != nullptr && rawStream_ != writtenStream_) video.AVIStreamRelease(rawStream_);
    if (writtenStream_ != nullptr) video.AVIStreamRelease(writtenStream_);
    if (file_ != nullptr) video.AVIFileRelease(file_);
    if (frameBitmap_ != nullptr) {
        GlobalUnlock(frameBitmap_);
        GlobalFree(frameBitmap_);
    }
    compressor_ = nullptr;
    rawStream_ = nullptr;
    writtenStream_ = nullptr;
    file_ = nullptr;
    frameBitmap_ = nullptr;
    frameBlock_ = nullptr;
}
