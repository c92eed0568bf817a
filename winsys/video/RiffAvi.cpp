/*
 * Parses an AVI file into an AviContents and writes a file from one. ReadAvi sends a Reader
 * through the chunk tree: the header list creates the streams, after which the chunks of 'movi'
 * can be attached to them. Writing runs StartNewAvi, AppendAviChunk for each chunk, then
 * FinishAvi. These share one AviContents, whose moviList and dataEnd are file offsets: where the
 * data list starts and where the next chunk goes. ByteWriter builds headers and index in memory,
 * and WriteAll puts them at explicit offsets, so the descriptor's own file position plays no part.
 */
#include "winsys/video/RiffAvi.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kRiff = mmioFOURCC('R', 'I', 'F', 'F');
constexpr DWORD kList = mmioFOURCC('L', 'I', 'S', 'T');
constexpr DWORD kAvi = mmioFOURCC('A', 'V', 'I', ' ');
constexpr DWORD kHdrl = mmioFOURCC('h', 'd', 'r', 'l');
constexpr DWORD kAvih = mmioFOURCC('a', 'v', 'i', 'h');
constexpr DWORD kStrl = mmioFOURCC('s', 't', 'r', 'l');
constexpr DWORD kStrh = mmioFOURCC('s', 't', 'r', 'h');
constexpr DWORD kStrf = mmioFOURCC('s', 't', 'r', 'f');
constexpr DWORD kStrn = mmioFOURCC('s', 't', 'r', 'n');
constexpr DWORD kMovi = mmioFOURCC('m', 'o', 'v', 'i');
constexpr DWORD kIdx1 = mmioFOURCC('i', 'd', 'x', '1');
constexpr DWORD kJunk = mmioFOURCC('J', 'U', 'N', 'K');
// Set in the main header's flags on writing, because FinishAvi puts an 'idx1' after the data.
constexpr DWORD kHasIndex = 0x10;
constexpr size_t kMainHeaderSize = 56;
constexpr size_t kStreamHeaderSize = 56;
// Older files end the stream header before its frame rectangle.
constexpr size_t kShortStreamHeaderSize = 48;
// Far beyond any real format; keeps a malformed size from asking for a huge buffer.
constexpr uint32_t kMaxFormatSize = 1 << 20;
// A new file's data begins after this much room for its headers.
constexpr uint64_t kHeaderRoom = 4096;
// LIST 'movi' within 'rec ' lists is as deep as files nest data.
constexpr int kMaxListDepth = 2;

// Little-endian and byte by byte, so p needs no alignment. Each byte is widened before its shift,
// which keeps a top byte of 0x80 or more out of an int's sign bit.
DWORD Get32(const uint8_t* p) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}
WORD Get16(const uint8_t* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// Filled by Header, which has checked that the data lies inside the enclosing list. A chunk at
// offset 100 with size 5 has data 108 and next 114.
struct ChunkHeader {
    DWORD id = 0;
    uint32_t size = 0;
    uint64_t data = 0;  // offset of the chunk's data
    uint64_t next = 0;  // offset of the following chunk (sizes are padded to even)
};

// Holds references only, so the source and the contents must outlive it. A failed Read leaves what
// it had gathered so far; ReadAvi clears that.
class Reader {
public:
    Reader(const ByteSource& source, AviContents& contents)
        : source_(source), contents_(contents) {}

    HRESULT Read() {
        uint8_t riff[12];
        if (source_.size < 12 || !source_.read(0, riff, 12)) return AVIERR_BADFORMAT;
        if (Get32(riff) != kRiff || Get32(riff + 8) != kAvi) return AVIERR_BADFORMAT;
        // The RIFF size does not count its own 8-byte header. The sum is made in 64 bits so that a
        // size near 4 GB cannot wrap; bytes of the source beyond `end` are ignored.
        const uint64_t end = 8 + uint64_t(Get32(riff + 4));
        if (end > source_.size || end < 12) return AVIERR_BADFORMAT;
        bool haveHeaders = false;
        bool haveData = false;
        for (uint64_t at = 12; at < end;) {
            ChunkHeader chunk;
            if (HRESULT result = Header(at, end, chunk); result != AVIERR_OK) return result;
            DWORD type = 0;
            if (chunk.id == kList && !ListType(chunk, type)) return AVIERR_BADFORMAT;
            // The first 'hdrl' counts, and the first 'movi' after it; other chunks are stepped
            // over. The order matters because AddChunk drops a chunk whose stream does not exist
            // yet.
            if (chunk.id == kList && type == kHdrl && !haveHeaders) {
                if (HRESULT result = HeaderList(chunk); result != AVIERR_OK) return result;
                haveHeaders = true;
            } else if (chunk.id == kList && type == kMovi && haveHeaders && !haveData) {
                if (HRESULT result = Data(chunk.data + 4, chunk.data + chunk.size, 0);
                    result != AVIERR_OK)
                    return result;
                // The 8 bytes before a chunk's data are its code and size, so moviList is the
                // offset of the 'LIST' code itself. dataEnd leaves out a pad byte.
                contents_.moviList = chunk.data - 8;
                contents_.dataEnd = chunk.data + chunk.size;
                haveData = true;
            }
            at = chunk.next;
        }
        if (!haveHeaders || !haveData) return AVIERR_BADFORMAT;
        // StreamHeader does not take the length stored in the file; it is filled in here, once all
        // the chunks are known.
        for (AviStreamData& stream : contents_.streams) stream.info.dwLength = Length(stream);
        return AVIERR_OK;
    }

private:
    // Rejects a chunk whose header or data would pass `end`. `next` is at least 8 beyond `at`, so
    // the loops that step by it must finish. The std::min accepts a last chunk of odd size that
    // lacks its pad byte.
    HRESULT Header(uint64_t at, uint64_t end, ChunkHeader& chunk) {
        uint8_t bytes[8];
        if (at + 8 > end) return AVIERR_BADFORMAT;
        if (!source_.read(at, bytes, 8)) return AVIERR_FILEREAD;
        chunk.id = Get32(bytes);
        chunk.size = Get32(bytes + 4);
        chunk.data = at + 8;
        if (chunk.data + chunk.size > end) return AVIERR_BADFORMAT;
        chunk.next = std::min(end, chunk.data + chunk.size + (chunk.size & 1));
        return AVIERR_OK;
    }

    // The type code is the first four bytes of a list's data, which is why the walks through a
    // list begin at data + 4. On failure `type` keeps its value.
    bool ListType(const ChunkHeader& chunk, DWORD& type) {
        uint8_t bytes[4];
        if (chunk.size < 4 || !source_.read(chunk.data, bytes, 4)) return false;
        type = Get32(bytes);
        return true;
    }

    // An empty chunk succeeds without a read. Header has already bounded the size by the enclosing
    // list, so the buffer cannot be larger than the source.
    bool Bytes(const ChunkHeader& chunk, std::vector<uint8_t>& out) {
        out.resize(chunk.size);
        return chunk.size == 0 || source_.read(chunk.data, out.data(), chunk.size);
    }

    // Streams are numbered by the order of their 'strl' lists, and the digits in the data chunks'
    // codes refer to that order. The main header is required; unknown chunks are skipped.
    HRESULT HeaderList(const ChunkHeader& list) {
        bool haveMain = false;
        const uint64_t end = list.data + list.size;
        for (uint64_t at = list.data + 4; at < end;) {
            ChunkHeader chunk;
            if (HRESULT result = Header(at, end, chunk); result != AVIERR_OK) return result;
            DWORD type = 0;
            if (chunk.id == kAvih) {
                if (HRESULT result = MainHeader(chunk); result != AVIERR_OK) return result;
                haveMain = true;
            } else if (chunk.id == kList && ListType(chunk, type) && type == kStrl) {
                if (contents_.streams.size() == kMaxAviStreams) return AVIERR_BADFORMAT;
                if (HRESULT result = StreamList(chunk); result != AVIERR_OK) return result;
            }
            at = chunk.next;
        }
        return haveMain ? AVIERR_OK : AVIERR_BADFORMAT;
    }

    // Picks fields by their fixed offsets. The header's own frame and stream counts are passed
    // over, since walking the file yields both.
    HRESULT MainHeader(const ChunkHeader& chunk) {
        std::vector<uint8_t> bytes;
        if (chunk.size < kMainHeaderSize) return AVIERR_BADFORMAT;
        if (!Bytes(chunk, bytes)) return AVIERR_FILEREAD;
        contents_.maxBytesPerSec = Get32(&bytes[4]);
        contents_.flags = Get32(&bytes[12]);
        contents_.suggestedBufferSize = Get32(&bytes[28]);
        contents_.width = Get32(&bytes[32]);
        contents_.height = Get32(&bytes[36]);
        return AVIERR_OK;
    }

    // Header, format and name may come in any order: StreamHeader leaves szName alone, so it
    // cannot wipe a name read earlier. The stream joins the contents only when header and format
    // were both found.
    HRESULT StreamList(const ChunkHeader& list) {
        AviStreamData stream;
        bool haveHeader = false;
        bool haveFormat = false;
        const uint64_t end = list.data + list.size;
        for (uint64_t at = list.data + 4; at < end;) {
            ChunkHeader chunk;
            if (HRESULT result = Header(at, end, chunk); result != AVIERR_OK) return result;
            std::vector<uint8_t> bytes;
            if (chunk.id == kStrh || chunk.id == kStrf || chunk.id == kStrn) {
                if (chunk.size > kMaxFormatSize) return AVIERR_BADFORMAT;
                if (!Bytes(chunk, bytes)) return AVIERR_FILEREAD;
            }
            if (chunk.id == kStrh) {
                if (bytes.size() < kShortStreamHeaderSize) return AVIERR_BADFORMAT;
                StreamHeader(bytes, stream.info);
                haveHeader = true;
            } else if (chunk.id == kStrf) {
                stream.format = std::move(bytes);
                haveFormat = true;
            } else if (chunk.id == kStrn) {
                // Leaves room for the terminator, which goes at the name's first zero byte or, if
                // it has none, after the last byte copied.
                const size_t length = std::min<size_t>(bytes.size(), sizeof stream.info.szName - 1);
                std::memcpy(stream.info.szName, bytes.data(), length);
                stream.info.szName[strnlen(stream.info.szName, length)] = '\0';
            }
            at = chunk.next;
        }
        if (!haveHeader || !haveFormat) return AVIERR_BADFORMAT;
        if (stream.info.fccType == streamtypeVIDEO && !IsVideoFormat(stream.format))
            return AVIERR_BADFORMAT;
        contents_.streams.push_back(std::move(stream));
        return AVIERR_OK;
    }

    // Needs at least 48 bytes, which StreamList has checked. Offset 32, the stored length, is
    // skipped on purpose: Read computes dwLength from the chunks.
    static void StreamHeader(const std::vector<uint8_t>& b, AVISTREAMINFOA& info) {
        info.fccType = Get32(&b[0]);
        info.fccHandler = Get32(&b[4]);
        info.dwFlags = Get32(&b[8]);
        info.wPriority = Get16(&b[12]);
        info.wLanguage = Get16(&b[14]);
        info.dwInitialFrames = Get32(&b[16]);
        info.dwScale = Get32(&b[20]);
        info.dwRate = Get32(&b[24]);
        info.dwStart = Get32(&b[28]);
        info.dwSuggestedBufferSize = Get32(&b[36]);
        info.dwQuality = Get32(&b[40]);
        info.dwSampleSize = Get32(&b[44]);
        // Without the rectangle rcFrame stays zero. With it, the casts to int16_t keep the sign:
        // 0xFFFF becomes -1, not 65535.
        if (b.size() < kStreamHeaderSize) return;
        info.rcFrame = {static_cast<int16_t>(Get16(&b[48])), static_cast<int16_t>(Get16(&b[50])),
                        static_cast<int16_t>(Get16(&b[52])), static_cast<int16_t>(Get16(&b[54]))};
    }

    // A bitmap header whose own size lies within the format.
    static bool IsVideoFormat(const std::vector<uint8_t>& format) {
        if (format.size() < sizeof(BITMAPINFOHEADER)) return false;
        const DWORD size = Get32(format.data());
        return size >= sizeof(BITMAPINFOHEADER) && size <= format.size();
    }

    // Walks depth first and enters lists of whatever type, so chunks grouped in lists are added in
    // file order like the others. 'movi' itself runs at depth 0; a list met at depth 2 is
    // rejected, which bounds the recursion.
    HRESULT Data(uint64_t at, uint64_t end, int depth) {
        while (at < end) {
            ChunkHeader chunk;
            if (HRESULT result = Header(at, end, chunk); result != AVIERR_OK) return result;
            DWORD type = 0;
            if (chunk.id == kList) {
                if (!ListType(chunk, type) || depth == kMaxListDepth) return AVIERR_BADFORMAT;
                if (HRESULT result = Data(chunk.data + 4, chunk.data + chunk.size, depth + 1);
                    result != AVIERR_OK)
                    return result;
            } else {
                AddChunk(chunk);
            }
            at = chunk.next;
        }
        return AVIERR_OK;
    }

    // "##xx": the two digits number the stream; other chunks (padding, indexes) are not data.
    void AddChunk(const ChunkHeader& chunk) {
        const auto digit = [](DWORD c) { return c >= '0' && c <= '9' ? int(c - '0') : -1; };
        // The first character of a code is its lowest byte: "12wb" gives tens 1 and ones 2, so
        // stream 12.
        const int tens = digit(chunk.id & 0xFF);
        const int ones = digit((chunk.id >> 8) & 0xFF);
        if (tens < 0 || ones < 0) return;
        const size_t number = size_t(tens * 10 + ones);
        // A number without a matching 'strl' is passed over and does not make the file malformed.
        if (number >= contents_.streams.size()) return;
        AviStreamData& stream = contents_.streams[number];
        // Length is taken before the chunk is added, so it is the new chunk's first sample. With a
        // sample size of 4, chunks of 400 and 200 bytes start at samples 0 and 100, and the stream
        // ends up 150 long.
        stream.chunks.push_back({chunk.data, chunk.size, Length(stream)});
    }

    // firstSample is a running total, so the last chunk alone gives the length and no sum over the
    // chunks is needed.
    static uint64_t Length(const AviStreamData& stream) {
        if (stream.chunks.empty()) return 0;
        const AviChunk& last = stream.chunks.back();
        return last.firstSample + SamplesOfChunk(stream.info, last.size);
    }

    const ByteSource& source_;
    AviContents& contents_;
};

// Builds little-endian RIFF data in memory. Chunk pads its data to an even size, so finished
// chunks can be strung together and wrapped by List without further padding.
class ByteWriter {
public:
    void Put32(DWORD value) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
    }
    void Put16(WORD value) {
        bytes.push_back(uint8_t(value));
        bytes.push_back(uint8_t(value >> 8));
    }
    void Put(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        if (size & 1) bytes.push_back(0);
    }
    // The size field holds the unpadded size: 5 bytes of data give a size of 5 but take up 8 + 5 +
    // 1 = 14 bytes.
    void Chunk(DWORD id, const void* data, size_t size) {
        Put32(id);
        Put32(DWORD(size));
        Put(data, size);
    }
    // The list's size counts the four bytes of its type code as well as the body.
    void List(DWORD type, const ByteWriter& body) {
        Put32(kList);
        Put32(DWORD(body.bytes.size() + 4));
        Put32(type);
        bytes.insert(bytes.end(), body.bytes.begin(), body.bytes.end());
    }
    std::vector<uint8_t> bytes;
};

// pwrite may write less than asked, so the rest is tried again from where it stopped. An error or
// a write of nothing ends the attempt with false.
bool WriteAll(int fd, const void* data, size_t size, uint64_t at) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = pwrite(fd, p, size, off_t(at));
        if (written <= 0) return false;
        p += written;
        size -= size_t(written);
        at += uint64_t(written);
    }
    return true;
}

const AviStreamData* FirstVideo(const AviContents& contents) {
    for (const AviStreamData& stream : contents.streams)
        if (stream.info.fccType == streamtypeVIDEO) return &stream;
    return nullptr;
}

DWORD LargestChunk(const AviContents& contents) {
    uint32_t largest = 0;
    for (const AviStreamData& stream : contents.streams)
        for (const AviChunk& chunk : stream.chunks) largest = std::max(largest, chunk.size);
    return largest;
}

// Timing and frame count come from the first video stream and stay 0 without one, or when its rate
// is 0, which would otherwise be a division by zero.
ByteWriter MainHeader(const AviContents& contents) {
    const AviStreamData* video = FirstVideo(contents);
    DWORD microseconds = 0;
    DWORD frames = 0;
    if (video != nullptr && video->info.dwRate != 0) {
        // Scale 1 and rate 25 give 40000 microseconds a frame. The product needs 64 bits: a scale
        // above 4294 would overflow 32.
        microseconds = DWORD(uint64_t(video->info.dwScale) * 1000000 / video->info.dwRate);
        frames = video->info.dwLength;
    }
    ByteWriter body;
    // Fourteen values of 4 bytes fill the 56 of kMainHeaderSize, in the order of the offsets
    // Reader::MainHeader reads. The buffer size is the largest chunk written, not the value once
    // read.
    for (DWORD value : {microseconds, contents.maxBytesPerSec, DWORD(0), contents.flags | kHasIndex,
                        frames, DWORD(0), DWORD(contents.streams.size()), LargestChunk(contents),
                        contents.width, contents.height, DWORD(0), DWORD(0), DWORD(0), DWORD(0)})
        body.Put32(value);
    return body;
}

// The mirror of Reader::StreamHeader: 48 bytes up to the sample size, then the rectangle as four
// 16-bit values, 56 in all. A field added or moved here would shift the offsets read there.
ByteWriter StreamHeader(const AVISTREAMINFOA& info) {
    ByteWriter body;
    body.Put32(info.fccType);
    body.Put32(info.fccHandler);
    body.Put32(info.dwFlags);
    body.Put16(info.wPriority);
    body.Put16(info.wLanguage);
    for (DWORD value : {info.dwInitialFrames, info.dwScale, info.dwRate, info.dwStart,
                        info.dwLength, info.dwSuggestedBufferSize, info.dwQuality,
                        info.dwSampleSize})
        body.Put32(value);
    for (LONG value : {info.rcFrame.left, info.rcFrame.top, info.rcFrame.right, info.rcFrame.bottom})
        body.Put16(static_cast<WORD>(value));
    return body;
}

std::vector<uint8_t> HeaderList(const AviContents& contents) {
    ByteWriter list;
    ByteWriter main = MainHeader(contents);
    list.Chunk(kAvih, main.bytes.data(), main.bytes.size());
    for (const AviStreamData& stream : contents.streams) {
        ByteWriter strl;
        ByteWriter header = StreamHeader(stream.info);
        strl.Chunk(kStrh, header.bytes.data(), header.bytes.size());
        strl.Chunk(kStrf, stream.format.data(), stream.format.size());
        const size_t nameLength = strnlen(stream.info.szName, sizeof stream.info.szName);
        // The name is stored with its terminator; a stream without a name gets no 'strn' chunk.
        if (nameLength > 0) strl.Chunk(kStrn, stream.info.szName, nameLength + 1);
        list.List(kStrl, strl);
    }
    ByteWriter hdrl;
    hdrl.List(kHdrl, list);
    return hdrl.bytes;
}

// "00db", "01wb": the stream's number and what its chunks hold.
DWORD ChunkId(size_t number, const AviStreamData& stream) {
    // Two digits hold numbers up to 99, the limit kMaxAviStreams sets for reading.
    const char tens = char('0' + number / 10);
    const char ones = char('0' + number % 10);
    if (stream.info.fccType == streamtypeAUDIO) return mmioFOURCC(tens, ones, 'w', 'b');
    // Offset 16 of a bitmap header is its compression field. Uncompressed video gets "db";
    // compressed video, and a stream neither audio nor video, gets "dc".
    const bool raw = stream.format.size() >= 20 && Get32(&stream.format[16]) == BI_RGB;
    if (stream.info.fccType == streamtypeVIDEO && raw) return mmioFOURCC(tens, ones, 'd', 'b');
    return mmioFOURCC(tens, ones, 'd', 'c');
}

// Builds the whole 'idx1' chunk, 16 bytes an entry. With moviList at 4096 the 'movi' code is at
// 4104 and the first chunk's data at 4116, so its entry says 4116 - 8 - 4104 = 4.
std::vector<uint8_t> Index(const AviContents& contents) {
    struct Entry {
        uint64_t offset;
        DWORD id;
        uint32_t size;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < contents.streams.size(); ++i)
        for (const AviChunk& chunk : contents.streams[i].chunks)
            entries.push_back({chunk.offset, ChunkId(i, contents.streams[i]), chunk.size});
    // The entries were gathered stream by stream; sorting by offset restores the order in which
    // the chunks lie in the file.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
    ByteWriter index;
    index.Put32(kIdx1);
    index.Put32(DWORD(entries.size() * 16));
    for (const Entry& entry : entries) {
        index.Put32(entry.id);
        index.Put32(AVIIF_KEYFRAME);
        // Offsets count from the 'movi' code of the list.
        index.Put32(DWORD(entry.offset - 8 - (contents.moviList + 8)));
        index.Put32(entry.size);
    }
    return index.bytes;
}

// Moves everything from the start of LIST 'movi' on by `distance` bytes.
bool MoveData(int fd, AviContents& contents, uint64_t distance) {
    std::vector<uint8_t> block(1 << 16);
    uint64_t end = contents.dataEnd;
    // Copies from the end backwards, because source and target overlap and a forward copy would
    // overwrite bytes not yet moved. For data from 4096 to 200000 the blocks start at 134464,
    // 68928 and 4096.
    while (end > contents.moviList) {
        const uint64_t start = std::max(contents.moviList, end - std::min<uint64_t>(end, block.size()));
        const size_t size = size_t(end - start);
        if (pread(fd, block.data(), size, off_t(start)) != ssize_t(size)) return false;
        if (!WriteAll(fd, block.data(), size, start + distance)) return false;
        end = start;
    }
    // The offsets are changed only after every block has been copied.
    contents.moviList += distance;
    contents.dataEnd += distance;
    for (AviStreamData& stream : contents.streams)
        for (AviChunk& chunk : stream.chunks) chunk.offset += distance;
    return true;
}

}  // namespace

// The contents are emptied first and again on failure, so a caller never sees a half-read file or
// leftovers from an earlier one.
HRESULT ReadAvi(const ByteSource& source, AviContents& contents) {
    contents = AviContents{};
    const HRESULT result = Reader(source, contents).Read();
    if (result != AVIERR_OK) contents = AviContents{};
    return result;
}

// Bytes short of a whole sample are not counted: 1002 bytes at a sample size of 4 hold 250.
uint64_t SamplesOfChunk(const AVISTREAMINFOA& info, uint32_t chunkSize) {
    return info.dwSampleSize == 0 ? 1 : chunkSize / info.dwSampleSize;
}

// Sets offsets without touching the file. The 12 bytes are the list's code, its size and 'movi',
// which FinishAvi fills in.
void StartNewAvi(AviContents& contents) {
    contents.moviList = kHeaderRoom;
    contents.dataEnd = kHeaderRoom + 12;
}

// `stream` must be an index into contents.streams. The stream's type and format must be set before
// and stay the same until FinishAvi, because Index works out the chunk codes again from them. The
// contents change only after the write has succeeded.
HRESULT AppendAviChunk(int fd, AviContents& contents, size_t stream, const void* data,
                       uint32_t size) {
    AviStreamData& target = contents.streams[stream];
    ByteWriter chunk;
    chunk.Chunk(ChunkId(stream, target), data, size);
    if (!WriteAll(fd, chunk.bytes.data(), chunk.bytes.size(), contents.dataEnd))
        return AVIERR_FILEWRITE;
    // dwLength serves as the running sample count, so it has to match the chunks already listed.
    // The offset skips the 8-byte chunk header.
    target.chunks.push_back({contents.dataEnd + 8, size, target.info.dwLength});
    target.info.dwLength = DWORD(target.info.dwLength + SamplesOfChunk(target.info, size));
    contents.dataEnd += chunk.bytes.size();
    return AVIERR_OK;
}

// Writes everything but the data chunks themselves. The index goes to dataEnd and is not counted
// in it, so a later append would overwrite it until the next finish.
HRESULT FinishAvi(int fd, AviContents& contents) {
    std::vector<uint8_t> headers = HeaderList(contents);
    // The 12 bytes are 'RIFF', its size and 'AVI '.
    const uint64_t used = 12 + headers.size();
    // The gap before the data must be nothing or at least 8 bytes, the least a 'JUNK' chunk takes
    // up. The distance is rounded up to whole steps of kHeaderRoom: with 5000 bytes used and data
    // at 4096, 912 are needed and 4096 are moved.
    if (used != contents.moviList && used + 8 > contents.moviList) {
        const uint64_t distance = (used + 8 - contents.moviList + kHeaderRoom - 1) / kHeaderRoom * kHeaderRoom;
        if (!MoveData(fd, contents, distance)) return AVIERR_FILEWRITE;
        headers = HeaderList(contents);
    }
    ByteWriter front;
    const std::vector<uint8_t> index = Index(contents);
    const uint64_t total = contents.dataEnd + index.size();
    front.Put32(kRiff);
    front.Put32(DWORD(total - 8));
    front.Put32(kAvi);
    front.bytes.insert(front.bytes.end(), headers.begin(), headers.end());
    // Fills the gap up to moviList, so that the list header appended next lands exactly there.
    // With 5000 bytes used and moviList at 8192, the junk size is 3184.
    if (used != contents.moviList) {
        front.Put32(kJunk);
        front.Put32(DWORD(contents.moviList - used - 8));
        front.bytes.resize(contents.moviList, 0);
    }
    front.Put32(kList);
    // Counts the 'movi' code but not the list's own 8-byte header; a new file without chunks gives
    // 4108 - 4096 - 8 = 4.
    front.Put32(DWORD(contents.dataEnd - contents.moviList - 8));
    front.Put32(kMovi);
    // The front part ends where the first data chunk begins. Cutting at `total` removes what a
    // longer earlier file left behind the index.
    if (!WriteAll(fd, front.bytes.data(), front.bytes.size(), 0) ||
        !WriteAll(fd, index.data(), index.size(), contents.dataEnd) ||
        ftruncate(fd, off_t(total)) != 0)
        return AVIERR_FILEWRITE;
    return AVIERR_OK;
}
