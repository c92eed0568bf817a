/*
 * Binds the Windows video functions by name at run time and keeps them in one table.
 * LoadVideoLibraries fills a local table and publishes it in gLoader when every entry is bound;
 * from then on GetVideoEntries hands it out, and without it raises a failure. UnloadVideoLibraries
 * undoes the load and allows a new attempt.
 */
#include "images/avi/VideoLibraries.h"

#include "foundation/failure/Failure.h"
#include "winsys/api/WinBase.h"

namespace {

struct LoaderState {
    bool attempted = false;
    bool loaded = false;
    // The same module twice under Win32s, where one thunk library serves as both.
    HMODULE fileLibrary = nullptr;
    HMODULE drawLibrary = nullptr;
    VideoEntries entries{};
};

// The one state all functions here share; loaded is true only while entries is fully bound and the
// file library initialised.
LoaderState gLoader;

// Binds one entry; false leaves the slot alone.
template <typename Entry>
bool Bind(HMODULE module, const char* name, Entry& slot) {
    FARPROC address = GetProcAddress(module, name);
    if (address == nullptr) return false;
    slot = reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(address));
    return true;
}

// The chain stops at the first name missing, leaving later slots null, so a table is usable only
// when this answers true.
bool BindFileEntries(HMODULE m, VideoEntries& e) {
    return Bind(m, "AVIFileInit", e.AVIFileInit) && Bind(m, "AVIFileExit", e.AVIFileExit) &&
           Bind(m, "AVIFileRelease", e.AVIFileRelease) &&
           Bind(m, "AVISaveOptionsFree", e.AVISaveOptionsFree) &&
           Bind(m, "AVISaveOptions", e.AVISaveOptions) &&
           Bind(m, "AVIFileInfoA", e.AVIFileInfoA) && Bind(m, "AVIFileOpenA", e.AVIFileOpenA) &&
           Bind(m, "AVISaveVA", e.AVISaveVA) && Bind(m, "AVIFileGetStream", e.AVIFileGetStream) &&
           Bind(m, "AVIStreamRelease", e.AVIStreamRelease) &&
           Bind(m, "AVIStreamStart", e.AVIStreamStart) &&
           Bind(m, "AVIStreamLength", e.AVIStreamLength) &&
           Bind(m, "AVIStreamTimeToSample", e.AVIStreamTimeToSample) &&
           Bind(m, "AVIStreamGetFrame", e.AVIStreamGetFrame) &&
           Bind(m, "AVIStreamReadFormat", e.AVIStreamReadFormat) &&
           Bind(m, "AVIStreamInfoA", e.AVIStreamInfoA) &&
           Bind(m, "AVIStreamGetFrameOpen", e.AVIStreamGetFrameOpen) &&
           Bind(m, "AVIStreamSampleToTime", e.AVIStreamSampleToTime) &&
           Bind(m, "AVIFileCreateStreamA", e.AVIFileCreateStreamA) &&
           Bind(m, "AVIStreamSetFormat", e.AVIStreamSetFormat) &&
           Bind(m, "AVIMakeCompressedStream", e.AVIMakeCompressedStream) &&
           Bind(m, "AVIStreamWrite", e.AVIStreamWrite) && Bind(m, "AVIStreamRead", e.AVIStreamRead);
}

bool BindDrawEntries(HMODULE m, VideoEntries& e) {
    return Bind(m, "DrawDibSetPalette", e.DrawDibSetPalette) &&
           Bind(m, "DrawDibOpen", e.DrawDibOpen) && Bind(m, "DrawDibClose", e.DrawDibClose) &&
           Bind(m, "DrawDibDraw", e.DrawDibDraw) && Bind(m, "ICOpen", e.ICOpen) &&
           Bind(m, "ICImageCompress", e.ICImageCompress) && Bind(m, "ICClose", e.ICClose) &&
           Bind(m, "ICSendMessage", e.ICSendMessage);
}

// Equal handles come from a single LoadLibraryA call and hold one reference, so they are freed
// once. Either handle may be null after a partial load.
void FreeLibraries() {
    if (gLoader.drawLibrary != nullptr && gLoader.drawLibrary != gLoader.fileLibrary)
        FreeLibrary(gLoader.drawLibrary);
    if (gLoader.fileLibrary != nullptr) FreeLibrary(gLoader.fileLibrary);
    gLoader.fileLibrary = nullptr;
    gLoader.drawLibrary = nullptr;
}

}  // namespace

bool IsRunningOnWin32s() {
    OSVERSIONINFOA version{};
    // GetVersionExA reads this size to learn which structure it was given and fails if it is not
    // set.
    version.dwOSVersionInfoSize = sizeof(version);
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32s;
}

void LoadVideoLibraries() {
    if (gLoader.attempted) return;
    // Set before the outcome is known, so a failed load is not tried again until
    // UnloadVideoLibraries resets the state.
    gLoader.attempted = true;
    if (IsRunningOnWin32s()) {
        gLoader.fileLibrary = gLoader.drawLibrary = LoadLibraryA("KV32S32.DLL");
    } else {
        gLoader.fileLibrary = LoadLibraryA("AVIFIL32.DLL");
        gLoader.drawLibrary = LoadLibraryA("MSVFW32.DLL");
    }
    // Binding into a local table keeps a partial result out of gLoader when a name is missing.
    VideoEntries entries{};
    const bool bound = gLoader.fileLibrary != nullptr && gLoader.drawLibrary != nullptr &&
                       BindFileEntries(gLoader.fileLibrary, entries) &&
                       BindDrawEntries(gLoader.drawLibrary, entries);
    if (!bound) return FreeLibraries();
    gLoader.entries = entries;
    gLoader.entries.AVIFileInit();
    gLoader.loaded = true;
}

bool IsVideoSupportLoaded() {
    return gLoader.loaded;
}

void UnloadVideoLibraries() {
    // AVIFileExit balances the AVIFileInit of the load and must run while its library is still
    // mapped, hence before FreeLibraries.
    if (gLoader.loaded) gLoader.entries.AVIFileExit();
    FreeLibraries();
    gLoader = LoaderState{};
}

// The reference points into gLoader, so after UnloadVideoLibraries it reads a table of null
// entries; fetch it again after a new load.
const VideoEntries& GetVideoEntries() {
    if (!gLoader.loaded) RaiseFailure(kFailVideoLibrary, 0);
    return gLoader.entries;
}
