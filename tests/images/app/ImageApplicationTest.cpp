/*
 * Checks the image application's start-up, the room it makes in memory for plug-ins and the menus
 * it builds from them. A test copies built plug-in files into its own program folder, constructs
 * the application, runs the start-up calls and then reads the lists, caches and menu bar they
 * leave behind. Plug-in files and preferences have to be in place before OpenStatusBar, because
 * the scan and the menu build happen there. Registered file types, the memory budget and the noted
 * alerts outlive a single application, so they are cleared or set back between uses.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/memory/Memory.h"
#include "images/ImageMemoryManager.h"
#include "images/PersistentImage.h"
#include "images/PersistentImageCaches.h"
#include "images/TileCache.h"
#include "images/app/ImageApplication.h"
#include "images/plugins/PlugInRecord.h"
#include "images/plugins/PlugInScan.h"
#include "platform/files/Win32Volumes.h"
#include "tests/images/app/ImageApplicationTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "winsys/control/MemoryBudget.h"

namespace {

using image_app_test::ImageApplicationTest;
using Texts = std::vector<std::string>;

// Positions in a PointerList count from 1 to Count(). The cast is unchecked, so the list must hold
// PlugInRecords.
std::string PathOf(const PointerList& list, int32_t i) {
    return static_cast<PlugInRecord*>(list.At(i))->GetPath().GetBuffer();
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ImageApplicationStartup : public ImageApplicationTest {};

TEST_F(ImageApplicationStartup, StartsWithTheTileCacheInTheScratchFolderAndTheBuiltInPlugIns) {
    InstallBuiltIn("BmpFormat.so");
    TImageApplication& application = StartApplication();

    ASSERT_NE(application.GetMemoryManager(), nullptr);
    EXPECT_EQ(application.GetMemoryManager()->GetNamePrefix(), "VelmoraScratch");
    ASSERT_NE(application.GetTileCache(), nullptr);
    // The expected folder is worked out from the preference with GetTempFolderPath instead of
    // being spelled out, so the check holds whatever temporary folder the machine uses.
    RString255 scratch;
    GetTempFolderPath(application.GetPreferences().scratchPath.GetBuffer(), scratch);
    EXPECT_EQ(application.GetTileCache()->GetFolder(), scratch.GetBuffer());
    // 0x4000 is 16384 bytes, one tile of 64 by 64 pixels at 32 bits: 64 * 64 * 4. The tiled images
    // in the memory tests below use that size.
    EXPECT_EQ(application.GetTileCache()->GetTileBytes(), 0x4000);
    EXPECT_EQ(application.GetTileCache()->GetMaximum(), 0x7FFF);

    EXPECT_EQ(std::string(application.GetPreferences().plugInPath.GetBuffer()),
              Win("program/Plug-ins") + "\\");
    ASSERT_EQ(application.GetFormatPlugIns().Count(), 1);
    EXPECT_EQ(PathOf(application.GetFormatPlugIns(), 1), Win("program/Plug-ins/BmpFormat.so"));
    EXPECT_TRUE(IsKnownDocumentType(TImageApplication::kImageDocumentKind));
    EXPECT_TRUE(IsKnownDocumentType(TImageApplication::kMovieDocumentKind));
    EXPECT_EQ(TImageApplication::GetLastOpenFileType(), FourCharCode("BMP\0"));
    EXPECT_EQ(TImageApplication::GetDefaultMovieType(), FourCharCode("AVI\0"));
    // The program-wide types hold the format's once, however often the scan runs.
    application.ScanPlugIns(application.GetPreferences().plugInPath);
    // One format plug-in has now been scanned twice, at start-up and by the call above. A scan
    // that registered without looking for an existing entry would make this count 2.
    int32_t imageTypes = 0;
    for (int32_t i = 1; i <= GetRegisteredFileTypes()->Count(); ++i) {
        auto* record = static_cast<FileTypeRecord*>(GetRegisteredFileTypes()->At(i));
        if (record->GetDocumentKind() == TImageApplication::kImageDocumentKind) ++imageTypes;
    }
    EXPECT_EQ(imageTypes, 1);
}

TEST_F(ImageApplicationStartup, TheBuiltInFolderIsScannedOnceOrBeforeAFolderElsewhere) {
    InstallBuiltIn("BmpFormat.so");
    Install("PngFormat.so", "elsewhere");
    // The scanned paths are compared in order, so the built-in folder has to come first when both
    // are read. The second row differs from the first only in letter case; if case counted, it
    // would pass for a folder elsewhere and the built-in plug-in would be listed twice.
    const struct {
        std::string path;
        Texts scanned;
    } cases[] = {
        {Win("program/Plug-ins") + "\\", {Win("program/Plug-ins/BmpFormat.so")}},
        {Win("PROGRAM/plug-ins") + "\\", {Win("program/Plug-ins/BmpFormat.so")}},
        // A folder holding the built-in one: its tree has the built-in plug-ins.
        {Win("program") + "\\", {Win("program/Plug-ins/BmpFormat.so")}},
        {Win("elsewhere") + "\\",
         {Win("program/Plug-ins/BmpFormat.so"), Win("elsewhere/PngFormat.so")}},
        // A folder that is not there falls back to the built-in one at start-up.
        {Win("missing") + "\\", {Win("program/Plug-ins/BmpFormat.so")}},
    };
    for (const auto& c : cases) {
        TImageApplication& application = MakeApplication();
        application.InitApplication(FourCharCode("TEXT"), FourCharCode("KVRE"));
        // OpenStatusBar below reads this path for its scan, so it has to be set before that call.
        application.GetPreferences().plugInPath.AssignNulTerminated(c.path.c_str());
        application.OpenStatusBar();
        Texts scanned;
        for (int32_t i = 1; i <= application.GetFormatPlugIns().Count(); ++i)
            scanned.push_back(PathOf(application.GetFormatPlugIns(), i));
        EXPECT_EQ(scanned, c.scanned) << c.path;
        // The old application has to go before the next MakeApplication. The assignment there
        // constructs the new one first and destroys the old one afterwards, and the old
        // destructor's EndImageModule and SetApplication(nullptr) would then hit the new
        // application.
        application_.reset();
        // The list belongs to the whole program, not to the application. Freeing it and clearing
        // the pointer gives the next round an empty start and keeps TearDown from freeing it
        // again.
        FreeFileTypeList(GetRegisteredFileTypes());
        SetRegisteredFileTypes(nullptr);
    }
}

// Images set up without a cache of their own (maps read from files, previews) take the
// persistent images' caches, which come with the application's and go with the manager.
TEST_F(ImageApplicationStartup, ThePersistentImageCachesComeWithTheApplicationsCache) {
    InstallBuiltIn("BmpFormat.so");
    TImageApplication& application = MakeApplication();
    application.InitApplication(FourCharCode("TEXT"), FourCharCode("KVRE"));
    application.OpenStatusBar();
    ASSERT_NE(GetPersistentImageCache(), nullptr);
    EXPECT_NE(GetLargePersistentImageCache(), nullptr);
    EXPECT_EQ(GetApplicationImageCache(), application.GetTileCache());
    {
        // Both images are 16 by 16 and differ only in depth: 8 bits takes the persistent cache, 32
        // bits the application's tile cache. The block ends their lives before the reset below
        // takes those caches away.
        TPersistentImage image;
        image.Allocate(16, 16, 8);
        EXPECT_EQ(image.GetCache(), GetPersistentImageCache());
        TPersistentImage deep;
        deep.Allocate(16, 16, 32);
        EXPECT_EQ(deep.GetCache(), application.GetTileCache());
    }
    application_.reset();
    // The getters must answer null once the application is gone, not a pointer to a deleted cache.
    EXPECT_EQ(GetPersistentImageCache(), nullptr);
    EXPECT_EQ(GetApplicationImageCache(), nullptr);
    FreeFileTypeList(GetRegisteredFileTypes());
    SetRegisteredFileTypes(nullptr);
}

// The scan does find a plug-in here, so an empty folder is not what stops the start-up; the lack
// of a format is. The alert is shown once, and the failure that follows carries the silent message
// so that it need not be shown again.
TEST_F(ImageApplicationStartup, WithoutAFormatPlugInAlert1006EndsTheStartUpSilently) {
    InstallBuiltIn("MenuSample.so");  // plug-ins, but none of them reads images
    TImageApplication& application = MakeApplication();
    application.InitApplication(FourCharCode("TEXT"), FourCharCode("KVRE"));
    application.ApplyDefaultFrame();
    std::optional<CaughtFailure> failure = CatchFailure([&] { application.OpenStatusBar(); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, kSilentCancelMessage);
    EXPECT_EQ(alerts_, (std::vector<int16_t>{1006}));
}

TEST_F(ImageApplicationStartup, OnlyCancelsStayUnreported) {
    TImageApplication& application = MakeApplication();
    std::vector<int16_t> reported;
    // The codes have to differ from one another: the fixture's clock stands still within a test,
    // and a repeated failure within 180 ticks would only beep. Codes 1 and -128 are the cancels
    // and leave alerts_ empty.
    for (int16_t code :
         {int16_t{1}, int16_t{-128}, int16_t{2}, int16_t{999}, int16_t{32000}, int16_t{-36}}) {
        alerts_.clear();
        application.ReportFailure(code, 0);
        if (!alerts_.empty()) reported.push_back(code);
    }
    application.ReportFailure(-1, kSilentCancelMessage);
    EXPECT_EQ(reported, (std::vector<int16_t>{2, 999, 32000, -36}));
}

TEST_F(ImageApplicationStartup, PlugInMemoryHalvesDownToNothingUnderTheBudget) {
    InstallBuiltIn("BmpFormat.so");
    TImageApplication& application = StartApplication();
    // The allowance starts at 0x100000 even when 4 MB are spare, and is halved until it fits. With
    // 0x40100 spare it goes 0x100000, 0x80000, 0x40000. With 0x4000 spare even 0x2000 would fit,
    // yet the answer is 0, so the halving gives up before it gets that low.
    const struct {
        uint64_t spare;
        int32_t allowance;
    } cases[] = {
        {0x400000, 0x100000}, {0x40000 + 0x100, 0x40000}, {0x8000 + 0x100, 0x8000}, {0x4000, 0}};
    for (const auto& c : cases) {
        // The budget leaves `spare` bytes beside the manager's reserve.
        SetPageFileBudget(GlobalBlockBytes() + ImageMemoryManager::kReserve + c.spare);
        EXPECT_EQ(application.GetPlugInMemoryAllowance(), c.allowance) << c.spare;
    }
    // Room is made by paging tiles of the application's cache out.
    SetPageFileBudget(kRoomyBudget);
    auto* image = new TTiledImage;  // the cache deletes it
    // A single row of 24 tiles, 0x4000 bytes each, gives the cache 0x60000 bytes that it could
    // give up. The patterns are written while the budget is still roomy.
    image->SetupTileGrid(application.GetTileCache(), 64 * 24, 64, 64, 64, 0, 32, 1);
    for (int32_t column = 0; column < 24; ++column) WritePattern(*image->GetTile(column, 0), 7);
    // Nothing is spare beside the reserve now, so the 0x8000 bytes asked for below can only come
    // from tiles, at least two of them.
    SetPageFileBudget(GlobalBlockBytes() + ImageMemoryManager::kReserve);
    int64_t freed = 0;
    EXPECT_TRUE(application.MakeRoomFor(0x8000, &freed));
    EXPECT_GE(freed, 0x8000);
    // 1 << 40 bytes is far more than all 24 tiles hold, so the request must fail. The shift needs
    // the 64-bit type, and a caller that does not want the freed count may pass null.
    EXPECT_FALSE(application.MakeRoomFor(int64_t{1} << 40, nullptr));
    SetPageFileBudget(kRoomyBudget);
}

TEST_F(ImageApplicationStartup, MakingRoomSwallowsAFailedWriteBack) {
    TImageApplication& application = StartApplication();
    auto* image = new TTiledImage;  // the cache deletes it
    image->SetupTileGrid(application.GetTileCache(), 64 * 24, 64, 64, 64, 0, 32, 1);
    for (int32_t column = 0; column < 24; ++column) WritePattern(*image->GetTile(column, 0), 3);
    SetPageFileBudget(GlobalBlockBytes() + ImageMemoryManager::kReserve);
    // Writes that would grow any file fail, so the changed tiles cannot be paged out.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit sends SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error instead, and that is the failure this test needs.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    // Only the soft limit is lowered. An ordinary process cannot raise a hard limit again, so
    // lowering that one would leave it unable to write files for the rest of the run.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    int64_t freed = 0;
    // Starts as true so that the false checked below can only come from the call itself; a raised
    // failure would leave it untouched.
    bool room = true;
    EXPECT_EQ(RaisedCode([&] { room = application.MakeRoomFor(0x8000, &freed); }), 0);
    // The limit covers the whole process, so it is lifted before the checks, which may have to
    // write a report of their own.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(room);
    EXPECT_EQ(freed, 0);
    // With writes allowed again the same tiles give way.
    EXPECT_TRUE(application.MakeRoomFor(0x8000, &freed));
    EXPECT_GE(freed, 0x8000);
    // Reading the tiles back shows that neither the failed attempt nor the later paging out lost
    // their contents.
    for (int32_t column = 0; column < 24; ++column)
        EXPECT_TRUE(HoldsPattern(*image->GetTile(column, 0), 3)) << column;
    SetPageFileBudget(kRoomyBudget);
}

class PlugInMenus : public ImageApplicationTest {
protected:
    // The menu preference goes in before OpenStatusBar, which builds the flat or the hierarchical
    // menus according to it.
    TImageApplication& Start(bool hierarchical) {
        InstallBuiltIn("BmpFormat.so");
        InstallBuiltIn("MenuSample.so");
        TImageApplication& application = MakeApplication();
        application.InitApplication(FourCharCode("TEXT"), FourCharCode("KVRE"));
        application.ApplyDefaultFrame();
        application.GetPreferences().hierarchicalMenus = hierarchical ? 1 : 0;
        application.OpenStatusBar();
        return application;
    }
    // Gives the first item with exactly this text, or null when the menu or the item is missing.
    static RCommandMenuItem* ItemNamed(int16_t menuID, const char* text) {
        RCommandMenu* menu = Menu(menuID);
        for (int32_t i = 1; menu != nullptr && i <= menu->CountItems(); ++i)
            if (std::string(menu->ItemAt(i)->text.GetBuffer()) == text) return menu->ItemAt(i);
        return nullptr;
    }
    // Answers -1 both for a missing item and for one without a submenu, since -1 is also what an
    // item without a submenu holds.
    static int16_t SubmenuNamed(int16_t menuID, const char* text) {
        RCommandMenuItem* item = ItemNamed(menuID, text);
        return item != nullptr ? item->subMenuID : -1;
    }
};

TEST_F(PlugInMenus, FlatMenusOfferAcquireAndExportAfterTheMenusOwnItems) {
    TImageApplication& application = Start(false);
    EXPECT_EQ(application.GetPlugInMenuBaseCount(), 0);
    EXPECT_EQ(Items(33), (Texts{"-", "Acquire", "Export"}));
    // The start-up has built the menu once already; building it again must not append a second
    // separator, Acquire and Export.
    application.BuildFlatPlugInMenus();
    EXPECT_EQ(Items(33), (Texts{"-", "Acquire", "Export"}));

    application.PrepareMenus();
    EXPECT_TRUE(Menu(33)->ItemAt(2)->enabled);  // two acquire plug-ins
    // The item's state is worked out in PrepareMenus, not when the list changes, so the call has
    // to be repeated after the records are gone.
    DisposePlugInRecords(application.GetAcquirePlugIns());
    application.PrepareMenus();
    EXPECT_FALSE(Menu(33)->ItemAt(2)->enabled);
}

TEST_F(PlugInMenus, HierarchicalMenusGroupFiltersByCategoryInOrder) {
    TImageApplication& application = Start(true);
    // The categories do not come in alphabetical order: B stands before A. Their submenus are
    // looked up by title below, while Acquire and Export have the fixed menus 107 and 108.
    EXPECT_EQ(Items(33), (Texts{"-", "[Acquire]", "[Export]", "-", "[B]", "[A]", "[Other]"}));
    EXPECT_EQ(Items(107), (Texts{"Scanner", "Camera"}));
    EXPECT_EQ(Items(108), (Texts{"Web Export"}));
    // The third filter goes in front of the first of its category.
    EXPECT_EQ(Items(SubmenuNamed(33, "B")), (Texts{"Emboss", "Blur"}));
    EXPECT_EQ(Items(SubmenuNamed(33, "A")), (Texts{"Sharpen"}));
    EXPECT_EQ(Items(SubmenuNamed(33, "Other")), (Texts{"Half/Tone"}));
    EXPECT_EQ(ItemNamed(SubmenuNamed(33, "B"), "Blur")->key, 'B');
    // The slash stays part of the name: the 'T' after it must not be taken for a shortcut key.
    EXPECT_EQ(ItemNamed(SubmenuNamed(33, "Other"), "Half/Tone")->key, 0);

    // Each filter knows its item's command, disabled until a document enables them.
    const PointerList& filters = application.GetFilterPlugIns();
    for (int32_t i = 1; i <= filters.Count(); ++i) {
        const int32_t command = static_cast<PlugInRecord*>(filters.At(i))->GetMenuCommand();
        EXPECT_NE(command, 0);
        EXPECT_FALSE(IsCommandEnabled(command));
    }
    application.EnableFilterCommands(true);
    EXPECT_TRUE(IsCommandEnabled(static_cast<PlugInRecord*>(filters.At(1))->GetMenuCommand()));

    // A second build adds nothing twice.
    application.BuildPlugInMenus(*GetMainMenuBar());
    EXPECT_EQ(Items(33), (Texts{"-", "[Acquire]", "[Export]", "-", "[B]", "[A]", "[Other]"}));
    EXPECT_EQ(Items(107), (Texts{"Scanner", "Camera"}));
    EXPECT_EQ(Items(SubmenuNamed(33, "B")), (Texts{"Emboss", "Blur"}));

    application.PrepareMenus();
    EXPECT_TRUE(ItemNamed(107, "Scanner")->enabled);
    EXPECT_TRUE(ItemNamed(107, "Camera")->enabled);
}

TEST_F(PlugInMenus, TheSecondMenuLayoutPutsThePlugInsIntoMenu45) {
    EXPECT_EQ(TImageApplication::PlugInMenuIDForLayout(), 33);
    // The setting is program-wide and is put back by InitUISettings in TearDown. Of the values
    // tried here only 2 moves the plug-ins to menu 45; 1 gives the same menu as the default.
    GetUISettings().layoutBits = 2;
    EXPECT_EQ(TImageApplication::PlugInMenuIDForLayout(), 45);
    GetUISettings().layoutBits = 1;
    EXPECT_EQ(TImageApplication::PlugInMenuIDForLayout(), 33);
}

}  // namespace
