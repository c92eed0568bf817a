// Writing streams, compressing streams and frame getters.

#include <unistd.h>

#include <cstring>

#include "winsys/video/FrameCodec.h"
#include "winsys/video/VideoState.h"

namespace {

// Chunk sizes are 32-bit and the whole file must stay within 4 GB.
constexpr uint64_t kMaxFileSize = 0xFFFFFFFFull - (1u << 20);

// The size comes in as 64 bits so that the sum cannot wrap before it meets the limit; what passes
// also fits the 32-bit chunk size. The file is marked changed before the append, so a failed
// append leaves it marked as well.
HRESULT AppendSamples(AviFileObject& file, size_t index, const void* bytes, uint64_t size) {
    if (file.contents.dataEnd + size > kMaxFileSize) return AVIERR_FILEWRITE;
    file.changed = true;
    return AppendAviChunk(file.fd, file.contents, index, bytes, uint32_t(size));
}

// A frame written to a compressing stream: the uncompressed rows of its source's format.
HRESULT WriteCompressed(const StreamObject& stream, AviFileObject& file, const void* bits,
                        LONG size) {
    FrameLayout layout;
    const AviStreamData& data = file.contents.streams[stream.index];
    if (!ReadFrameLayout(data.format.data(), data.format.size(), layout)) return AVIERR_BADFORMAT;
    // A longer buffer is accepted, but only the bytes of one frame's rows are packed.
    if (size < 0 || size_t(size) < layout.imageBytes) return AVIERR_BADSIZE;
    // A unit of 0 lets the bit depth decide: 24-bit rows are packed in units of 3 bytes.
    const std::vector<uint8_t> packed =
        RunLengthEncode(static_cast<const uint8_t*>(bits), layout.imageBytes,
                        RunLengthUnit(stream.unit, layout.header.biBitCount));
    return AppendSamples(file, stream.index, packed.data(), packed.size());
}

// The frame's rows, read and decompressed; false when the chunk does not hold them.
bool ReadRows(const AviFileObject& file, const AviChunk& chunk, const FrameLayout& layout,
              uint8_t* out) {
    // A plain chunk may be longer than the rows, and the surplus is ignored; a packed chunk must
    // decode to exactly the rows' size.
    if (layout.header.biCompression == BI_RGB)
        return chunk.size >= layout.imageBytes &&
               pread(file.fd, out, layout.imageBytes, off_t(chunk.offset)) == ssize_t(layout.imageBytes);
    std::vector<uint8_t> packed(chunk.size);
    return pread(file.fd, packed.data(), packed.size(), off_t(chunk.offset)) == ssize_t(chunk.size) &&
           RunLengthDecode(packed.data(), packed.size(), out, layout.imageBytes);
}

}  // namespace

HRESULT AVIStreamWrite(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer,
                       LONG bufferSize, DWORD, LONG* samplesWritten, LONG* bytesWritten) {
    StreamObject* object = Video().streams.Find(stream);
    AviFileObject* file = FileOf(stream);
    AviStreamData* data = StreamDataOf(stream);
    if (data == nullptr) return AVIERR_BADHANDLE;
    // Both counts are cleared before the remaining checks, so a refused write reports nothing
    // written.
    if (samplesWritten != nullptr) *samplesWritten = 0;
    if (bytesWritten != nullptr) *bytesWritten = 0;
    if (!file->writable) return AVIERR_READONLY;
    if (data->format.empty()) return AVIERR_BADFORMAT;
    if (buffer == nullptr || samples <= 0 || bufferSize < 0) return AVIERR_BADPARAM;
    // Samples are added at the end; earlier ones stay as they are.
    if (int64_t(start) != int64_t(data->info.dwStart) + data->info.dwLength) return AVIERR_BADPARAM;
    // A sample size of 0 means samples of varying size: one per call, as long as the buffer.
    // Otherwise the size is fixed, so 100 samples of 4 bytes need at least 400 bytes in the
    // buffer, and anything beyond them is left out.
    const uint64_t sampleSize = data->info.dwSampleSize;
    const uint64_t size = sampleSize == 0 ? uint64_t(bufferSize) : uint64_t(samples) * sampleSize;
    if (sampleSize == 0 && samples != 1) return AVIERR_BADPARAM;
    if (size > uint64_t(bufferSize)) return AVIERR_BADSIZE;
    // A stream made by AVIMakeCompressedStream has a source and packs the frame first; others
    // append the bytes as given.
    const HRESULT result = object->source != nullptr
                               ? WriteCompressed(*object, *file, buffer, bufferSize)
                               : AppendSamples(*file, object->index, buffer, size);
    if (result != AVIERR_OK) return result;
    if (samplesWritten != nullptr) *samplesWritten = samples;
    // The last chunk is the one just appended, so a compressing stream reports the packed size and
    // not the size of the buffer.
    if (bytesWritten != nullptr) *bytesWritten = LONG(data->chunks.back().size);
    return AVIERR_OK;
}

// Gives back a second handle onto the source's place in the file, through which written frames are
// run-length packed. The output is cleared first, so it is null after any later failure.
HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source,
                                AVICOMPRESSOPTIONS* options, CLSID*) {
    if (compressed == nullptr) return AVIERR_BADPARAM;
    *compressed = nullptr;
    StreamObject* object = Video().streams.Find(source);
    const AviStreamData* data = StreamDataOf(source);
    if (data == nullptr) return AVIERR_BADHANDLE;
    if (options == nullptr || data->info.fccType != streamtypeVIDEO) return AVIERR_BADPARAM;
    if (options->fccHandler != kHandlerRunLength) return AVIERR_NOCOMPRESSOR;
    // The copy keeps the source's index, so both handles write to the same stream of the file. The
    // reference count must be set afresh, or the new stream would inherit the source's.
    auto made = std::make_unique<StreamObject>(*object);
    made->references = 1;
    made->source = source;
    made->unit = 0;
    // A state block is optional, but one that is given must be valid; without it the unit stays 0
    // and follows the bit depth.
    if (options->lpParms != nullptr && !ReadRunLengthState(options->lpParms, options->cbParms, made->unit))
        return AVIERR_BADPARAM;
    // The source must outlive the compressing stream. The reference is taken after the last check,
    // so no failure path has to give it back.
    ++object->references;
    *compressed = Video().streams.Add(std::move(made));
    // The compressing stream reaches the file through its source: it holds no reference.
    return AVIERR_OK;
}

// Frames come only in the stream's own uncompressed form, so asking for another format yields
// null. The getter keeps the stream's handle and takes no reference on it.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, BITMAPINFOHEADER* wanted) {
    const AviStreamData* data = StreamDataOf(stream);
    FrameLayout layout;
    if (data == nullptr || wanted != nullptr || data->info.fccType != streamtypeVIDEO ||
        !ReadFrameLayout(data->format.data(), data->format.size(), layout))
        return nullptr;
    auto getter = std::make_unique<FrameGetter>();
    getter->stream = stream;
    return Video().getters.Add(std::move(getter));
}

// Builds a complete bitmap of header, colours and rows for one position. The stream's format is
// read again on each call, because the getter stores only the handle.
LPVOID AVIStreamGetFrame(PGETFRAME getter, LONG position) {
    FrameGetter* object = Video().getters.Find(getter);
    const AviStreamData* data = object == nullptr ? nullptr : StreamDataOf(object->stream);
    FrameLayout layout;
    if (data == nullptr || !ReadFrameLayout(data->format.data(), data->format.size(), layout))
        return nullptr;
    // Each chunk is one frame, counted from dwStart: with a start of 10, position 12 is chunk 2.
    // The 64-bit subtraction keeps positions before the start negative, so the check below catches
    // them.
    const int64_t index = int64_t(position) - data->info.dwStart;
    if (index < 0 || index >= int64_t(data->chunks.size())) return nullptr;
    std::vector<uint8_t> frame = UncompressedFrameStart(data->format.data(), layout);
    const size_t bitsAt = frame.size();
    frame.resize(bitsAt + layout.imageBytes);
    if (!ReadRows(*FileOf(object->stream), data->chunks[size_t(index)], layout, frame.data() + bitsAt))
        return nullptr;
    // The getter owns the frame, so the returned pointer lasts until the next successful call. A
    // failed call returns earlier and leaves the previous frame as it was.
    object->frame = std::move(frame);
    return object->frame.data();
}
