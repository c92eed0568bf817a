/*
 * Loads and frees one extension library and makes its resources current around calls into it.
 * LoadC and LoadCOM share one load count; the last Release, a failed LoadC and the destructor end
 * in FreeLibraryNow. The companion's state goes from unknown to absent, or to present but unopened
 * and then to the number of its first opening. A true answer from SetupResourcesForCall must be
 * matched by EndCall, or the kept opening counts as linked from then on. The set of live modules
 * is what handles and kept openings are checked against.
 */
#include "components/ExtensionModule.h"

#include <sys/stat.h>

#include <set>

#include "components/COMHost.h"
#include "components/EntryTable.h"
#include "components/ExtensionFileCheck.h"
#include "components/HostEntries.h"
#include "foundation/failure/ExtensionBoundary.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceContext.h"
#include "foundation/resources/ResourceFile.h"
#include "hostapi/ComSlots.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinsysPaths.h"

namespace {

std::set<const void*> gLiveModules;

// Decodes UTF-8 into UTF-16. For the bytes C3 A9 the lead byte leaves 0x03 under the mask 0x1F,
// and the next byte adds six bits: 0x03 << 6 | 0x29 is 0xE9.
std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        uint32_t code = byte;
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        if (extra > 0) code = byte & (0x3F >> extra);
        for (++i; extra > 0 && i < text.size(); --extra, ++i)
            code = code << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
        // Such a code needs two units: 0x1F600 less 0x10000 is 0xF600, whose upper and lower ten
        // bits give 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string CompanionPath(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t separator = path.find_last_of("\\/");
    // A dot counts only after the last separator: "C:\ext\tool.so" gives "C:\ext\tool.DTA", but
    // "C:\ext.d\tool" gives "C:\ext.d\tool.DTA".
    std::string stem =
        dot != std::string::npos && (separator == std::string::npos || dot > separator)
            ? path.substr(0, dot)
            : path;
    return stem + ".DTA";
}

bool FileExists(const std::string& win32) {
    std::string posix;
    struct stat status {};
    return ResolveWin32Path(win32.c_str(), posix) == 0 && stat(posix.c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

}  // namespace

HINSTANCE GetCurrentModuleInstance() {
    // A null instance, as set by a module that is not loaded, turns into the program's own here.
    if (gCurrentModuleInstance == nullptr) gCurrentModuleInstance = GetModuleHandleA(nullptr);
    return static_cast<HINSTANCE>(gCurrentModuleInstance);
}

void SetCurrentModuleInstance(HINSTANCE instance) {
    gCurrentModuleInstance = instance;
}

DirectDrawRecord* GetDirectDrawRecord() {
    return nullptr;
}

ExtensionModule::ExtensionModule(const char* path) : path_(path) {
    gLiveModules.insert(this);
}

ExtensionModule::~ExtensionModule() {
    // Taken out first, so that a handle passed back while the library unloads no longer finds this
    // module.
    gLiveModules.erase(this);
    FreeLibraryNow();
}

ExtensionModule* ExtensionModule::FromHandle(void* handle) {
    // The pointer is only compared, not followed, so a handle whose module is gone can still be
    // tested.
    return gLiveModules.count(handle) != 0 ? static_cast<ExtensionModule*>(handle) : nullptr;
}

void ExtensionModule::LoadC(TEntryTable*) {
    // Counted before the main entry runs, so a load asked for from inside it only adds to the
    // count and does not start the entry again.
    if (loadCount_++ != 0) return;
    // An untrusted library leaves the instance null and ends in the same failure as one without
    // the entry.
    if (IsTrustedLibrary(path_)) instance_ = LoadLibraryA(path_.c_str());
    auto main = reinterpret_cast<KVJXDLLMainProc>(reinterpret_cast<void*>(
        instance_ != nullptr ? GetProcAddress(instance_, "_JXDLLMain") : nullptr));
    if (main == nullptr) {
        loadCount_ = 0;
        FreeLibraryNow();
        RaiseFailure(kFailGeneral, 0);
    }
    std::optional<CaughtFailure> failure = CatchFailure(
        [&] { CallIntoExtension([&] { main(GetHostEntry, this, GetDirectDrawRecord()); }); });
    if (failure) {
        loadCount_ = 0;
        FreeLibraryNow();
        RaiseFailure(failure->code, failure->message);
    }
}

bool ExtensionModule::LoadCOM() {
    if (loadCount_ != 0) {
        ++loadCount_;
        return true;
    }
    if (!IsTrustedLibrary(path_)) return false;
    std::u16string wide = ToUtf16(path_);
    instance_ = CoLoadLibrary(wide.data(), FALSE);
    if (instance_ == nullptr) return false;
    loadCount_ = 1;
    // Looked up only here: a library first loaded through LoadC has neither entry, and
    // CreateCOMInstance then answers CLASS_E_CLASSNOTAVAILABLE.
    classObjectEntry_ = reinterpret_cast<void*>(GetProcAddress(instance_, "DllGetClassObject"));
    initKVComEntry_ = reinterpret_cast<void*>(GetProcAddress(instance_, "DllInitKVCom"));
    return true;
}

void ExtensionModule::Release() {
    if (loadCount_ == 0 || --loadCount_ != 0) return;
    FreeLibraryNow();
}

// The load count is left to the callers. The companion's number stays, so openings made after a
// later load carry it again.
void ExtensionModule::FreeLibraryNow() {
    CloseResourceFile(kept_);
    kept_ = nullptr;
    if (instance_ != nullptr) {
        if (classObjectEntry_ != nullptr)
            CoFreeLibrary(instance_);
        else
            FreeLibrary(instance_);
    }
    instance_ = nullptr;
    classObjectEntry_ = initKVComEntry_ = nullptr;
}

HRESULT ExtensionModule::CreateCOMInstance(REFCLSID classID, IUnknown* outer, DWORD, REFIID iid,
                                           void** object) {
    *object = nullptr;
    if (!LoadCOM()) return CO_E_DLLNOTFOUND;
    // Runs before every creation, not just after the first load.
    if (initKVComEntry_ != nullptr) {
        auto init = reinterpret_cast<DllInitKVComProc>(initKVComEntry_);
        CallIntoExtension([&] { init(GetCOMHost()); });
    }
    HRESULT result = CLASS_E_CLASSNOTAVAILABLE;
    if (classObjectEntry_ != nullptr) {
        auto getClassObject = reinterpret_cast<DllGetClassObjectProc>(classObjectEntry_);
        KVClassFactory* factory = nullptr;
        CallIntoExtension([&] {
            result = getClassObject(reinterpret_cast<const KVGuid*>(&classID),
                                    reinterpret_cast<const KVGuid*>(&IID_IClassFactory),
                                    reinterpret_cast<void**>(&factory));
        });
        if (SUCCEEDED(result) && factory != nullptr) {
            CallIntoExtension([&] {
                result = factory->lpVtbl->CreateInstance(
                    factory, outer, reinterpret_cast<const KVGuid*>(&iid), object);
                factory->lpVtbl->Release(factory);
            });
        }
    }
    if (SUCCEEDED(result) && *object != nullptr) return result;
    // No object: the load taken for it goes back.
    *object = nullptr;
    // With two loads held before, LoadCOM made three and this returns to two; with none before,
    // the library is freed.
    Release();
    return SUCCEEDED(result) ? E_FAIL : result;
}

void ExtensionModule::CheckCompanion() {
    // The file is looked for once, so a companion that appears or vanishes later does not change
    // the answer.
    if (companionReference_ == kCompanionUnknown)
        companionReference_ = FileExists(CompanionPath(path_)) ? kCompanionClosed : kNoCompanion;
}

bool ExtensionModule::HasResources() {
    CheckCompanion();
    return companionReference_ != kNoCompanion;
}

namespace {

void LinkInFront(RResourceFile* file) {
    if (file == nullptr) return;
    file->SetNextFile(GetCurrentResourceFile());
    SetCurrentResourceFile(file);
}

}  // namespace

void ExtensionModule::SetupResources() {
    CheckCompanion();
    if (companionReference_ != kNoCompanion) LinkInFront(OpenCompanion());
    SetCurrentModuleInstance(instance_);
}

bool ExtensionModule::SetupResourcesForCall() {
    CheckCompanion();
    // Kept only while loaded: the library's unloading is what closes it.
    if (companionReference_ == kNoCompanion || instance_ == nullptr || keptLinks_ > 0) {
        SetupResources();
        return false;
    }
    // A failed opening leaves kept_ null, so the next call tries again; the instance is switched
    // all the same.
    if (kept_ == nullptr) kept_ = OpenCompanion();
    SetCurrentModuleInstance(instance_);
    if (kept_ == nullptr) return false;
    LinkInFront(kept_);
    // Until EndCall, a further setup takes the branch above and opens its own file, since linking
    // the kept one again would overwrite its only next link.
    ++keptLinks_;
    return true;
}

bool ExtensionModule::ResourcesCurrent() const {
    if (gCurrentModuleInstance != instance_) return false;
    if (companionReference_ == kNoCompanion) return true;
    const RResourceFile* head = GetCurrentResourceFile();
    // This also keeps a null head from matching a kept_ that is null.
    if (head == nullptr) return false;
    // Only openings of the companion carry its reference number; the kept one may lack it
    // when it was opened while another opening held the number.
    return head == kept_ ||
           (companionReference_ > 0 && head->GetFileNumber() == companionReference_);
}

void ExtensionModule::CloseLeftOpening(const RResourceFile* saved) {
    RResourceFile* head = GetCurrentResourceFile();
    if (head == nullptr || head == saved) return;
    // The head may be kept by another module than the one called, so the whole live set is
    // searched.
    for (const void* live : gLiveModules)
        if (static_cast<const ExtensionModule*>(live)->kept_ == head) return;
    CloseResourceFile(head);
}

RResourceFile* ExtensionModule::OpenCompanion() {
    std::string posix;
    if (ResolveWin32Path(CompanionPath(path_).c_str(), posix) != 0) return nullptr;
    RResourceFile* file = OpenResourceFile(posix.c_str());
    if (file == nullptr) return nullptr;
    // The first opening's number is kept as the companion's reference, and every later
    // opening takes it again, so that the reference always names the companion.
    if (companionReference_ < 0)
        companionReference_ = file->GetFileNumber();
    else
        RenumberResourceFile(file, companionReference_);
    return file;
}

std::string ExtensionModule::GetCompanionPath() const {
    return CompanionPath(path_);
}

void ExtensionModule::GetFileName(RString& name) const {
    size_t separator = path_.find_last_of("\\/");
    // Starts after the last separator, so "C:\ext\tool.so" gives "tool.so"; a path without one is
    // taken whole.
    name.AssignNulTerminated(path_.c_str() + (separator == std::string::npos ? 0 : separator + 1));
}
