/*
 * Finds plug-in entries in library files and later loads the library of a chosen one. A scan walks
 * a folder tree, opens each file that passes the filter and the file checks as data, and pairs its
 * numbered description resources with name resources of the wanted kinds. The resulting records
 * copy what they need, so the library is freed right after its scan. Running a plug-in is a
 * separate step that starts from the record's path and entry number, and its library stays loaded
 * until UnloadPlugIn.
 */
#include "images/plugins/PlugInScan.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentHooks.h"
#include "components/ExtensionFileCheck.h"
#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/files/RFolderIterator.h"
#include "foundation/resources/ResourceStrings.h"
#include "images/plugins/PlugInRecord.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinModules.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr int16_t kStartupTexts = 3810;
constexpr int16_t kPlugInStatusText = 8;
constexpr int16_t kStatusItem = 8;
constexpr const char* kMarkerType = "_KORVELINPLUGIN";
constexpr int32_t kNameOffset = 2;

// A view into the loaded library, valid until FreeLibrary. It tests true when the resource was
// found, even if its size is 0.
struct ResourceBytes {
    const uint8_t* data = nullptr;
    int32_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

ResourceBytes FindBytes(HMODULE library, const char* type, int16_t id) {
    HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(static_cast<uint16_t>(id)), type);
    if (found == nullptr) return {};
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(library, found)));
    return {data, data != nullptr ? static_cast<int32_t>(SizeofResource(library, found)) : 0};
}

// The name at byte 2, up to its NUL or the end of the data.
std::string NameOf(const ResourceBytes& bytes) {
    // With nothing behind the two leading bytes the name is empty. The bytes 0 0 'B' 'l' 'u' 'r' 0
    // give "Blur".
    if (bytes.size <= kNameOffset) return {};
    const auto* text = reinterpret_cast<const char*>(bytes.data + kNameOffset);
    size_t room = static_cast<size_t>(bytes.size - kNameOffset);
    const void* end = std::memchr(text, 0, room);
    return std::string(text, end != nullptr ? static_cast<const char*>(end) - text : room);
}

// What one kind of entry goes to.
struct KindScan {
    PointerList& list;
    uint32_t kind;
    // The resource type under which this kind's names are stored, built once per scan by NameType.
    std::string nameType;
};

// What stays the same during a walk; it is handed down by reference through the folders and files.
struct FileScan {
    std::vector<KindScan> kinds;
    std::string statusPrefix;
    // The folder iterator's type: the kind when there is one, else every file.
    uint32_t IteratorType() const { return kinds.size() == 1 ? kinds[0].kind : kAnyFileType; }
};

// The kind's four characters behind an underscore: 0x41424344 gives "_ABCD".
std::string NameType(uint32_t kind) {
    char code[5] = {static_cast<char>(kind >> 24), static_cast<char>(kind >> 16),
                    static_cast<char>(kind >> 8), static_cast<char>(kind), 0};
    return std::string("_") + code;
}

void AddEntry(const FileScan& scan, const KindScan& kind, const char* path, int16_t entry,
              const ResourceBytes& pimi, const std::string& name, bool marker) {
    // Tested before the record is made, so an entry skipped here is not shown as a status either.
    if (name.size() > static_cast<size_t>(kPlugInNameLimit)) return;
    PlugInRecord* record = nullptr;
    // A category over 31 characters is refused by the record: the entry is skipped.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        // The category is passed empty because the record reads it from the resource bytes itself.
        record = new PlugInRecord(path, name.c_str(), "", kind.kind, entry, pimi.data, pimi.size,
                                  marker);
    });
    if (failure) {
        if (failure->code != kFailStringTooLong) RaiseFailure(failure->code, failure->message);
        return;
    }
    if (auto show = GetComponentHooks().showStartupStatus)
        show(kStatusItem, (scan.statusPrefix + name).c_str());
    PointerList& list = kind.list;
    // Grows by a sixteenth plus 10, so a long scan does not reserve for each entry: capacity 0
    // becomes 10, and 160 becomes 180.
    if (list.Count() == list.Capacity()) list.Reserve(list.Capacity() + list.Capacity() / 16 + 10);
    list.Append(record);
}

// Takes over the library and frees it on success and failure alike. A null library, from a file
// that could not be loaded, adds nothing.
void ScanPlugInLibrary(const FileScan& scan, const char* path, HMODULE library) {
    if (library == nullptr) return;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        // The file is read once for every kind asked, each kind's entries in entry order.
        for (const KindScan& kind : scan.kinds) {
            // Ids count up from 1, and the first missing "PIMI" ends the kind, while a missing
            // name only skips that entry. With "PIMI" 1 to 3 and names 1 and 3, entries 1 and 3
            // are added. The entry > 0 test ends the loop when the 16-bit counter wraps after
            // 32767.
            for (int16_t entry = 1; entry > 0; ++entry) {
                ResourceBytes pimi = FindBytes(library, "PIMI", entry);
                if (!pimi) break;
                ResourceBytes name = FindBytes(library, kind.nameType.c_str(), entry);
                if (!name) continue;
                bool marker = static_cast<bool>(FindBytes(library, kMarkerType, entry));
                AddEntry(scan, kind, path, entry, pimi, NameOf(name), marker);
            }
        }
    });
    // Has to come after the last use of the resource bytes, which lie inside the library. The
    // failure is raised only after this, so the library is not left loaded.
    FreeLibrary(library);
    if (failure) RaiseFailure(failure->code, failure->message);
}

std::string WithSeparator(const char* folderPath) {
    std::string folder = folderPath;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// Walks the folder tree as the platform's folder iterator would (the same entries, in the
// same order, depth first), but from the open folder's listing: a file needs no look-up
// before it is opened, and its checks run on what was opened.
void ScanTree(const FileScan& scan, const char* root, const char* folderPath) {
    // The root is passed on unchanged at each depth, so a file deep in the tree is still checked
    // against the folder where the walk began. A folder that cannot be opened is passed over
    // without a failure.
    const TrustedFolder folder = OpenTrustedFolderUnder(root, folderPath);
    if (!folder.IsOpen()) return;
    const FileTypeRecord* filter = FolderFilterRecord(scan.IteratorType());
    const std::string prefix = WithSeparator(folderPath);
    for (const FolderEntryName& entry : ListFolderEntryNames(folder.descriptor.Get())) {
        std::string path = prefix + entry.name;
        // A folder's path gets a separator added before the next level, so one more byte is
        // counted for it. Longer paths are skipped.
        const size_t room = path.size() + (entry.isFolder ? 1 : 0);
        if (room > static_cast<size_t>(kFileSpecPathLimit) ||
            !FolderEntryPasses(filter, entry.name.c_str(), entry.isFolder))
            continue;
        if (entry.isFolder)
            ScanTree(scan, root, (path + '\\').c_str());
        else if (OpenedLibrary library =
                     OpenTrustedLibraryInFolder(root, folder, entry.name, entry.isLink, path);
                 library.IsOpen())
            ScanPlugInLibrary(
                scan, path.c_str(),
                LoadDataLibraryFromDescriptor(library.Descriptor(), library.Size(), path.c_str()));
    }
}

}  // namespace

void ScanPlugInFolder(PointerList& list, const char* folderPath, uint32_t kind) {
    // The single list and kind are passed as arrays of one.
    PointerList* lists[] = {&list};
    ScanPlugInFolderForKinds(lists, &kind, 1, folderPath);
}

// Both arrays must hold count elements, and the lists must outlive the call, since the scan keeps
// references to them.
void ScanPlugInFolderForKinds(PointerList* const* lists, const uint32_t* kinds, int32_t count,
                              const char* folderPath) {
    RString255 prefix;
    ReadResourceString(prefix, kStartupTexts, kPlugInStatusText);
    FileScan scan{{}, prefix.GetBuffer()};
    for (int32_t i = 0; i < count; ++i)
        scan.kinds.push_back(KindScan{*lists[i], kinds[i], NameType(kinds[i])});
    ScanTree(scan, folderPath, folderPath);
}

// Loading as a data file maps the resources without running the library's code.
void ReadPlugInEntries(PointerList& list, const char* path, uint32_t kind,
                       const char* statusPrefix) {
    ScanPlugInLibrary(FileScan{{KindScan{list, kind, NameType(kind)}}, statusPrefix}, path,
                      LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

void DisposePlugInRecords(PointerList& list) {
    // The list holds untyped pointers, so they are cast back for the record's destructor to
    // release the data and saved handle.
    list.DisposeAll([](void* record) { delete static_cast<PlugInRecord*>(record); });
}

void LoadPlugInEntry(const PlugInRecord& record, void*& library, PlugInEntryProc& entry) {
    // Cleared first, so the caller does not see old values if this raises.
    library = nullptr;
    entry = nullptr;
    // The file and its folder are checked again: either may have changed since the scan.
    std::string path = record.GetPath().GetBuffer();
    // The folder keeps its final separator: "C:\P\a.so" gives "C:\P\". Without a separator, npos +
    // 1 wraps to 0 and the folder is empty.
    std::string folder = path.substr(0, path.find_last_of('\\') + 1);
    HMODULE loaded = IsTrustedLibraryUnder(folder, path) ? LoadLibraryA(path.c_str()) : nullptr;
    if (loaded == nullptr) RaiseFailure(kFailOutOfMemory, 0);
    // Set before the entry is looked up. A missing entry is not raised here, so the caller then
    // holds a loaded library that it has to unload.
    library = loaded;
    entry = reinterpret_cast<PlugInEntryProc>(reinterpret_cast<void*>(
        GetProcAddress(loaded, PlugInEntryName(record.GetEntryNumber()).GetBuffer())));
}

void UnloadPlugIn(void* library) {
    if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}
