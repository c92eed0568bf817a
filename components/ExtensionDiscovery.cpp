#include "components/ExtensionDiscovery.h"

#include <memory>
#include <optional>
#include <string>

#include "components/ComponentHooks.h"
#include "components/ComponentRegistry.h"
#include "components/ExtensionFileCheck.h"
#include "components/ExtensionModule.h"
#include "components/ModuleComponent.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/files/RFolderIterator.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/ValueRecords.h"
#include "platform/toolbox/ToolboxClient.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinModules.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr int16_t kHostResources = 1000;
constexpr uint32_t kExtensionFileType = FourCharCode("KVEX");
constexpr int16_t kStartupTexts = 3810;
constexpr int16_t kScanningText = 9;
constexpr int16_t kScanningRequiredText = 12;
constexpr int16_t kFolderNames = 9950;
constexpr int16_t kStatusItem = 8;
constexpr size_t kStatusLimit = 37;
constexpr size_t kStatusCut = 33;
constexpr int16_t kOlderAlert = 1003;
constexpr int16_t kNewerAlert = 1004;

using Resource = std::unique_ptr<RResourceHandle>;

// The failures that end the reading of one file without ending discovery: a malformed or
// vanished file, an unknown family.
bool EndsOnlyTheFile(int16_t code) {
    return code == kFailNullObject || code == kFailEndOfFile || code == kFailFileNotFound ||
           code == kFailIO;
}

Resource RequiredResource(uint32_t type, int16_t id) {
    return Resource(FailIfNull(GetResource(type, id)));
}

// What discovery holds while it scans.
struct Scan {
    HostApiTable table;
    int32_t hostVersion = 0;
    const RequiredComponentList* filter = nullptr;
};

// One extension file being read.
class FileScan {
public:
    FileScan(const Scan& scan, ExtensionModule* module, std::string status)
        : scan_(scan), module_(module), status_(std::move(status)) {}

    void ReadComponents();
    int32_t GetRegisteredCount() const { return registered_; }

private:
    void ReadCompanion();
    void ReadCompanionType(RResourceFile* file, uint32_t type);
    void ReadLibrary();
    void RegisterLibraryComponent(HMODULE library, int16_t id);
    bool IsListed(const ComponentDescription& description) const;
    void ShowStatusOnce();
    // Shows alert 1003 or 1004 with the component's name when the version is refused.
    bool HasAcceptedVersion(const ComponentDescription& description) const;
    void Describe(TComponentRecord* record, const ComponentDescription& description, int16_t id);

    const Scan& scan_;
    ExtensionModule* module_;
    std::string status_;
    bool statusShown_ = false;
    int32_t registered_ = 0;
};

void FileScan::ReadComponents() {
    RResourceFile* head = GetCurrentResourceFile();
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { module_->HasResources() ? ReadCompanion() : ReadLibrary(); });
    SetCurrentResourceFile(head);
    if (failure) RaiseFailure(failure->code, failure->message);
}

void FileScan::ReadCompanion() {
    std::string posix;
    if (ResolveWin32Path(module_->GetCompanionPath().c_str(), posix) != 0)
        RaiseFailure(kFailFileNotFound, 0);
    RResourceFile* file = FailIfNull(OpenResourceFile(posix.c_str()));
    file->SetNextFile(GetCurrentResourceFile());
    SetCurrentResourceFile(file);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        ReadCompanionType(file, FourCharCode("Comp"));
        statusShown_ = false;
        ReadCompanionType(file, FourCharCode("COMP"));
    });
    CloseResourceFile(file);
    if (failure) RaiseFailure(failure->code, failure->message);
}

void FileScan::ReadCompanionType(RResourceFile* file, uint32_t type) {
    TComponentRegistry& registry = *FailIfNull(GetComponentRegistry());
    int32_t count = file->CountResources(type);
    for (int32_t index = 1; index <= count; ++index) {
        Resource resource(FailIfNull(file->GetIndexedResource(type, index)));
        ComponentDescription description =
            ParseComponentDescription(resource->data, resource->size, type == FourCharCode("Comp"));
        if (!IsListed(description)) continue;
        ShowStatusOnce();
        if (!HasAcceptedVersion(description)) continue;
        int16_t id = resource->id;
        Resource privateData(GetResource(FourCharCode("Cmpp"), id));
        Resource guids(GetResource(FourCharCode("GUID"), id));
        Resource module(GetResource(FourCharCode("Modu"), id));
        TComponentRecord* record = nullptr;
        if (module != nullptr) {
            record = registry.RegisterModuleComponentFromResource(module_, id);
            if (record != nullptr)
                GetComponentHooks().registerModule(static_cast<TModuleComponent*>(record));
        } else {
            std::optional<ComponentGUIDs> ids;
            if (guids != nullptr) ids = ParseCompanionGUIDs(guids->data, guids->size);
            record = registry.AddExternalComponent(
                description.family, description.name, description.component, module_,
                ids ? &ids->interfaceID : nullptr, ids ? &ids->classID : nullptr,
                description.secondName, privateData ? privateData->data : nullptr,
                privateData ? privateData->size : 0);
        }
        Describe(record, description, id);
    }
}

void FileScan::ReadLibrary() {
    HMODULE library = LoadLibraryExA(module_->GetPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (library == nullptr) return;
    // The numbers first: no failure may leave through the enumeration.
    std::vector<int16_t> ids;
    EnumResourceNamesA(
        library, "COMP",
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR list) -> BOOL {
            reinterpret_cast<std::vector<int16_t>*>(list)->push_back(
                static_cast<int16_t>(reinterpret_cast<uintptr_t>(name)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        for (int16_t id : ids) RegisterLibraryComponent(library, id);
    });
    FreeLibrary(library);
    if (failure) RaiseFailure(failure->code, failure->message);
}

// The bytes of a library resource, or an empty view when it is absent.
struct LibraryBytes {
    const uint8_t* data = nullptr;
    int32_t size = 0;
};

LibraryBytes FindLibraryResource(HMODULE library, const char* type, int16_t id) {
    HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(static_cast<uint16_t>(id)), type);
    if (found == nullptr) return {};
    return {static_cast<const uint8_t*>(LockResource(LoadResource(library, found))),
            static_cast<int32_t>(SizeofResource(library, found))};
}

void FileScan::RegisterLibraryComponent(HMODULE library, int16_t id) {
    LibraryBytes bytes = FindLibraryResource(library, "COMP", id);
    ComponentDescription description = ParseLibraryDescription(bytes.data, bytes.size);
    if (!IsListed(description) || !HasAcceptedVersion(description)) return;
    // Without a readable "GUID" both identifiers are all zero bytes.
    ComponentGUIDs ids;
    LibraryBytes guids = FindLibraryResource(library, "GUID", id);
    if (guids.data != nullptr) {
        std::optional<CaughtFailure> malformed =
            CatchFailure([&] { ids = ParseLibraryGUIDs(guids.data, guids.size); });
        if (malformed && malformed->code != kFailEndOfFile)
            RaiseFailure(malformed->code, malformed->message);
    }
    ShowStatusOnce();
    LibraryBytes privateData = FindLibraryResource(library, "Cmpp", id);
    TComponentRecord* record =
        FailIfNull(GetComponentRegistry())
            ->AddExternalComponent(description.family, description.name, description.component,
                                   module_, &ids.interfaceID, &ids.classID, description.secondName,
                                   privateData.data, privateData.size);
    Describe(record, description, id);
}

bool FileScan::IsListed(const ComponentDescription& description) const {
    if (scan_.filter == nullptr) return true;
    for (const RequiredComponentEntry& entry : *scan_.filter)
        if (entry.family == description.family && entry.component == description.component)
            return true;
    return false;
}

void FileScan::ShowStatusOnce() {
    if (!statusShown_) GetComponentHooks().showStartupStatus(kStatusItem, status_.c_str());
    statusShown_ = true;
}

bool FileScan::HasAcceptedVersion(const ComponentDescription& description) const {
    int16_t check = CheckComponentVersion(description.apiVersion, description.family, scan_.table,
                                          scan_.hostVersion);
    if (check == 0) return true;
    GetFoundationHooks().alerts.showAlertWithParams(check < 0 ? kOlderAlert : kNewerAlert,
                                                    description.name, "", "", true);
    return false;
}

void FileScan::Describe(TComponentRecord* record, const ComponentDescription& description,
                        int16_t id) {
    // The record just made, not the first one of the same identifier: an unknown family
    // made none.
    FailIfNull(record);
    ++registered_;
    record->SetComment(description.comment);
    record->SetVersion(description.version);
    record->SetResourceID(id);
}

std::string StatusText(bool filtered, const char* fileName) {
    RString255 prefix;
    ReadResourceString(prefix, kStartupTexts, filtered ? kScanningRequiredText : kScanningText);
    std::string text = std::string(prefix.GetBuffer()) + fileName;
    if (text.size() > kStatusLimit) text = text.substr(0, kStatusCut) + "...";
    return text;
}

void ScanExtensionFolder(const char* folderPath, const Scan& scan);

void ScanExtensionFile(const RFileSpec& file, const Scan& scan) {
    RString255 path, name;
    file.GetFullPath(path);
    file.GetName(name);
    if (!IsTrustedLibrary(path.GetBuffer())) return;
    auto module = std::make_unique<ExtensionModule>(path.GetBuffer());
    FileScan reading(scan, module.get(), StatusText(scan.filter != nullptr, name.GetBuffer()));
    std::optional<CaughtFailure> failure = CatchFailure([&] { reading.ReadComponents(); });
    if (reading.GetRegisteredCount() > 0) GetComponentRegistry()->AdoptModule(std::move(module));
    if (failure && !EndsOnlyTheFile(failure->code)) RaiseFailure(failure->code, failure->message);
}

void ScanExtensionFolder(const char* folderPath, const Scan& scan) {
    if (!IsTrustedExtensionFolder(folderPath)) return;
    std::unique_ptr<RFolderIterator> iterator(
        FailIfNull(NewFolderIterator(folderPath, kExtensionFileType)));
    std::unique_ptr<RFileSpec> file(FailIfNull(NewFileSpec()));
    for (iterator->First(*file); iterator->HasMore(); iterator->Next(*file)) {
        RString255 path;
        file->GetFullPath(path);
        if (file->IsFolder())
            ScanExtensionFolder(path.GetBuffer(), scan);
        else
            ScanExtensionFile(*file, scan);
    }
}

// The program's folder, ending with a separator; the executable's when the toolbox knows
// none.
std::string ProgramFolder() {
    RString255 folder;
    GetToolboxClient().GetProgramFolder(folder);
    std::string path = folder.GetBuffer();
    if (path.empty()) {
        char executable[MAX_PATH];
        DWORD length = GetModuleFileNameA(nullptr, executable, sizeof executable);
        if (length > 0 && length < sizeof executable) path = executable;
        path.erase(path.find_last_of('\\') + 1);
    }
    return path;
}

}  // namespace

int16_t CheckComponentVersion(int32_t apiVersion, uint32_t family, const HostApiTable& table,
                              int32_t hostVersion) {
    for (const HostApiEntry& entry : table) {
        if (entry.family != family) continue;
        if (apiVersion > hostVersion) return 1;
        return apiVersion < entry.lowestVersion ? -1 : 0;
    }
    return 1;
}

void DiscoverExtensions(const RequiredComponentList* filter) {
    FailIfNull(GetComponentRegistry());
    Scan scan;
    Resource table = RequiredResource(FourCharCode("APIL"), kHostResources);
    scan.table = ParseHostApiTable(table->data, table->size);
    Resource version = RequiredResource(FourCharCode("APIV"), kHostResources);
    scan.hostVersion = ParseHostApiVersion(version->data, version->size);
    scan.filter = filter;
    RString255 folderName;
    ReadResourceString(folderName, kFolderNames, 1);
    std::string folder = ProgramFolder() + folderName.GetBuffer();
    SetExtensionFolder(folder.c_str());
    ScanExtensionFolder(folder.c_str(), scan);
}

RequiredComponentList ReadRequiredComponents() {
    Resource list = RequiredResource(FourCharCode("reqX"), kHostResources);
    return ParseRequiredComponents(list->data, list->size);
}

bool CheckRequiredComponents(RequiredComponentList list) {
    TComponentRegistry* registry = GetComponentRegistry();
    for (const RequiredComponentEntry& entry : list)
        if (entry.required != 0 &&
            (registry == nullptr ||
             registry->FindComponent(entry.family, entry.component) == nullptr))
            return false;
    return true;
}
