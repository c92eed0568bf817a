/*
 * Turns the description resources of one extension file into records of the component registry.
 * Whether they come from the companion file or from the library opened as data, each is parsed,
 * matched against the filter, checked for its version, registered and then completed by Describe.
 * A failure that ends the reading is caught only to close the file and put the chain's head back,
 * and is then raised again. The status flag and the count of registered components carry over from
 * one description to the next.
 */
#include "components/ExtensionFileScan.h"

#include <memory>
#include <optional>
#include <vector>

#include "components/ComponentHooks.h"
#include "components/ComponentRegistry.h"
#include "components/ExtensionModule.h"
#include "components/ModuleComponent.h"
#include "components/ResourceReader.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/utilities/ValueRecords.h"
#include "winsys/api/WinModules.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr int16_t kStatusItem = 8;
constexpr int16_t kOlderAlert = 1003;
constexpr int16_t kNewerAlert = 1004;

using Resource = std::unique_ptr<RResourceHandle>;

}  // namespace

void ExtensionFileScan::ReadComponents() {
    RResourceFile* head = GetCurrentResourceFile();
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { module_->HasResources() ? ReadCompanion() : ReadLibrary(); });
    SetCurrentResourceFile(head);
    if (failure) RaiseFailure(failure->code, failure->message);
}

void ExtensionFileScan::ReadCompanion() {
    std::string posix;
    if (ResolveWin32Path(module_->GetCompanionPath().c_str(), posix) != 0)
        RaiseFailure(kFailFileNotFound, 0);
    RResourceFile* file = FailIfNull(OpenResourceFile(posix.c_str()));
    // The old head is linked first: once the file is current, GetCurrentResourceFile would answer
    // the file itself.
    file->SetNextFile(GetCurrentResourceFile());
    SetCurrentResourceFile(file);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        ReadCompanionType(file, FourCharCode("Comp"));
        // Each type shows the status anew: two listed 'Comp' and one listed 'COMP' show it twice.
        statusShown_ = false;
        ReadCompanionType(file, FourCharCode("COMP"));
    });
    CloseResourceFile(file);
    if (failure) RaiseFailure(failure->code, failure->message);
}

void ExtensionFileScan::ReadCompanionType(RResourceFile* file, uint32_t type) {
    TComponentRegistry& registry = *FailIfNull(GetComponentRegistry());
    int32_t count = file->CountResources(type);
    for (int32_t index = 1; index <= count; ++index) {
        Resource resource(FailIfNull(file->GetIndexedResource(type, index)));
        ComponentDescription description =
            ParseComponentDescription(resource->data, resource->size, type == FourCharCode("Comp"));
        if (!IsListed(description)) continue;
        ShowStatusOnce();
        if (!HasAcceptedVersion(description)) continue;
        // The description's own number pairs it with its other resources: 'Comp' 1000 goes with
        // 'Cmpp', 'GUID' and 'Modu' 1000, looked up along the chain that the companion now heads.
        // Each of them may be absent, so null is no failure here.
        int16_t id = resource->id;
        Resource privateData(GetResource(FourCharCode("Cmpp"), id));
        Resource guids(GetResource(FourCharCode("GUID"), id));
        Resource module(GetResource(FourCharCode("Modu"), id));
        TComponentRecord* record = nullptr;
        // A 'Modu' resource decides the kind of record: the registry then gets only the module and
        // the number, and the private data and identifiers found above go unused.
        if (module != nullptr) {
            record = registry.RegisterModuleComponentFromResource(module_, id);
            if (record != nullptr)
                GetComponentHooks().registerModule(static_cast<TModuleComponent*>(record));
        } else {
            // Without a 'GUID' the registry gets null pointers here, whereas the library route
            // passes identifiers of zero bytes.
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

void ExtensionFileScan::ReadLibrary() {
    HMODULE library = LoadLibraryExA(module_->GetPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // A library that cannot be opened as data registers nothing and raises no failure.
    if (library == nullptr) return;
    // The numbers first: no failure may leave through the enumeration.
    std::vector<int16_t> ids;
    // The callback must convert to a plain function pointer and so captures nothing; the list
    // travels as the LONG_PTR argument. The name pointer carries the number itself: resource 1000
    // arrives as the pointer value 1000.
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

void ExtensionFileScan::RegisterLibraryComponent(HMODULE library, int16_t id) {
    LibraryBytes bytes = FindLibraryResource(library, "COMP", id);
    ComponentDescription description = ParseLibraryDescription(bytes.data, bytes.size);
    if (!IsListed(description) || !HasAcceptedVersion(description)) return;
    // Without a readable "GUID" both identifiers are all zero bytes.
    ComponentGUIDs ids;
    LibraryBytes guids = FindLibraryResource(library, "GUID", id);
    if (guids.data != nullptr) {
        // ids is assigned only when the parser returns, so kFailEndOfFile leaves it at zero and
        // the component is still registered; another failure ends the file's reading.
        std::optional<CaughtFailure> malformed =
            CatchFailure([&] { ids = ParseLibraryGUIDs(guids.data, guids.size); });
        if (malformed && malformed->code != kFailEndOfFile)
            RaiseFailure(malformed->code, malformed->message);
    }
    // Shown after the version check, unlike on the companion route, so a library whose listed
    // components are all refused shows alerts but no status.
    ShowStatusOnce();
    LibraryBytes privateData = FindLibraryResource(library, "Cmpp", id);
    TComponentRecord* record =
        FailIfNull(GetComponentRegistry())
            ->AddExternalComponent(description.family, description.name, description.component,
                                   module_, &ids.interfaceID, &ids.classID, description.secondName,
                                   privateData.data, privateData.size);
    Describe(record, description, id);
}

// Family and component must both match. A null filter lists everything, an empty one nothing.
bool ExtensionFileScan::IsListed(const ComponentDescription& description) const {
    if (scan_.filter == nullptr) return true;
    for (const RequiredComponentEntry& entry : *scan_.filter)
        if (entry.family == description.family && entry.component == description.component)
            return true;
    return false;
}

void ExtensionFileScan::ShowStatusOnce() {
    if (!statusShown_) GetComponentHooks().showStartupStatus(kStatusItem, status_.c_str());
    statusShown_ = true;
}

bool ExtensionFileScan::HasAcceptedVersion(const ComponentDescription& description) const {
    int16_t check = CheckComponentVersion(description.apiVersion, description.family, scan_.table,
                                          scan_.hostVersion);
    if (check == 0) return true;
    // A check of 1 also stands for a family missing from the table, so such a component gets the
    // newer alert too.
    GetFoundationHooks().alerts.showAlertWithParams(check < 0 ? kOlderAlert : kNewerAlert,
                                                    description.name, "", "", true);
    return false;
}

void ExtensionFileScan::Describe(TComponentRecord* record, const ComponentDescription& description,
                                 int16_t id) {
    // The record just made, not the first one of the same identifier: an unknown family
    // made none.
    FailIfNull(record);
    // Counted only once a record exists: when the third component of a file fails to register, the
    // count stays at 2.
    ++registered_;
    record->SetComment(description.comment);
    record->SetVersion(description.version);
    record->SetResourceID(id);
}
