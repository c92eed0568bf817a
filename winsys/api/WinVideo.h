#pragma once
#include <cstdint>

#include "winsys/api/WinCom.h"
#include "winsys/api/WinDef.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinMemory.h"

// Video for Windows as the libraries "AVIFIL32.DLL" (AVI files and streams) and
// "MSVFW32.DLL" (DrawDib and the installable compressors) offer it. winsys installs both
// as in-process modules when it starts; a program binds the entries by name through
// LoadLibraryA and GetProcAddress, and the declarations below give their types.
//
// Files, streams, frame getters, DrawDib and compressor handles are numbers that winsys
// never reuses: a released one is refused, not followed. Everything a program opened and
// did not release is dropped when winsys is reset.

// ---- Codes -----------------------------------------------------------------------------

// A four-character code as the AVI file stores it: the first character in the low byte.
constexpr DWORD mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<DWORD>(static_cast<BYTE>(a)) |
           (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) |
           (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) |
           (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
}

constexpr DWORD streamtypeVIDEO = mmioFOURCC('v', 'i', 'd', 's');
constexpr DWORD streamtypeAUDIO = mmioFOURCC('a', 'u', 'd', 's');
constexpr DWORD ICTYPE_VIDEO = mmioFOURCC('v', 'i', 'd', 'c');
// The handler of uncompressed frames.
constexpr DWORD kHandlerDIB = mmioFOURCC('D', 'I', 'B', ' ');
// The system's own lossless compressor: runs of equal pixels within each row. Its state
// block is kRunLengthStateSize bytes: the code itself, then the run unit in bytes
// (1 to 4; 0 takes the frame's pixel size).
constexpr DWORD kHandlerRunLength = mmioFOURCC('V', 'R', 'U', 'N');
constexpr DWORD kRunLengthStateSize = 8;

constexpr HRESULT MAKE_AVIERR(DWORD error) {
    return static_cast<HRESULT>(0x80044000u + error);
}
constexpr HRESULT AVIERR_OK = 0;
constexpr HRESULT AVIERR_UNSUPPORTED = MAKE_AVIERR(101);
constexpr HRESULT AVIERR_BADFORMAT = MAKE_AVIERR(102);
constexpr HRESULT AVIERR_MEMORY = MAKE_AVIERR(103);
constexpr HRESULT AVIERR_INTERNAL = MAKE_AVIERR(104);
constexpr HRESULT AVIERR_BADFLAGS = MAKE_AVIERR(105);
constexpr HRESULT AVIERR_BADPARAM = MAKE_AVIERR(106);
constexpr HRESULT AVIERR_BADSIZE = MAKE_AVIERR(107);
constexpr HRESULT AVIERR_BADHANDLE = MAKE_AVIERR(108);
constexpr HRESULT AVIERR_FILEREAD = MAKE_AVIERR(109);
constexpr HRESULT AVIERR_FILEWRITE = MAKE_AVIERR(110);
constexpr HRESULT AVIERR_FILEOPEN = MAKE_AVIERR(111);
constexpr HRESULT AVIERR_COMPRESSOR = MAKE_AVIERR(112);
constexpr HRESULT AVIERR_NOCOMPRESSOR = MAKE_AVIERR(113);
constexpr HRESULT AVIERR_READONLY = MAKE_AVIERR(114);
constexpr HRESULT AVIERR_NODATA = MAKE_AVIERR(115);
constexpr HRESULT AVIERR_BUFFERTOOSMALL = MAKE_AVIERR(116);
constexpr HRESULT AVIERR_CANTCOMPRESS = MAKE_AVIERR(117);
constexpr HRESULT AVIERR_USERABORT = MAKE_AVIERR(198);
constexpr HRESULT AVIERR_ERROR = MAKE_AVIERR(199);
// A handler class that the registry does not name.
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);

// AVIFileOpenA modes.
constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_CREATE = 0x1000;

// AVIStreamWrite flags.
constexpr DWORD AVIIF_KEYFRAME = 0x00000010;

// AVISaveOptions flags.
constexpr UINT ICMF_CHOOSE_KEYFRAME = 0x0001;
constexpr UINT ICMF_CHOOSE_DATARATE = 0x0002;
constexpr UINT ICMF_CHOOSE_PREVIEW = 0x0004;

// AVICOMPRESSOPTIONS flags.
constexpr DWORD AVICOMPRESSF_INTERLEAVE = 0x00000001;
constexpr DWORD AVICOMPRESSF_DATARATE = 0x00000002;
constexpr DWORD AVICOMPRESSF_KEYFRAMES = 0x00000004;
constexpr DWORD AVICOMPRESSF_VALID = 0x00000008;

// ICOpen modes and compressor messages.
constexpr UINT ICMODE_COMPRESS = 1;
constexpr UINT ICMODE_DECOMPRESS = 2;
constexpr UINT ICM_GETSTATE = 0x5000;
constexpr UINT ICM_SETSTATE = 0x5001;
constexpr LRESULT ICERR_OK = 0;
constexpr LRESULT ICERR_UNSUPPORTED = -1;
constexpr LRESULT ICERR_BADPARAM = -5;

// DrawDibDraw flags.
constexpr UINT DDF_SAME_HDC = 0x0004;

// ---- Records -----------------------------------------------------------------------------

struct AVIFILEINFOA {
    DWORD dwMaxBytesPerSec;
    DWORD dwFlags;
    DWORD dwCaps;
    DWORD dwStreams;
    DWORD dwSuggestedBufferSize;
    DWORD dwWidth;
    DWORD dwHeight;
    DWORD dwScale;
    DWORD dwRate;
    DWORD dwLength;
    DWORD dwEditCount;
    char szFileType[64];
};
static_assert(sizeof(AVIFILEINFOA) == 108);

struct AVISTREAMINFOA {
    DWORD fccType;
    DWORD fccHandler;
    DWORD dwFlags;
    DWORD dwCaps;
    WORD wPriority;
    WORD wLanguage;
    DWORD dwScale;
    DWORD dwRate;
    DWORD dwStart;
    DWORD dwLength;
    DWORD dwInitialFrames;
    DWORD dwSuggestedBufferSize;
    DWORD dwQuality;
    DWORD dwSampleSize;
    RECT rcFrame;
    DWORD dwEditCount;
    DWORD dwFormatChangeCount;
    char szName[64];
};
static_assert(sizeof(AVISTREAMINFOA) == 140);

// In memory the two buffer fields are pointers (so this record is 56 bytes here); files
// keep the 44-byte layout of 32-bit pointers, through the two functions below.
struct AVICOMPRESSOPTIONS {
    DWORD fccType;
    DWORD fccHandler;
    DWORD dwKeyFrameEvery;
    DWORD dwQuality;
    DWORD dwBytesPerSecond;
    DWORD dwFlags;
    LPVOID lpFormat;
    DWORD cbFormat;
    LPVOID lpParms;
    DWORD cbParms;
    DWORD dwInterleaveEvery;
};
using LPAVICOMPRESSOPTIONS = AVICOMPRESSOPTIONS*;

// The stored record: little-endian fields in order, the two pointers written as 0.
constexpr size_t kStoredCompressOptionsSize = 44;
void StoreCompressOptions(const AVICOMPRESSOPTIONS& options,
                          BYTE out[kStoredCompressOptionsSize]);
// The fields of a stored record; the stored pointers mean nothing and come back null.
AVICOMPRESSOPTIONS LoadCompressOptions(const BYTE in[kStoredCompressOptionsSize]);

// ---- Handles -----------------------------------------------------------------------------

struct AviFileTag;
struct AviStreamTag;
struct GetFrameTag;
struct DrawDibTag;
struct CompressorTag;
using PAVIFILE = AviFileTag*;
using PAVISTREAM = AviStreamTag*;
using PGETFRAME = GetFrameTag*;
using HDRAWDIB = DrawDibTag*;
using HIC = CompressorTag*;

// Called with the per cent done; an answer other than 0 stops the save.
using AVISAVECALLBACK = BOOL (*)(int percent);

// ---- AVIFIL32 ------------------------------------------------------------------------------

void AVIFileInit();
void AVIFileExit();
// Answers the references left; the file closes (and a written file is completed) at 0.
ULONG AVIFileRelease(PAVIFILE file);
HRESULT AVIFileOpenA(PAVIFILE* file, LPCSTR path, UINT mode, CLSID* handler);
HRESULT AVIFileInfoA(PAVIFILE file, AVIFILEINFOA* info, LONG size);
// The stream of that type (0: any) and index among them; it holds a reference to the file.
HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG index);
HRESULT AVIFileCreateStreamA(PAVIFILE file, PAVISTREAM* stream, AVISTREAMINFOA* info);
ULONG AVIStreamRelease(PAVISTREAM stream);
HRESULT AVIStreamInfoA(PAVISTREAM stream, AVISTREAMINFOA* info, LONG size);
// -1 for a handle that is not a stream.
LONG AVIStreamStart(PAVISTREAM stream);
LONG AVIStreamLength(PAVISTREAM stream);
// Time in milliseconds against sample number at the stream's rate; -1 when the rate or
// the scale is 0 or the handle is not a stream.
LONG AVIStreamTimeToSample(PAVISTREAM stream, LONG time);
LONG AVIStreamSampleToTime(PAVISTREAM stream, LONG sample);
// With a null format, *formatSize receives the size the format needs.
HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG* formatSize);
HRESULT AVIStreamSetFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG formatSize);
// With a null buffer, the sizes are reported without reading.
HRESULT AVIStreamRead(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer,
                      LONG bufferSize, LONG* bytesRead, LONG* samplesRead);
HRESULT AVIStreamWrite(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer,
                       LONG bufferSize, DWORD flags, LONG* samplesWritten, LONG* bytesWritten);
// Decompressed frames of a video stream; only a null wanted format is supported.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, BITMAPINFOHEADER* wanted);
// A packed device-independent bitmap (header, colours, bits) that stays valid until the
// next call on the getter; null when the frame cannot be read.
LPVOID AVIStreamGetFrame(PGETFRAME getter, LONG position);
HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source,
                                AVICOMPRESSOPTIONS* options, CLSID* handler);
// The options dialog; TRUE when the user accepted (the options then hold what was chosen).
BOOL AVISaveOptions(HWND owner, UINT flags, int streamCount, PAVISTREAM* streams,
                    LPAVICOMPRESSOPTIONS* options);
// Frees the buffers that AVISaveOptions put into the options.
HRESULT AVISaveOptionsFree(int streamCount, LPAVICOMPRESSOPTIONS* options);
HRESULT AVISaveVA(LPCSTR path, CLSID* handler, AVISAVECALLBACK callback, int streamCount,
                  PAVISTREAM* streams, LPAVICOMPRESSOPTIONS* options);

// ---- MSVFW32 -------------------------------------------------------------------------------

HDRAWDIB DrawDibOpen();
BOOL DrawDibClose(HDRAWDIB drawDib);
BOOL DrawDibSetPalette(HDRAWDIB drawDib, HPALETTE palette);
// A stretch of the bitmap's source rectangle (-1 sizes: the whole bitmap) onto the
// destination; null bits follow the header and its colours.
BOOL DrawDibDraw(HDRAWDIB drawDib, HDC dc, int xDst, int yDst, int dxDst, int dyDst,
                 BITMAPINFOHEADER* header, LPVOID bits, int xSrc, int ySrc, int dxSrc,
                 int dySrc, UINT flags);
HIC ICOpen(DWORD type, DWORD handler, UINT mode);
LRESULT ICClose(HIC compressor);
LRESULT ICSendMessage(HIC compressor, UINT message, DWORD_PTR first, DWORD_PTR second);
// A global block holding the compressed packed bitmap; null on failure. A null output
// format takes the compressor's own.
HGLOBAL ICImageCompress(HIC compressor, UINT flags, BITMAPINFO* in, LPVOID bits,
                        BITMAPINFO* out, LONG quality, LONG* size);
