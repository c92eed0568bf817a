#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "winsys/api/WinVideo.h"

// The AVI file as RIFF chunks: 'RIFF' 'AVI ' holding LIST 'hdrl' (the 'avih' main header and
// one LIST 'strl' per stream with its 'strh' header, 'strf' format and optional 'strn'
// name), LIST 'movi' (the data chunks "##db", "##dc", "##wb", where ## is the stream's
// number, possibly grouped in LIST 'rec ') and 'idx1'. Reading builds the index from the
// chunks of 'movi' themselves, so a missing or stale 'idx1' changes nothing; writing
// appends data chunks and writes the headers and 'idx1' when the file is finished.

// One data chunk: where its bytes are and the first sample it holds.
struct AviChunk {
    uint64_t offset = 0;
    uint32_t size = 0;
    uint64_t firstSample = 0;
};

struct AviStreamData {
    // The header as read, dwLength being the samples the chunks hold.
    AVISTREAMINFOA info{};
    std::vector<uint8_t> format;
    std::vector<AviChunk> chunks;
};

struct AviContents {
    DWORD maxBytesPerSec = 0;
    DWORD flags = 0;
    DWORD width = 0;
    DWORD height = 0;
    DWORD suggestedBufferSize = 0;
    std::vector<AviStreamData> streams;
    // Where LIST 'movi' starts and where its data ends.
    uint64_t moviList = 0;
    uint64_t dataEnd = 0;
};

// Reads the bytes at the offset; false when they are not all there.
struct ByteSource {
    uint64_t size = 0;
    std::function<bool(uint64_t offset, void* out, size_t count)> read;
};

// More streams than two digits can number make a file malformed.
constexpr size_t kMaxAviStreams = 100;

// AVIERR_OK, or AVIERR_BADFORMAT for anything that is not a well-formed AVI file (a chunk
// running past its list, missing headers, too many streams) and AVIERR_FILEREAD when the
// bytes cannot be read.
HRESULT ReadAvi(const ByteSource& source, AviContents& contents);

// The samples a stream's chunks hold: one per chunk, or the bytes over the sample size.
uint64_t SamplesOfChunk(const AVISTREAMINFOA& info, uint32_t chunkSize);

// Writing to an open descriptor. A new file reserves room for its headers in front of
// the data; finishing writes them (moving the data on when they have outgrown that room),
// then 'idx1', and cuts the file after it.
void StartNewAvi(AviContents& contents);
HRESULT AppendAviChunk(int fd, AviContents& contents, size_t stream, const void* data,
                       uint32_t size);
HRESULT FinishAvi(int fd, AviContents& contents);
