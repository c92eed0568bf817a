#pragma once
#include <cstdint>

#include "images/plugins/PlugInCalls.h"

class PlugInRecord;
class RFileSpec;
class TImage;
class TileCache;

// Driving a format plug-in over a tiled image: the read sequence, the three write phases,
// and the open and save that the image documents use. The record keeps the plug-in's
// options or revert data (its saved handle) between calls.

// The procedures and memory allowance a call hands the plug-in; null procedures never
// abort and report nothing.
struct FormatCallOptions {
    PlugInCallerAbort abort = nullptr;
    PlugInCallerProgress progress = nullptr;
    int32_t maxData = 0;
};

// The file a read or write works on: its open descriptor and its full Win32 path.
struct FormatFile {
    int descriptor = -1;
    const char* path = "";
};

using PlugInImageCreated = void (*)(TImage& image, void* context);

enum class FormatWritePhase { options = 0, estimate = 1, write = 2 };

// Sets the image up as the plug-in reports it and fills it from the bands it offers. The
// plug-in's revert information goes into the record, also after a failure. A failure is
// raised again; one without a message gets -59235 unless it is -108.
void RunFormatReadPlugIn(PlugInRecord& record, TImage& image, TileCache* cache,
                         const FormatFile& file, const FormatCallOptions& options,
                         PlugInImageCreated created = nullptr, void* context = nullptr);

// One phase; the options phase has no file. A failing continue gets one finish call. A
// failure is raised again with message -59235.
void RunFormatWritePlugIn(PlugInRecord& record, TImage& image, FormatWritePhase phase,
                          const FormatFile* file, const FormatCallOptions& options);

// The options phase with no file and maximum data 0; answers whether the record now holds
// a saved handle.
bool AskFormatOptions(PlugInRecord& record, TImage& image, const FormatCallOptions& options);

// Writes the image to the Win32 path through a new file that replaces the target only
// once it is whole. A record without a saved handle and not marked for this program gets
// the options phase first, and keeps a copy of what it answers, so that the next save
// skips it.
void SaveWithFormatPlugIn(PlugInRecord& record, TImage& image, const char* path,
                          const FormatCallOptions& options);
// The same for the file the file record names, whose extension becomes the plug-in
// record's default extension first (unless it is that already, in any case), so that the
// file written is the one the file record then names.
void SaveWithFormatPlugIn(PlugInRecord& record, TImage& image, RFileSpec& file,
                          const FormatCallOptions& options);

// Extension codes of names, which are found without regard to case.
bool SameExtensionCode(uint32_t a, uint32_t b);
// Gives the file the extension unless it has it already, in any case (nothing for 0).
void GiveExtensionCode(RFileSpec& file, uint32_t extension);

// Reads the file at the Win32 path into the image on the cache (-43 when it cannot be
// opened).
void OpenWithFormatPlugIn(PlugInRecord& record, TImage& image, TileCache* cache, const char* path,
                          const FormatCallOptions& options, PlugInImageCreated created = nullptr,
                          void* context = nullptr);
