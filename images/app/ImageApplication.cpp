/*
 * Builds, rescans and tears down the application's image state: memory manager, tile cache,
 * plug-in lists and the movie lists derived from them. InitApplication makes the memory manager
 * and a default plug-in path; OpenStatusBar needs both to make the cache, scan the plug-ins and
 * fill the menus. ScanPlugIns replaces the plug-in lists, then the movie lists and the
 * program-wide file types that follow from them. Movie prototypes can refer to format records, so
 * they are always deleted first. EndImageModule does the teardown once, whether Free or the
 * destructor gets there first.
 */
#include "images/app/ImageApplication.h"

#include <memory>

#include "foundation/events/RBehavior.h"
#include "foundation/events/RCommand.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/threads/CoThreads.h"
#include "images/ImageMemoryManager.h"
#include "images/PersistentImageCaches.h"
#include "images/ImagePools.h"
#include "images/TileCache.h"
#include "images/app/ImageAlerts.h"
#include "images/app/ImageLayerMakers.h"
#include "images/movies/MovieReference.h"
#include "images/movies/MovieWriter.h"
#include "images/plugins/PlugInHandles.h"
#include "images/plugins/PlugInRecord.h"
#include "images/plugins/PlugInScan.h"
#include "platform/files/Win32Volumes.h"
#include "platform/shell/RPlatformShell.h"

namespace {

constexpr int16_t kImageTexts = 6500;
constexpr int16_t kScratchPrefixItem = 1;
constexpr int16_t kPlugInFolderItem = 9;
constexpr int16_t kDocumentKindNames = 6008;
constexpr int16_t kNoFormatPlugInAlert = 1006;
constexpr int16_t kFewestTiles = 16;
// The largest value int16_t holds, so a higher limit needs a wider type. At 0x4000 bytes a tile,
// the lower limit of 16 tiles comes to 256 KB.
constexpr int16_t kMostTiles = 0x7FFF;
constexpr int32_t kTileBytes = 0x4000;
constexpr uint32_t kAcquireKind = 0x3842414D;  // '8BAM'
constexpr uint32_t kExportKind = 0x3842454D;   // '8BEM'
constexpr uint32_t kFilterKind = 0x3842464D;   // '8BFM'
constexpr uint32_t kFormatKind = 0x38424946;   // '8BIF'
constexpr uint32_t kBitmapType = 0x424D5000;   // 'BMP' and a zero byte
constexpr uint32_t kAVIType = 0x41564900;      // 'AVI' and a zero byte

// Kept outside the object because static accessors serve them; InitApplication sets all three back
// to these values.
uint32_t gLastOpenFileType = kBitmapType;
uint32_t gLastSaveFileType = kBitmapType;
uint32_t gDefaultMovieType = kAVIType;

// A failure raised by either call is swallowed and leaves the answer false, so OpenStatusBar falls
// back on the built-in folder instead of stopping start-up.
bool IsFolder(const RString& path) {
    std::unique_ptr<RFileSpec> folder(NewFileSpec());
    if (folder == nullptr) return false;
    bool exists = false;
    CatchFailure([&] {
        folder->SetPath(path.GetBuffer(), true);
        exists = folder->Exists();
    });
    return exists;
}

// Keeps a '\' that is already there, so joined paths get no double one; an empty path becomes a
// lone '\'.
void AppendBackslash(RString& path) {
    if (path.GetByteLength() == 0 || path.GetBuffer()[path.GetByteLength() - 1] != '\\')
        path.AppendChar('\\');
}

// The list hands its items back as void pointers, so T must be the type they were appended as; the
// compiler cannot notice a wrong one.
template <typename T>
void DeleteAll(PointerList& list) {
    list.DisposeAll([](void* item) { delete static_cast<T*>(item); });
}

}  // namespace

TImageApplication* GetImageApplication() {
    // A null from GetApplication passes through the cast as null too.
    return dynamic_cast<TImageApplication*>(GetApplication());
}

uint32_t TImageApplication::GetLastOpenFileType() {
    return gLastOpenFileType;
}

void TImageApplication::SetLastOpenFileType(uint32_t type) {
    gLastOpenFileType = type;
}

uint32_t TImageApplication::GetLastSaveFileType() {
    return gLastSaveFileType;
}

void TImageApplication::SetLastSaveFileType(uint32_t type) {
    gLastSaveFileType = type;
}

uint32_t TImageApplication::GetDefaultMovieType() {
    return gDefaultMovieType;
}

uint32_t TImageApplication::GetDefaultStillType() {
    return kBitmapType;
}

TImageApplication::TImageApplication(RPlatformShell* shell) : RApplication(shell) {}

TImageApplication::~TImageApplication() {
    // Does nothing after Free. When it does run, the derived part is already gone, so the virtual
    // calls inside reach this class's versions; a derived ImageLayerHook is reached by way of
    // Free.
    EndImageModule();
}

// Quit's order: the batch behaviour, the hook, the last command, the memory manager
// (and with it every tile cache); then the lists, which nothing uses any more.
void TImageApplication::EndImageModule() {
    if (ended_) return;
    // Set before the teardown, so a call that comes back here while things are being deleted
    // returns at once.
    ended_ = true;
    RemoveBatchEnhancement();
    // A derived hook still finds the memory manager, the tile cache and the plug-in lists in place
    // here.
    ImageLayerHook();
    if (RCommand* last = GetLastCommand()) {
        // Taken out of the application before the delete, so the command's destructor cannot meet
        // it as the last command.
        ClearLastCommand();
        delete last;
    }
    // The persistent caches were made on this manager and tile cache, so they are dropped while
    // both still exist.
    ForgetPersistentImageCaches();
    delete memoryManager_;
    memoryManager_ = nullptr;
    // Only cleared: the cache went with the manager, and a delete here would free it twice.
    tileCache_ = nullptr;
    DisposeMovieLists();
    DisposePlugInLists();
    SetLastFilterParameters(nullptr);
}

void TImageApplication::Free() {
    EndImageModule();
    RApplication::Free();
}

void TImageApplication::InitApplication(uint32_t mainFileType, uint32_t signature) {
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        RApplication::InitApplication(mainFileType, signature);
        RegisterImagePools();
        // Only a default. Preferences read before OpenStatusBar may replace it, and OpenStatusBar
        // returns to it when the folder they name is not there.
        GetBuiltInPlugInFolder(preferences_.plugInPath);
        RString255 prefix;
        ReadResourceString(prefix, kImageTexts, kScratchPrefixItem);
        delete memoryManager_;
        memoryManager_ = new ImageMemoryManager(prefix.GetBuffer());
        gDefaultMovieType = kAVIType;
        gLastOpenFileType = kBitmapType;
        gLastSaveFileType = kBitmapType;
        plugInMenusStale_ = preferences_.hierarchicalMenus;
        RString255 name;
        ReadResourceString(name, kDocumentKindNames, 1);
        RegisterDocumentType(kImageDocumentKind, name.GetBuffer());
        ReadResourceString(name, kDocumentKindNames, 2);
        RegisterDocumentType(kMovieDocumentKind, name.GetBuffer());
    });
    if (!failure) return;
    // The real failure is shown here, then a silent one is raised in its place: the caller still
    // sees start-up fail, but the user gets no second message.
    ReportFailure(failure->code, failure->message);
    RaiseSilentFailure();
}

void TImageApplication::OpenStatusBar() {
    RString255 folder;
    GetScratchFolderPath(folder);
    tileCache_ =
        new TileCache(memoryManager_, folder.GetBuffer(), kFewestTiles, kMostTiles, kTileBytes);
    MakePersistentImageCaches(*memoryManager_, folder.GetBuffer(), tileCache_);
    if (!IsFolder(preferences_.plugInPath)) GetBuiltInPlugInFolder(preferences_.plugInPath);
    // May raise the silent failure, and then no menus are built. The menus are filled from the
    // lists this scan makes, so it has to come first.
    ScanPlugIns(preferences_.plugInPath);
    RApplication::OpenStatusBar();
    if (preferences_.hierarchicalMenus != 0) {
        if (RMenuBar* bar = GetMainMenuBar()) BuildPlugInMenus(*bar);
    } else {
        BuildFlatPlugInMenus();
    }
}

void TImageApplication::GetBuiltInPlugInFolder(RString& path) {
    RString255 folder;
    GetProgramFileName(folder, false);
    AppendBackslash(folder);
    RString255 name;
    ReadResourceString(name, kImageTexts, kPlugInFolderItem);
    folder.Append(name);
    AppendBackslash(folder);
    // The caller's path is written only here, so a failure on the way leaves it unchanged. A
    // program in C:\App with the folder name Plugs gives C:\App\Plugs\.
    path.Assign(folder);
}

void TImageApplication::ScanPlugIns(const RString& path) {
    RString255 builtIn;
    GetBuiltInPlugInFolder(builtIn);
    RString255 builtInUpper(builtIn);
    builtInUpper.ToUpper();
    RString255 given(path);
    given.ToUpper();
    const bool givenHoldsBuiltIn = given.GetByteLength() > 0 && builtInUpper.Find(given, 1) != 0;
    // The built-in folder named in other letters is scanned under its own spelling.
    const RString255 scanned(StringsEqual(given, builtInUpper) ? builtIn : path);
    lastFilter_ = nullptr;  // it was a record of the old filter list
    // Image-sequence prototypes hold format records: they go before the records do.
    DisposeMovieLists();
    PointerList* lists[] = {&acquirePlugIns_, &exportPlugIns_, &filterPlugIns_, &formatPlugIns_};
    // Runs parallel to lists: the first kind belongs to the acquire list, and so on. A new kind
    // goes into both at the same place, and the count 4 below grows with them.
    static constexpr uint32_t kKinds[] = {kAcquireKind, kExportKind, kFilterKind, kFormatKind};
    for (PointerList* list : lists) DisposePlugInRecords(*list);
    if (!givenHoldsBuiltIn) ScanPlugInFolderForKinds(lists, kKinds, 4, builtIn.GetBuffer());
    ScanPlugInFolderForKinds(lists, kKinds, 4, scanned.GetBuffer());
    if (formatPlugIns_.Count() == 0) {
        AskAlert(kNoFormatPlugInAlert);
        RaiseSilentFailure();
    }
    RebuildMovieLists();
    // The program-wide list gets this layer's types once, however often the scan runs.
    PointerList* types = GetRegisteredFileTypes();
    if (types == nullptr) {
        types = new PointerList;
        SetRegisteredFileTypes(types);
    }
    // Walks down because a removal moves up the entries behind it: taking out entry 3 of 5 shifts
    // only 4 and 5, which have been looked at. Types of other document kinds stay.
    for (int32_t i = types->Count(); i >= 1; --i) {
        auto* record = static_cast<FileTypeRecord*>(types->At(i));
        const uint32_t kind = record->GetDocumentKind();
        if (kind != kImageDocumentKind && kind != kMovieDocumentKind) continue;
        types->Remove(record);
        delete record;
    }
    // Kind 0 takes the formats whether they read or write, and the movie writers' types rather
    // than the movie kinds'.
    AddImageFileTypes(0, types);
}

// Refills both lists with prototypes, AVI first, then image sequences for each suitable format. A
// maker that is not installed or answers null adds nothing, so the two lists need not match in
// length.
void TImageApplication::RebuildMovieLists() {
    DisposeMovieLists();
    if (!SupportsMovies()) return;
    const ImageLayerMakers& makers = GetImageLayerMakers();
    if (makers.newAVIMovieWriter != nullptr)
        if (TMovieWriter* writer = makers.newAVIMovieWriter()) movieWriters_.Append(writer);
    if (makers.newAVIMovie != nullptr)
        if (TMovieReference* movie = makers.newAVIMovie()) movieKinds_.Append(movie);
    for (int32_t i = 1; i <= formatPlugIns_.Count(); ++i) {
        const auto& format = *static_cast<PlugInRecord*>(formatPlugIns_.At(i));
        // Reading, writing and RGB are all required, even for the movie kind that is only a
        // reader's prototype.
        if (!format.CanRead() || !format.CanWrite() || !format.WritesRGB()) continue;
        if (makers.newImageSequenceWriter != nullptr)
            if (TMovieWriter* writer = makers.newImageSequenceWriter(format))
                movieWriters_.Append(writer);
        if (makers.newImageSequenceMovie != nullptr)
            if (TMovieReference* movie = makers.newImageSequenceMovie(format))
                movieKinds_.Append(movie);
    }
}

void TImageApplication::DisposePlugInLists() {
    lastFilter_ = nullptr;
    for (PointerList* list : {&acquirePlugIns_, &exportPlugIns_, &filterPlugIns_, &formatPlugIns_})
        DisposePlugInRecords(*list);
}

void TImageApplication::DisposeMovieLists() {
    DeleteAll<TMovieWriter>(movieWriters_);
    DeleteAll<TMovieReference>(movieKinds_);
}

void TImageApplication::SetLastFilterParameters(PlugInHandle parameters) {
    // The application owns the handle it is given. Setting the same one again must not dispose of
    // it, and setting null just frees the old one.
    if (lastFilterParameters_ != nullptr && lastFilterParameters_ != parameters)
        DisposePlugInHandle(lastFilterParameters_);
    lastFilterParameters_ = parameters;
}

void TImageApplication::ReportFailure(int16_t code, int32_t message) {
    // Only cancels stay unshown: the silent failure and a plug-in's or the user's cancel.
    if (code == 1 || code == kFailUserCancelled || message == kSilentCancelMessage) return;
    RApplication::ReportFailure(code, message);
}

// Answers false before InitApplication and after the teardown, when there is no manager, and
// leaves freed unwritten then. A failure raised while freeing also counts as no room.
bool TImageApplication::MakeRoomFor(int64_t bytes, int64_t* freed) {
    bool room = false;
    if (memoryManager_ == nullptr) return false;
    CatchFailure([&] { room = memoryManager_->FreeUntilRoomFor(nullptr, bytes, freed); });
    return room;
}

int32_t TImageApplication::GetPlugInMemoryAllowance() {
    // Tries six sizes: 1048576, 524288, 262144, 131072, 65536 and 32768. The next half, 16384, is
    // below the smallest and ends the loop.
    for (int32_t size = kLargestAllowance; size >= kSmallestAllowance; size /= 2)
        if (MakeRoomFor(size, nullptr)) return size;
    return 0;
}

void TImageApplication::GetScratchFolderPath(RString& path) const {
    // An empty scratch path means no volume was chosen; the first fixed drive serves then, and
    // having none is an I/O failure.
    if (preferences_.scratchPath.GetByteLength() == 0) {
        if (!GetFirstFixedDriveTempFolder(path)) RaiseFailure(kFailIO, 0);
        return;
    }
    GetTempFolderPath(preferences_.scratchPath.GetBuffer(), path);
}

void TImageApplication::SetScratchFolder(const RString& path) {
    // Before OpenStatusBar there is no cache to move; it will take its folder from the
    // preferences, which this method does not change.
    if (tileCache_ == nullptr) return;
    // A volume whose folder cannot be made keeps the folder the cache has.
    RString255 folder;
    if (!CatchFailure([&] { GetTempFolderPath(path.GetBuffer(), folder); }))
        tileCache_->SetFolder(folder.GetBuffer());
}

void TImageApplication::InstallBatchEnhancement() {
    // Removing the old one first keeps at most one behaviour attached; without a maker the
    // application ends up with none.
    RemoveBatchEnhancement();
    const ImageLayerMakers& makers = GetImageLayerMakers();
    if (makers.newBatchEnhancement == nullptr) return;
    batchEnhancement_ = makers.newBatchEnhancement();
    AddBehavior(batchEnhancement_);
}

void TImageApplication::RemoveBatchEnhancement() {
    if (batchEnhancement_ == nullptr) return;
    // Detached before the delete, so the application never holds a deleted behaviour.
    RemoveBehavior(batchEnhancement_);
    delete batchEnhancement_;
    batchEnhancement_ = nullptr;
}
