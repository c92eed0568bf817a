/*
 * Searches the extension folder under the program's folder and registers the components found
 * there. DiscoverExtensions gathers the host's version limits and the optional filter in one
 * DiscoveryScan, which the whole walk shares without changing it. ScanExtensionFolder descends
 * into subfolders, and ScanExtensionFile reads one file and gives its module to the registry if
 * anything was registered. The registry must exist beforehand. The required list is read
 * separately, so it can filter the walk and then be checked against the registry.
 */
#include "components/ExtensionDiscovery.h"

#include <memory>
#include <optional>
#include <string>

#include "components/ComponentRegistry.h"
#include "components/ExtensionFileCheck.h"
#include "components/ExtensionFileScan.h"
#include "components/ExtensionModule.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/files/RFolderIterator.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/ValueRecords.h"
#include "platform/toolbox/ToolboxClient.h"
#include "winsys/api/WinFiles.h"

namespace {

constexpr int16_t kHostResources = 1000;
constexpr uint32_t kExtensionFileType = FourCharCode("KVEX");
constexpr int16_t kStartupTexts = 3810;
constexpr int16_t kScanningText = 9;
constexpr int16_t kScanningRequiredText = 12;
constexpr int16_t kFolderNames = 9950;
constexpr size_t kStatusLimit = 37;
constexpr size_t kStatusCut = 33;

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

std::string StatusText(bool filtered, const char* fileName) {
    RString255 prefix;
    ReadResourceString(prefix, kStartupTexts, filtered ? kScanningRequiredText : kScanningText);
    std::string text = std::string(prefix.GetBuffer()) + fileName;
    // A text of 37 bytes stays whole; one of 38 becomes 33 bytes and three dots, 36 in all.
    if (text.size() > kStatusLimit) text = text.substr(0, kStatusCut) + "...";
    return text;
}

void ScanExtensionFolder(const char* folderPath, const DiscoveryScan& scan);

void ScanExtensionFile(const RFileSpec& file, const DiscoveryScan& scan) {
    RString255 path, name;
    file.GetFullPath(path);
    file.GetName(name);
    // Comes before the module object is made; a file that does not pass is skipped without a
    // failure.
    if (!IsTrustedLibrary(path.GetBuffer())) return;
    auto module = std::make_unique<ExtensionModule>(path.GetBuffer());
    // Holds a plain pointer to the module. Being declared after it, the reader is destroyed first
    // when the module stays here.
    ExtensionFileScan reading(scan, module.get(),
                              StatusText(scan.filter != nullptr, name.GetBuffer()));
    std::optional<CaughtFailure> failure = CatchFailure([&] { reading.ReadComponents(); });
    // A file can register components and fail afterwards. Its module is then adopted before the
    // failure is looked at; with none registered, the module is freed on return.
    if (reading.GetRegisteredCount() > 0) GetComponentRegistry()->AdoptModule(std::move(module));
    if (failure && !EndsOnlyTheFile(failure->code)) RaiseFailure(failure->code, failure->message);
}

void ScanExtensionFolder(const char* folderPath, const DiscoveryScan& scan) {
    // Subfolders enter through this function as well, so each of them has to pass the same test.
    if (!IsTrustedExtensionFolder(folderPath)) return;
    std::unique_ptr<RFolderIterator> iterator(
        FailIfNull(NewFolderIterator(folderPath, kExtensionFileType)));
    // One file object serves the whole folder and is refilled by First and Next. A nested call
    // makes its own iterator and file object, so the outer walk keeps its place.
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
        // A length equal to the buffer size means the path was cut, so it is not used.
        if (length > 0 && length < sizeof executable) path = executable;
        // Keeps everything up to the last backslash. Without one, npos + 1 wraps to 0 and the path
        // becomes empty.
        path.erase(path.find_last_of('\\') + 1);
    }
    return path;
}

}  // namespace

// Answers 0 for a version that fits, 1 for one too new or a family not in the table, and -1 for
// one too old. With host version 5 and lowest version 3, 6 gives 1, 3 to 5 give 0 and 2 gives -1.
// The first entry of the family decides; later ones are not looked at.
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
    DiscoveryScan scan;
    Resource table = RequiredResource(FourCharCode("APIL"), kHostResources);
    // The parser copies the numbers out, so the table does not depend on the resource afterwards.
    scan.table = ParseHostApiTable(table->data, table->size);
    Resource version = RequiredResource(FourCharCode("APIV"), kHostResources);
    scan.hostVersion = ParseHostApiVersion(version->data, version->size);
    // Only the pointer is kept, so the caller's list must last until this call returns; null means
    // no filter.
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
    // Entries whose required field is 0 are passed over, so a list without required entries
    // succeeds even when there is no registry.
    for (const RequiredComponentEntry& entry : list)
        if (entry.required != 0 &&
            (registry == nullptr ||
             registry->FindComponent(entry.family, entry.component) == nullptr))
            return false;
    return true;
}
