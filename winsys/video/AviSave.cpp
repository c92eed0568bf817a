// Saving streams into a new AVI file, each as its compression options say.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "winsys/kernel/KernelSupport.h"
#include "winsys/video/AviHandler.h"
#include "winsys/video/FrameCodec.h"
#include "winsys/video/VideoState.h"

namespace {

// Turns finished steps into percentages for the caller's callback. SaveAll counts one step per
// chunk plus one for finishing the file, so with 3 chunks the calls report 25, 50 and 75, and 100
// follows once the file is complete.
class Progress {
public:
    Progress(AVISAVECALLBACK callback, uint64_t total) : callback_(callback), total_(total) {}
    // False once the callback asked to stop.
    bool Advance() {
        ++done_;
        // The product is taken in 64 bits before dividing, so small steps are not lost. SaveAll
        // starts its total at 1, which keeps the divisor above zero.
        const int percent = int(done_ * 100 / total_);
        // A percentage is reported once, so long saves do not flood the callback; a stop can
        // therefore be asked for only when the number changes. `last_` starts at -1 so that 0
        // percent is reported too.
        if (callback_ == nullptr || percent == last_) return true;
        last_ = percent;
        return callback_(percent) == 0;
    }

private:
    AVISAVECALLBACK callback_;
    uint64_t total_;
    uint64_t done_ = 0;
    int last_ = -1;
};

// Sound, and streams without valid options, are copied chunk by chunk as they are.
bool CopiesChunks(const AviStreamData& data, const AVICOMPRESSOPTIONS* options) {
    return data.info.fccType != streamtypeVIDEO || options == nullptr ||
           (options->dwFlags & AVICOMPRESSF_VALID) == 0;
}

// Zero, the DIB code and "None" all ask for plain frames; SaveStream records each of them as
// kHandlerDIB.
bool IsUncompressed(DWORD handler) {
    return handler == 0 || handler == kHandlerDIB || handler == mmioFOURCC('N', 'o', 'n', 'e');
}

// Moves the stored bytes without decoding them, so a stream in a format no compressor here knows
// can still be saved.
HRESULT CopyChunks(PAVISTREAM source, PAVISTREAM target, Progress& progress) {
    const AviFileObject* from = FileOf(source);
    const AviStreamData& data = *StreamDataOf(source);
    AviFileObject* to = FileOf(target);
    const size_t index = Video().streams.Find(target)->index;
    to->contents.streams[index].format = data.format;
    std::vector<uint8_t> bytes;
    for (const AviChunk& chunk : data.chunks) {
        bytes.resize(chunk.size);
        // pread leaves the descriptor's position alone, so streams of one file do not disturb each
        // other. A short read means the source ends before its chunk does and fails the save.
        if (pread(from->fd, bytes.data(), bytes.size(), off_t(chunk.offset)) != ssize_t(chunk.size))
            return AVIERR_FILEREAD;
        if (HRESULT result = AppendAviChunk(to->fd, to->contents, index, bytes.data(), chunk.size);
            result != AVIERR_OK)
            return result;
        if (!progress.Advance()) return AVIERR_USERABORT;
    }
    return AVIERR_OK;
}

// Every frame decompressed, then written to `target` (a compressing stream, or the plain one).
HRESULT WriteFrames(PAVISTREAM source, PAVISTREAM target, Progress& progress) {
    const AviStreamData& data = *StreamDataOf(source);
    const PGETFRAME getter = AVIStreamGetFrameOpen(source, nullptr);
    if (getter == nullptr) return AVIERR_BADFORMAT;
    FrameLayout layout;
    // The result needs no check: the getter was opened only because the same read of the same
    // format succeeded.
    ReadFrameLayout(data.format.data(), data.format.size(), layout);
    std::vector<uint8_t> start = UncompressedFrameStart(data.format.data(), layout);
    // The format must be set before the first frame, because AVIStreamWrite refuses a stream whose
    // format is empty.
    if (HRESULT result = AVIStreamSetFormat(target, 0, start.data(), LONG(start.size()));
        result != AVIERR_OK)
        return result;
    for (DWORD i = 0; i < data.info.dwLength; ++i) {
        // Positions start at the source's dwStart: a start of 10 and a length of 3 give 10, 11 and
        // 12. They must rise one by one, as AVIStreamWrite only adds at the end.
        const LONG position = LONG(data.info.dwStart + i);
        auto* frame = static_cast<uint8_t*>(AVIStreamGetFrame(getter, position));
        if (frame == nullptr) return AVIERR_FILEREAD;
        // The getter returns header, colours and rows in one block. `start` has the same size as
        // the part before the rows, 40 bytes without colours, so adding it skips to the rows.
        if (HRESULT result = AVIStreamWrite(target, position, 1, frame + start.size(),
                                            LONG(layout.imageBytes), AVIIF_KEYFRAME, nullptr, nullptr);
            result != AVIERR_OK)
            return result;
        if (!progress.Advance()) return AVIERR_USERABORT;
    }
    return AVIERR_OK;
}

HRESULT SaveStream(PAVIFILE file, PAVISTREAM source, AVICOMPRESSOPTIONS* options,
                   Progress& progress) {
    const AviStreamData& data = *StreamDataOf(source);
    AVISTREAMINFOA info = data.info;
    const bool copy = CopiesChunks(data, options);
    // An unknown compressor is refused before a stream is created for it in the new file.
    if (!copy && !IsUncompressed(options->fccHandler) && options->fccHandler != kHandlerRunLength)
        return AVIERR_NOCOMPRESSOR;
    if (!copy) info.fccHandler = IsUncompressed(options->fccHandler) ? kHandlerDIB : kHandlerRunLength;
    PAVISTREAM target = nullptr;
    if (HRESULT result = AVIFileCreateStreamA(file, &target, &info); result != AVIERR_OK)
        return result;
    HRESULT result = AVIERR_OK;
    // `writer` stays the plain target unless run-length compression is chosen; then it is a second
    // stream that packs frames on their way into the target.
    PAVISTREAM writer = target;
    if (copy) result = CopyChunks(source, target, progress);
    else if (options->fccHandler == kHandlerRunLength) result = AVIMakeCompressedStream(&writer, target, options, nullptr);
    if (result == AVIERR_OK && !copy) result = WriteFrames(source, writer, progress);
    // The compressing stream took its own reference on the target, so it is released first and the
    // reference from creation after it.
    if (writer != target) AVIStreamRelease(writer);
    AVIStreamRelease(target);
    return result;
}

// Saving over a file being read would destroy what is being saved.
bool IsSourceFile(const std::string& posix, int streamCount, PAVISTREAM* streams) {
    // Device and inode are compared instead of names, so a link or another spelling of the path
    // still counts as the same file.
    struct stat target;
    if (stat(posix.c_str(), &target) != 0) return false;
    for (int i = 0; i < streamCount; ++i) {
        struct stat source;
        if (fstat(FileOf(streams[i])->fd, &source) == 0 && source.st_dev == target.st_dev &&
            source.st_ino == target.st_ino)
            return true;
    }
    return false;
}

HRESULT SaveAll(LPCSTR path, AVISAVECALLBACK callback, int streamCount, PAVISTREAM* streams,
                LPAVICOMPRESSOPTIONS* options) {
    // The extra step stands for finishing the file, so 100 percent is not reached while only
    // chunks have been written.
    uint64_t total = 1;
    for (int i = 0; i < streamCount; ++i) {
        const AviStreamData* data = StreamDataOf(streams[i]);
        if (data == nullptr) return AVIERR_BADHANDLE;
        total += data->chunks.size();
    }
    std::string posix;
    if (!Resolve(path, posix)) return AVIERR_FILEOPEN;
    // This has to come before the open below, since OF_CREATE would empty the file the streams are
    // read from.
    if (IsSourceFile(posix, streamCount, streams)) return AVIERR_FILEOPEN;
    PAVIFILE file = nullptr;
    if (HRESULT result = AVIFileOpenA(&file, path, OF_CREATE | OF_WRITE, nullptr); result != AVIERR_OK)
        return result;
    Progress progress(callback, total);
    HRESULT result = AVIERR_OK;
    for (int i = 0; i < streamCount && result == AVIERR_OK; ++i)
        result = SaveStream(file, streams[i], options[i], progress);
    AviFileObject* object = Video().files.Find(file);
    if (result == AVIERR_OK) result = FinishAvi(object->fd, object->contents);
    // Writing frames sets this flag. Here the file has either just been finished or is about to be
    // deleted, so it is cleared before the release.
    object->changed = false;
    AVIFileRelease(file);
    // The callback can still refuse this last step; the finished file is then removed like any
    // other stopped save.
    if (result == AVIERR_OK && !progress.Advance()) result = AVIERR_USERABORT;
    // A save that fails or is stopped leaves no file behind.
    if (result != AVIERR_OK) unlink(posix.c_str());
    return result;
}

}  // namespace

HRESULT AVISaveVA(LPCSTR path, CLSID* handler, AVISAVECALLBACK callback, int streamCount,
                  PAVISTREAM* streams, LPAVICOMPRESSOPTIONS* options) {
    if (handler != nullptr && !IsEqualGUID(*handler, kAviFileHandlerClass))
        return REGDB_E_CLASSNOTREG;
    // The options array is required, but an entry in it may be null: that stream is then copied
    // chunk by chunk.
    if (path == nullptr || streamCount <= 0 || streams == nullptr || options == nullptr)
        return AVIERR_BADPARAM;
    return SaveAll(path, callback, streamCount, streams, options);
}
