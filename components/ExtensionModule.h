#pragma once
#include <cstdint>
#include <string>

#include "components/ExtensionFileCheck.h"
#include "foundation/memory/PooledObject.h"
#include "foundation/strings/RString.h"
#include "hostapi/DirectDrawRecord.h"
#include "winsys/api/WinCom.h"

class RResourceFile;
class TEntryTable;

// One extension library, shared by the component records of its file. It is loaded on
// demand with a load count: a C extension's "_JXDLLMain" runs at every load from none,
// a COM extension's objects come from its class factory. While the program calls into
// the extension, the extension's companion resource file (the library's path with the
// extension "DTA") and its own resources are current.
//
// While the library is loaded, the module keeps one opening of its companion (opened at
// the first call that needs it, closed when the library is freed), so that a call only
// links it in front of the caller's chain. A file has one place in one chain: while a
// call has the kept opening linked, a call that finds other resources current (from
// inside another library's call, or on another thread) gets an opening of its own, closed
// after it, as every call got before the library was loaded.
//
// A library is loaded only when it is trusted (ExtensionFileCheck.h), checked at each load.
class ExtensionModule : public PooledObject {
public:
    // The library's path in Win32 syntax.
    explicit ExtensionModule(const char* path);
    ~ExtensionModule();
    ExtensionModule(const ExtensionModule&) = delete;
    ExtensionModule& operator=(const ExtensionModule&) = delete;

    // Raises -1 when the library cannot be loaded or has no "_JXDLLMain"; a failure of the
    // main entry is raised on. Either way the load is given back.
    void LoadC(TEntryTable* entries);
    bool LoadCOM();
    void Release();

    // A failure code, and nothing created or kept, when the library cannot be loaded or
    // makes no object; on success the module keeps one more load, which the caller gives
    // back with Release.
    HRESULT CreateCOMInstance(REFCLSID classID, IUnknown* outer, DWORD context, REFIID iid,
                              void** object);

    // Makes the module's resources current with an opening of the companion of its own in
    // front of the chain, which whoever restores the chain closes.
    void SetupResources();
    // The same for a call from the program: the kept opening when no call has it linked
    // (answers true; the caller gives it back with EndCall before it restores the chain).
    bool SetupResourcesForCall();
    void EndCall() { --keptLinks_; }
    // Whether setting up would change nothing a lookup sees: the module's instance is
    // current and an opening of its companion, when it has one, heads the chain.
    bool ResourcesCurrent() const;
    // Null while no call has needed it since the library was loaded.
    RResourceFile* GetKeptCompanion() const { return kept_; }
    // Closes the file a call left in front of saved at the head of the chain, unless it is
    // a module's kept opening, which only its module closes.
    static void CloseLeftOpening(const RResourceFile* saved);
    bool HasResources();
    void GetFileName(RString& name) const;
    // Both in Win32 syntax.
    const std::string& GetPath() const { return path_; }
    std::string GetCompanionPath() const;

    // The live module behind a handle an extension passed back, or null.
    static ExtensionModule* FromHandle(void* handle);

    int32_t GetLoadCount() const { return loadCount_; }
    HINSTANCE GetInstance() const { return instance_; }

private:
    static constexpr int16_t kCompanionUnknown = -1;
    static constexpr int16_t kCompanionClosed = -2;
    static constexpr int16_t kNoCompanion = -3;

    void CheckCompanion();
    // An opening of the companion with the companion's number, not linked; null when none.
    RResourceFile* OpenCompanion();
    void FreeLibraryNow();

    std::string path_;
    HINSTANCE instance_ = nullptr;
    int32_t loadCount_ = 0;
    void* classObjectEntry_ = nullptr;
    void* initKVComEntry_ = nullptr;
    int16_t companionReference_ = kCompanionUnknown;
    RResourceFile* kept_ = nullptr;
    // Calls that have the kept opening linked and have not ended.
    int32_t keptLinks_ = 0;
};

// The library whose own resources are current; the program's instance when none is.
HINSTANCE GetCurrentModuleInstance();
void SetCurrentModuleInstance(HINSTANCE instance);

// Null: the display-drawing library does not exist on this platform.
DirectDrawRecord* GetDirectDrawRecord();
