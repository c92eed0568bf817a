#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/application/RApplication.h"
#include "hostapi/PlugInBlocks.h"
#include "images/app/ImagePreferences.h"
#include "images/enhance/EnhanceSettings.h"

class ImageMemoryManager;
class PlugInRecord;
class RBehavior;
class RView;
class TileCache;
class TMovieReference;
class TMovieWriter;

// The application layer of the image module, between the framework's application and
// the program's own: it owns the image memory manager and the tile cache, the plug-in
// lists by kind, the movie kinds and writers, the image preferences and the plug-in
// menus; it decides which document a file becomes and which file types the dialogs offer.
//
// Start-up: InitApplication makes the memory manager and registers the classes and
// document kinds; after the preferences are read, OpenStatusBar makes the tile cache in
// the scratch folder, scans the plug-ins (alert 1006 and the silent failure when no format
// plug-in is found) and builds the plug-in menus. The derived application chooses the
// menu layout before start-up (UseMenuLayout).
//
// The plug-in menu holds its own items, then a separator, Acquire (submenu 107), Export
// (submenu 108), a separator and the filter category submenus; with flat menus only the
// separator and the two plain items. Every new bar gets them again (InstallWindowMenus).
class TImageApplication : public RApplication {
public:
    static constexpr int16_t kPlugInMenuID = 33;
    static constexpr int16_t kSecondLayoutPlugInMenuID = 45;
    // The second menu bars that close the program's bar: the plug-in menu, then Window.
    static constexpr int16_t kPlugInMenuBarID = 129;
    static constexpr int16_t kSecondLayoutPlugInMenuBarID = 130;
    static constexpr int16_t kAcquireMenuID = 107;
    static constexpr int16_t kExportMenuID = 108;
    static constexpr uint32_t kImageDocumentKind = 0x696D6167;  // 'imag'
    static constexpr uint32_t kMovieDocumentKind = 0x6D6F7669;  // 'movi'
    static constexpr uint32_t kAnyType = 0x2A2A2A2A;            // '****'
    static constexpr int16_t kUnknownKindFailure = static_cast<int16_t>(35527 - 65536);
    static constexpr int32_t kSmallestAllowance = 0x8000;
    static constexpr int32_t kLargestAllowance = 0x100000;

    explicit TImageApplication(RPlatformShell* shell = nullptr);
    ~TImageApplication() override;

    // RApplication
    void Free() override;
    bool DoMenuCommand(int32_t number) override;
    // The quit that found documents at work, after their queued work: their threads get
    // the given number of turns, then the quit asks and quits.
    void QuitAfterAWait(int turns);
    void PrepareMenus() override;
    void InitApplication(uint32_t mainFileType, uint32_t signature) override;
    // The post-start-up step: tile cache, plug-in scan, menus.
    void OpenStatusBar() override;
    RDocument* FindDocumentForFile(RFileSpec* file) override;
    int32_t GetOpenKind(RFileSpec* file) override;
    void GetFileTypes(int32_t kind, PointerList* list) override;
    void ChooseFileTypes(int32_t kind, PointerList* list, uint32_t* defaultType) override;
    void SetDefaultFileType(int32_t kind, uint32_t type) override;
    RDocument* NewDocument(int32_t kind, RFileSpec* file, uint32_t type) override;
    void ReportFailure(int16_t code, int32_t message) override;
    // The Preferences command.
    void AppHookG() override { EditPreferences(); }
    void ApplyDefaultFrame() override;
    void WritePreferences(RStream& stream) override;
    void ReadPreferences(RStream& stream) override;
    // The framework's menus, then the plug-in menus again in their form: hierarchical
    // always, flat once they were first built.
    void InstallWindowMenus(RMenuBar& bar) override;

    // Frees tiles of every cache until there is room; false when that fails.
    virtual bool MakeRoomFor(int64_t bytes, int64_t* freed);
    virtual void EditPreferences();
    virtual void ImageLayerHook() {}
    virtual void SetScratchFolder(const RString& path);
    virtual bool SupportsMovies() { return true; }
    virtual RDocument* NewImageDocument(RFileSpec* file, PlugInRecord* format, bool batch);
    // Raises 35527.
    virtual void RaiseUnknownKind();
    virtual void InstallBatchEnhancement();
    virtual void RemoveBatchEnhancement();

    // Plug-ins and movies.
    void ScanPlugIns(const RString& path);
    PlugInRecord* FindFormatByType(uint32_t type) const;
    PlugInRecord* FindFormatByExtension(const RFileSpec& file) const;
    TMovieReference* FindMovieKindByType(uint32_t type) const;
    TMovieWriter* FindMovieWriterByType(uint32_t type) const;
    TMovieReference* FindMovieKindForFile(const RFileSpec& file) const;
    TMovieWriter* GetDefaultMovieWriter() const;
    // From 1 MB down by halves, the first size the memory manager makes room for; 0 below
    // 32 KB.
    int32_t GetPlugInMemoryAllowance();
    void AddImageFileTypes(int32_t kind, PointerList* list) const;
    // Kinds 21 and 22 the movie kinds' types (all extensions), others the writers' (the
    // first extension only).
    void AddFileTypesOfMovies(int32_t kind, PointerList* list) const;
    // Document windows show unless documents are opened for maps, which clear this.
    bool ShowsDocumentWindows() const { return showsDocumentWindows_ != 0; }
    void SetShowsDocumentWindows(bool shows) { showsDocumentWindows_ = shows ? 1 : 0; }

    // Menus.
    void BuildPlugInMenus(RMenuBar& bar);
    void BuildFlatPlugInMenus();
    void EnableFilterCommands(bool enable);
    // The plug-in menu of the UI settings' menu layout: 33, or 45 with the second layout.
    static int16_t PlugInMenuIDForLayout();
    // What the derived application does before start-up: takes the plug-in menu of the
    // layout and, as the second menu bar, the bar that holds it.
    void UseMenuLayout();
    int16_t GetPlugInMenuID() const { return plugInMenuID_; }
    int16_t GetPlugInMenuBaseCount() const { return plugInMenuBaseCount_; }
    bool ArePlugInMenusStale() const { return plugInMenusStale_ != 0; }

    // The temporary folder on the scratch path's volume.
    void GetScratchFolderPath(RString& path) const;
    // The program's folder followed by the plug-in folder's name and '\'.
    void GetBuiltInPlugInFolder(RString& path);

    TileCache* GetTileCache() const { return tileCache_; }
    ImageMemoryManager* GetMemoryManager() const { return memoryManager_; }
    PointerList& GetAcquirePlugIns() { return acquirePlugIns_; }
    PointerList& GetExportPlugIns() { return exportPlugIns_; }
    PointerList& GetFilterPlugIns() { return filterPlugIns_; }
    PointerList& GetFormatPlugIns() { return formatPlugIns_; }
    const PointerList& GetMovieKinds() const { return movieKinds_; }
    const PointerList& GetMovieWriters() const { return movieWriters_; }
    PlugInRecord* GetLastFilter() const { return lastFilter_; }
    void SetLastFilter(PlugInRecord* filter) { lastFilter_ = filter; }
    PlugInHandle GetLastFilterParameters() const { return lastFilterParameters_; }
    void SetLastFilterParameters(PlugInHandle parameters);
    // The image settings used last, for repeating them on another image.
    bool HasLastSettings() const { return lastSettingsValid_ != 0; }
    const EnhanceSettings& GetLastSettings() const { return lastSettings_; }
    void SetLastSettings(const EnhanceSettings& settings) {
        lastSettings_ = settings;
        lastSettings_.document = nullptr;
        lastSettingsValid_ = 1;
    }
    ImagePreferences& GetPreferences() { return preferences_; }
    RDocument* GetLastCreatedDocument() const { return lastCreatedDocument_; }
    void SetAlwaysNewDocument(bool always) { alwaysNewDocument_ = always ? 1 : 0; }
    // The image layer makes no document for New: its item stays disabled until a derived
    // application that makes them says so.
    void SetMakesNewDocuments(bool makes) { makesNewDocuments_ = makes; }
    RBehavior* GetBatchEnhancement() const { return batchEnhancement_; }

    // Process-wide: the last open and save types and the default still and movie types.
    static uint32_t GetLastOpenFileType();
    static void SetLastOpenFileType(uint32_t type);
    static uint32_t GetLastSaveFileType();
    static void SetLastSaveFileType(uint32_t type);
    static uint32_t GetDefaultMovieType();
    static uint32_t GetDefaultStillType();

protected:
    // Raises 35527 when the kind has no movie document maker or no movie kind reads it.
    RDocument* NewMovieDocument(RFileSpec* file, uint32_t type, bool generic);
    void RebuildMovieLists();
    void AddFileTypesOfFormats(int32_t kind, PointerList* list) const;
    void ClearPlugInMenuItems();
    void FillPlugInSubmenu(RMenuBar& bar, int16_t menuID, const PointerList& plugIns);
    void BuildFilterSubmenus(RMenuBar& bar);
    bool QuitWaitsForDocuments();
    void DisposePlugInLists();
    void DisposeMovieLists();
    void EndImageModule();

    TileCache* tileCache_ = nullptr;
    ImageMemoryManager* memoryManager_ = nullptr;
    PointerList acquirePlugIns_;
    PointerList exportPlugIns_;
    PointerList filterPlugIns_;
    PointerList formatPlugIns_;
    PointerList movieKinds_;
    PointerList movieWriters_;
    PlugInRecord* lastFilter_ = nullptr;
    PlugInHandle lastFilterParameters_ = nullptr;
    EnhanceSettings lastSettings_;
    uint8_t lastSettingsValid_ = 0;
    ImagePreferences preferences_;
    uint8_t plugInMenusStale_ = 1;
    int16_t plugInMenuBaseCount_ = 0;
    bool plugInMenuBaseTaken_ = false;
    RDocument* lastCreatedDocument_ = nullptr;
    uint8_t alwaysNewDocument_ = 0;
    bool makesNewDocuments_ = false;
    uint8_t showsDocumentWindows_ = 1;
    RBehavior* batchEnhancement_ = nullptr;
    int16_t plugInMenuID_ = kPlugInMenuID;
    bool ended_ = false;
    bool quitDeferred_ = false;
};

// The running image application; null when the application is another.
TImageApplication* GetImageApplication();
