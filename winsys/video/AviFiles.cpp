// AVI files and their streams.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "winsys/kernel/KernelSupport.h"
#include "winsys/video/AviHandler.h"
#include "winsys/video/FrameCodec.h"
#include "winsys/video/VideoState.h"

namespace {

constexpr DWORD AVIFILECAPS_CANREAD = 0x1;
constexpr DWORD AVIFILECAPS_CANWRITE = 0x2;
constexpr LONG kLongMax = 0x7FFFFFFF;

// The source borrows the descriptor, which must stay open as long as `read` is used. A file that
// cannot seek gets size 0.
ByteSource SourceOf(int fd) {
    ByteSource source;
    const off_t end = lseek(fd, 0, SEEK_END);
    source.size = end < 0 ? 0 : uint64_t(end);
    source.read = [fd](uint64_t offset, void* out, size_t count) {
        // pread leaves the file position alone, and a short read counts as a failure.
        return pread(fd, out, count, off_t(offset)) == ssize_t(count);
    };
    return source;
}

HRESULT OpenFile(LPCSTR path, UINT mode, std::unique_ptr<AviFileObject>& file) {
    std::string posix;
    if (path == nullptr || !Resolve(path, posix)) return AVIERR_FILEOPEN;
    // The object exists before the file is opened, so on a later failure its destructor closes the
    // descriptor.
    file = std::make_unique<AviFileObject>();
    const bool create = (mode & OF_CREATE) != 0;
    file->writable = create || (mode & (OF_WRITE | OF_READWRITE)) != 0;
    // A writable file is opened for reading too, since its streams can be read back through the
    // same descriptor.
    const int flags = (file->writable ? O_RDWR : O_RDONLY) | (create ? O_CREAT | O_TRUNC : 0);
    file->fd = open(posix.c_str(), flags | O_CLOEXEC, 0666);
    if (file->fd < 0) return AVIERR_FILEOPEN;
    if (create) {
        StartNewAvi(file->contents);
        // Marks even a file without streams as changed, so that the last release finishes it.
        file->changed = true;
        return AVIERR_OK;
    }
    return ReadAvi(SourceOf(file->fd), file->contents);
}

// The stream whose rate the file reports: its first video stream, else its first stream.
const AviStreamData* RateStream(const AviContents& contents) {
    for (const AviStreamData& stream : contents.streams)
        if (stream.info.fccType == streamtypeVIDEO) return &stream;
    return contents.streams.empty() ? nullptr : &contents.streams.front();
}

// Each stream handle holds a reference on its file, which therefore outlives the caller's own
// release of the file. The file handle must be valid, as the lookup is not checked here.
PAVISTREAM NewStream(PAVIFILE file, size_t index) {
    auto stream = std::make_unique<StreamObject>();
    stream->file = file;
    stream->index = index;
    ++Video().files.Find(file)->references;
    return Video().streams.Add(std::move(stream));
}

LONG Clamped(__int128 value) {
    // Unsigned 32-bit fields can exceed a LONG: a length of 0xFFFFFFFF is reported as 0x7FFFFFFF.
    return LONG(std::clamp<__int128>(value, -kLongMax - 1, kLongMax));
}

// Division rounding toward minus infinity.
__int128 FloorDiv(__int128 a, __int128 b) {
    const __int128 q = a / b;
    // C++ division rounds toward zero, so an inexact quotient of operands with different signs is
    // lowered by one: -7 / 2 gives -3 and then -4.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The bytes of samples [first, first + count) of a stream whose samples have a fixed size.
bool ReadSamples(const AviFileObject& file, const AviStreamData& stream, uint64_t first,
                 uint64_t count, uint8_t* out) {
    const uint64_t sampleSize = stream.info.dwSampleSize;
    // Finds the first chunk that starts after the sample; the step back in the loop header gives
    // the one that holds it. With chunks starting at 0, 10 and 25, sample 12 leads to the chunk at
    // 10 with 2 samples to skip. The chunks must be sorted, and the first must start at or before
    // `first`.
    auto chunk = std::upper_bound(stream.chunks.begin(), stream.chunks.end(), first,
                                  [](uint64_t sample, const AviChunk& c) { return sample < c.firstSample; });
    for (--chunk; count > 0 && chunk != stream.chunks.end(); ++chunk) {
        const uint64_t skip = first - chunk->firstSample;
        // Takes no more than the rest of this chunk; what remains is read from the following ones.
        const uint64_t here = std::min(count, SamplesOfChunk(stream.info, chunk->size) - skip);
        const size_t bytes = size_t(here * sampleSize);
        if (pread(file.fd, out, bytes, off_t(chunk->offset + skip * sampleSize)) != ssize_t(bytes))
            return false;
        out += bytes;
        first += here;
        count -= here;
    }
    // False when the chunks ran out before the count was reached.
    return count == 0;
}

}  // namespace

AviFileObject::~AviFileObject() {
    // 0 is a valid descriptor; only negative values mean that nothing was opened.
    if (fd >= 0) close(fd);
}

VideoState& Video() {
    static VideoState state;
    return state;
}

AviFileObject* FileOf(PAVISTREAM stream) {
    StreamObject* object = Video().streams.Find(stream);
    return object == nullptr ? nullptr : Video().files.Find(object->file);
}

// The result points into the file's stream vector, so it must not be kept across
// AVIFileCreateStreamA, which can move the elements.
AviStreamData* StreamDataOf(PAVISTREAM stream) {
    StreamObject* object = Video().streams.Find(stream);
    AviFileObject* file = FileOf(stream);
    // A file that was found implies a stream that was found, so `object` needs no check of its
    // own.
    if (file == nullptr || object->index >= file->contents.streams.size()) return nullptr;
    return &file->contents.streams[object->index];
}

void AVIFileInit() {
    ++Video().initCount;
}

void AVIFileExit() {
    // An exit without a matching init is ignored and the count stays at zero.
    if (Video().initCount > 0) --Video().initCount;
}

HRESULT AVIFileOpenA(PAVIFILE* file, LPCSTR path, UINT mode, CLSID* handler) {
    if (file == nullptr) return AVIERR_BADPARAM;
    *file = nullptr;
    // A null handler asks for the default; any class other than this one is not registered.
    if (handler != nullptr && !IsEqualGUID(*handler, kAviFileHandlerClass))
        return REGDB_E_CLASSNOTREG;
    std::unique_ptr<AviFileObject> object;
    // Nothing has been added to the table yet, so dropping the object here is enough to close the
    // file.
    if (HRESULT result = OpenFile(path, mode, object); result != AVIERR_OK) return result;
    *file = Video().files.Add(std::move(object));
    return AVIERR_OK;
}

ULONG AVIFileRelease(PAVIFILE file) {
    AviFileObject* object = Video().files.Find(file);
    if (object == nullptr) return 0;
    if (--object->references > 0) return object->references;
    // Finishing needs the open descriptor, so it comes before Remove destroys the object and
    // closes it. It happens only on the last release, whether that comes from the caller or from a
    // stream.
    if (object->writable && object->changed) FinishAvi(object->fd, object->contents);
    Video().files.Remove(file);
    return 0;
}

HRESULT AVIFileInfoA(PAVIFILE file, AVIFILEINFOA* info, LONG size) {
    const AviFileObject* object = Video().files.Find(file);
    if (object == nullptr) return AVIERR_BADHANDLE;
    if (info == nullptr || size < 0) return AVIERR_BADPARAM;
    const AviContents& contents = object->contents;
    AVIFILEINFOA full{};
    full.dwMaxBytesPerSec = contents.maxBytesPerSec;
    full.dwFlags = contents.flags;
    full.dwCaps = AVIFILECAPS_CANREAD | (object->writable ? AVIFILECAPS_CANWRITE : 0);
    full.dwStreams = DWORD(contents.streams.size());
    full.dwSuggestedBufferSize = contents.suggestedBufferSize;
    full.dwWidth = contents.width;
    full.dwHeight = contents.height;
    // Without any stream the scale, rate and length stay 0.
    if (const AviStreamData* stream = RateStream(contents)) {
        full.dwScale = stream->info.dwScale;
        full.dwRate = stream->info.dwRate;
        full.dwLength = stream->info.dwLength;
    }
    std::strcpy(full.szFileType, "AVI movie");
    // A caller with a smaller structure gets the leading part, and nothing is written past its
    // size.
    std::memcpy(info, &full, std::min<size_t>(size_t(size), sizeof full));
    return AVIERR_OK;
}

HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG index) {
    if (stream == nullptr) return AVIERR_BADPARAM;
    *stream = nullptr;
    const AviFileObject* object = Video().files.Find(file);
    if (object == nullptr) return AVIERR_BADHANDLE;
    const std::vector<AviStreamData>& streams = object->contents.streams;
    for (size_t i = 0; i < streams.size(); ++i) {
        // Type 0 accepts any stream. The index counts only matching ones: in a file with video,
        // audio, audio, audio index 1 is the third stream.
        if (type != 0 && streams[i].info.fccType != type) continue;
        if (index-- == 0) {
            *stream = NewStream(file, i);
            return AVIERR_OK;
        }
    }
    return AVIERR_NODATA;
}

HRESULT AVIFileCreateStreamA(PAVIFILE file, PAVISTREAM* stream, AVISTREAMINFOA* info) {
    if (stream == nullptr || info == nullptr) return AVIERR_BADPARAM;
    *stream = nullptr;
    AviFileObject* object = Video().files.Find(file);
    if (object == nullptr) return AVIERR_BADHANDLE;
    if (!object->writable) return AVIERR_READONLY;
    if (object->contents.streams.size() == kMaxAviStreams) return AVIERR_UNSUPPORTED;
    AviStreamData data;
    data.info = *info;
    // A new stream has no samples, whatever length the caller filled in.
    data.info.dwLength = 0;
    object->contents.streams.push_back(std::move(data));
    object->changed = true;
    *stream = NewStream(file, object->contents.streams.size() - 1);
    return AVIERR_OK;
}

ULONG AVIStreamRelease(PAVISTREAM stream) {
    StreamObject* object = Video().streams.Find(stream);
    if (object == nullptr) return 0;
    if (--object->references > 0) return object->references;
    // Both handles are copied out because Remove destroys the object that holds them.
    const PAVIFILE file = object->file;
    const PAVISTREAM source = object->source;
    Video().streams.Remove(stream);
    // Frame getters opened on this stream would be left with a dead handle, so they go with it.
    Video().getters.RemoveIf([stream](const FrameGetter& getter) { return getter.stream == stream; });
    // A compressing stream holds its source, which holds the file.
    if (source != nullptr) AVIStreamRelease(source);
    else AVIFileRelease(file);
    return 0;
}

HRESULT AVIStreamInfoA(PAVISTREAM stream, AVISTREAMINFOA* info, LONG size) {
    const AviStreamData* data = StreamDataOf(stream);
    if (data == nullptr) return AVIERR_BADHANDLE;
    if (info == nullptr || size < 0) return AVIERR_BADPARAM;
    std::memcpy(info, &data->info, std::min<size_t>(size_t(size), sizeof data->info));
    return AVIERR_OK;
}

LONG AVIStreamStart(PAVISTREAM stream) {
    const AviStreamData* data = StreamDataOf(stream);
    // -1 marks a bad handle; the start itself is unsigned and clamped, so it cannot be negative.
    return data == nullptr ? -1 : Clamped(data->info.dwStart);
}

LONG AVIStreamLength(PAVISTREAM stream) {
    const AviStreamData* data = StreamDataOf(stream);
    return data == nullptr ? -1 : Clamped(data->info.dwLength);
}

// A sample's time is rounded down, and a time belongs to the sample that began at or
// before it, so that converting a sample's time back gives the sample.
LONG AVIStreamTimeToSample(PAVISTREAM stream, LONG time) {
    const AviStreamData* data = StreamDataOf(stream);
    // A zero rate or scale gives no usable time base and would lead to a division by zero here or
    // in the reverse conversion.
    if (data == nullptr || data->info.dwRate == 0 || data->info.dwScale == 0) return -1;
    const __int128 rate = data->info.dwRate;
    const __int128 unit = __int128(data->info.dwScale) * 1000;
    // Adding 1 to the time makes up for the rounding down of sample times. At rate 30 and scale 1,
    // sample 1 has time 33: time 33 gives 1019 / 1000 = 1, and time 32 gives 989 / 1000 = 0. Where
    // samples share a millisecond, the last one is returned: at rate 8000, time 0 gives sample 7.
    return Clamped(FloorDiv((__int128(time) + 1) * rate - 1, unit));
}

LONG AVIStreamSampleToTime(PAVISTREAM stream, LONG sample) {
    const AviStreamData* data = StreamDataOf(stream);
    if (data == nullptr || data->info.dwRate == 0 || data->info.dwScale == 0) return -1;
    // The product can need more than 64 bits, hence the wide type. At rate 30 and scale 1, sample
    // 1 gives 33 and sample -1 gives -34.
    return Clamped(FloorDiv(__int128(sample) * data->info.dwScale * 1000, data->info.dwRate));
}

HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG, LPVOID format, LONG* formatSize) {
    const AviStreamData* data = StreamDataOf(stream);
    if (data == nullptr) return AVIERR_BADHANDLE;
    if (formatSize == nullptr) return AVIERR_BADPARAM;
    const LONG needed = LONG(data->format.size());
    // A null buffer only asks for the size.
    if (format == nullptr) {
        *formatSize = needed;
        return AVIERR_OK;
    }
    if (*formatSize < 0) return AVIERR_BADPARAM;
    std::memcpy(format, data->format.data(), std::min<size_t>(size_t(*formatSize), data->format.size()));
    // Compared before the size is overwritten below. A 40-byte format read into 16 bytes copies
    // 16, reports 16 and answers AVIERR_BUFFERTOOSMALL.
    const bool whole = *formatSize >= needed;
    *formatSize = std::min(*formatSize, needed);
    return whole ? AVIERR_OK : AVIERR_BUFFERTOOSMALL;
}

HRESULT AVIStreamSetFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG formatSize) {
    StreamObject* object = Video().streams.Find(stream);
    AviFileObject* file = FileOf(stream);
    AviStreamData* data = StreamDataOf(stream);
    // Stream data is found only when both the stream and its file are, so this one check covers
    // all three pointers.
    if (data == nullptr) return AVIERR_BADHANDLE;
    if (!file->writable) return AVIERR_READONLY;
    // The format may be set only at position 0 and before the first chunk, since chunks already
    // written belong to the old format.
    if (format == nullptr || formatSize <= 0 || position != 0 || !data->chunks.empty())
        return AVIERR_BADPARAM;
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(format),
                               static_cast<uint8_t*>(format) + formatSize);
    FrameLayout layout;
    const bool video = data->info.fccType == streamtypeVIDEO;
    if (video && !ReadFrameLayout(bytes.data(), bytes.size(), layout)) return AVIERR_BADFORMAT;
    // A stream with a source compresses: the caller describes uncompressed frames, and the format
    // stored is the compressed one derived from them.
    if (object->source != nullptr) {
        if (layout.header.biCompression != BI_RGB) return AVIERR_BADFORMAT;
        bytes = CompressedFormat(bytes.data(), layout, 0);
        data->info.fccHandler = kHandlerRunLength;
    }
    data->format = std::move(bytes);
    // The first video format decides the frame size of the file; later streams leave it as it is.
    if (video && file->contents.width == 0) {
        file->contents.width = DWORD(layout.header.biWidth);
        file->contents.height = DWORD(layout.header.biHeight);
    }
    file->changed = true;
    return AVIERR_OK;
}

HRESULT AVIStreamRead(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer,
                      LONG bufferSize, LONG* bytesRead, LONG* samplesRead) {
    const AviFileObject* file = FileOf(stream);
    const AviStreamData* data = StreamDataOf(stream);
    if (data == nullptr) return AVIERR_BADHANDLE;
    if (bytesRead != nullptr) *bytesRead = 0;
    if (samplesRead != nullptr) *samplesRead = 0;
    // Positions count from the stream's start. Widening first lets an earlier position come out
    // negative: position 5 in a stream starting at 10 gives -5.
    const int64_t first = int64_t(start) - data->info.dwStart;
    // Reading outside the stream is no error; it succeeds with both counts at 0.
    if (samples <= 0 || first < 0 || first >= int64_t(data->info.dwLength)) return AVIERR_OK;
    uint64_t count = 1;
    uint64_t bytes = 0;
    if (data->info.dwSampleSize == 0) {
        // With no fixed sample size each sample is one chunk, and a call returns one of them
        // however many were asked for.
        bytes = data->chunks[size_t(first)].size;
    } else {
        count = std::min<uint64_t>(uint64_t(samples), data->info.dwLength - uint64_t(first));
        // Cut to the whole samples that fit: 10 bytes hold two samples of 4. Without a buffer the
        // count is not cut, so the caller learns the size it needs.
        if (buffer != nullptr) count = std::min<uint64_t>(count, uint64_t(std::max(bufferSize, 0)) / data->info.dwSampleSize);
        bytes = count * data->info.dwSampleSize;
    }
    // A count of 0 means the buffer is smaller than one sample. A chunk of variable size must fit
    // whole, as it is not delivered in part.
    if (buffer != nullptr && (count == 0 || bytes > uint64_t(std::max(bufferSize, 0))))
        return AVIERR_BUFFERTOOSMALL;
    if (buffer != nullptr) {
        const bool read =
            data->info.dwSampleSize == 0
                ? pread(file->fd, buffer, size_t(bytes), off_t(data->chunks[size_t(first)].offset)) ==
                      ssize_t(bytes)
                : ReadSamples(*file, *data, uint64_t(first), count, static_cast<uint8_t*>(buffer));
        if (!read) return AVIERR_FILEREAD;
    }
    // The counts are set only after a successful read; on the errors above they keep the 0 written
    // at the start.
    if (bytesRead != nullptr) *bytesRead = LONG(bytes);
    if (samplesRead != nullptr) *samplesRead = LONG(count);
    return AVIERR_OK;
}
