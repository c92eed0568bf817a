// The image preferences in the program's preference file and in their dialog.
#include "images/app/ImagePreferencesDialog.h"

#include <memory>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileRequests.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/utilities/UISettings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/controls/RControl.h"
#include "framework/dialogitems/RCheckBox.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/dialogitems/RRadio.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "images/app/ImageAlerts.h"
#include "images/app/ImageApplication.h"
#include "platform/dialogs/WinFolderChooser.h"
#include "platform/files/Win32Volumes.h"

REGISTER_CLASS(TPlugInsButton)
REGISTER_CLASS(TBatchProcessingCluster)

namespace {

constexpr int16_t kPreferencesDialogID = 6002;
constexpr int16_t kEmptyTitlesAlert = 6302;
constexpr int16_t kAcceptEmptyTitles = 1;
constexpr uint32_t kOkItem = FourCharCode("ok  ");
constexpr int32_t kLastDrive = 26;

// TPlugInsButton sets this pair and EditPreferences reads it through GetChosenPlugInFolder once
// the dialog has ended. The text counts only while the flag is true.
RString255 gChosenPlugInFolder;
bool gPlugInFolderChosen = false;
FolderChooserMaker gFolderChooserMaker = NewWinFolderChooser;
PreferencesDialogRunner gDialogRunner = nullptr;

bool UsesExtensionNaming() {
    return GetUISettings().extensionNaming != 0;
}

// The array of 5 accepts a literal of four characters and its terminator, so an identifier of
// another length does not compile. The answer is null both when no view has the identifier and
// when the view is of another type.
template <typename View>
View* FindView(RView& root, const char (&identifier)[5]) {
    return dynamic_cast<View*>(root.FindSubview(FourCharCode(identifier)));
}

// For views the dialog cannot work without: a missing view or one of the wrong type raises instead
// of giving null.
template <typename View>
View& RequireView(RView& root, const char (&identifier)[5]) {
    View* view = FindView<View>(root, identifier);
    if (view == nullptr) RaiseFailure(kFailNullObject, 0);
    return *view;
}

RString255 TextOf(RView& root, const char (&identifier)[5]) {
    RString255 text;
    RequireView<RStaticText>(root, identifier).GetText(&text);
    return text;
}

void SetTextOf(RView& root, const char (&identifier)[5], const RString& text) {
    RequireView<RStaticText>(root, identifier).SetText(text, false);
}

bool IsOn(RView& root, const char (&identifier)[5]) {
    return RequireView<RPlatformControl>(root, identifier).GetValue() != 0;
}

void SetOn(RView& root, const char (&identifier)[5], bool on) {
    RequireView<RPlatformControl>(root, identifier).SetValue(on ? 1 : 0, false);
}

// The dialog's tree, closed and deleted however the caller leaves.
struct DialogTree {
    DialogTree() : window(GetViewServer().CreateViewsByID(kPreferencesDialogID, nullptr)) {
        // When the constructor raises, the destructor does not run, and there is no window yet to
        // close.
        if (window == nullptr) RaiseFailure(kFailNullObject, 0);
    }
    ~DialogTree() {
        if (window == nullptr) return;
        window->Close();
        delete window;
    }
    // The tree owns its window; a copy would close and delete the same window a second time.
    DialogTree(const DialogTree&) = delete;
    DialogTree& operator=(const DialogTree&) = delete;

    RWindow* window;
};

// The names of the fixed drives in drive order.
std::vector<RString255> FixedDriveNames() {
    std::vector<RString255> names;
    for (int32_t drive = 1; drive <= kLastDrive; ++drive) {
        RString255 name;
        const int32_t kind = GetFixedDriveName(drive, name);
        // Kind 1 ends the list of drives and kind 2 is a fixed drive; other kinds are left out.
        if (kind == 1) break;
        if (kind == 2) names.push_back(name);
    }
    return names;
}

// 'POPM' offers the fixed drives and shows the one of the scratch path; a path on no fixed
// drive moves to the first.
void FillDrive(RView& root, RString& scratchPath) {
    RPopupView& popup = RequireView<RPopupView>(root, "POPM");
    popup.RemoveAllItems(false);
    const std::vector<RString255> drives = FixedDriveNames();
    for (const RString255& drive : drives) popup.AppendItem(drive, false);
    popup.RebuildNativeMenu();
    // Without a fixed drive the popup stays empty and the scratch path is not touched.
    if (drives.empty()) return;
    RString255 root1;
    GetVolumeRootPath(scratchPath.GetBuffer(), root1);
    // Popup items count from 1 and the vector from 0. With C and D offered and a scratch path on
    // D, the match is at i = 1 and item 2 is shown.
    for (size_t i = 0; i < drives.size(); ++i) {
        RString255 root2;
        GetVolumeRootPath(drives[i].GetBuffer(), root2);
        if (EqualsIgnoringCase(root1, root2))
            return popup.SetShortValue(static_cast<int16_t>(i + 1), false);
    }
    popup.SetShortValue(1, false);
    GetTempFolderPath(drives.front().GetBuffer(), scratchPath);
}

// The drive chosen in 'POPM'; false when it offers none.
bool ChosenDrive(RView& root, RString& drive) {
    RPopupView& popup = RequireView<RPopupView>(root, "POPM");
    // An empty popup has a count of 0, so no item number can pass this test.
    if (popup.GetCurrentItem() < 1 || popup.GetCurrentItem() > popup.GetItemCount()) return false;
    popup.GetItemText(popup.GetCurrentItem(), &drive);
    return drive.GetByteLength() != 0;
}

// One title is enough: a prefix without a suffix, or the reverse, does not count as empty.
bool TitlesEmpty(RView& root) {
    return TextOf(root, "PRFX").GetByteLength() == 0 && TextOf(root, "SFFX").GetByteLength() == 0;
}

uint32_t RunDialog(RWindow& window) {
    return gDialogRunner != nullptr ? gDialogRunner(window) : window.RunModal();
}

}  // namespace

// The folder is left alone when none was chosen, which lets EditPreferences pass its stored path
// directly and keep it.
bool GetChosenPlugInFolder(RString& folder) {
    if (gPlugInFolderChosen) folder.Assign(gChosenPlugInFolder);
    return gPlugInFolderChosen;
}

void SetPlugInFolderChooserMaker(FolderChooserMaker maker) {
    gFolderChooserMaker = maker != nullptr ? maker : NewWinFolderChooser;
}

void SetPreferencesDialogRunner(PreferencesDialogRunner runner) {
    gDialogRunner = runner;
}

TPlugInsButton::TPlugInsButton() {
    gPlugInFolderChosen = false;
}

void* TPlugInsButton::DoEvent(int32_t number, RObject* source, void* data) {
    if (number != kHitEvent) return RButton::DoEvent(number, source, data);
    // The maker hands over the chooser, which is deleted on each way out of this method; a maker
    // that answers null raises.
    std::unique_ptr<RFolderChooser> chooser(FailIfNull(gFolderChooserMaker()));
    chooser->Run();
    if (!chooser->WasChosen()) return nullptr;
    RString255 folder;
    chooser->GetFolderPath(folder);
    // The length is tested first because an empty path has no last byte to look at. "D:\Plug"
    // becomes "D:\Plug\", while "D:\" stays as it is.
    if (folder.GetByteLength() == 0 || folder.GetBuffer()[folder.GetByteLength() - 1] != '\\')
        folder.AppendChar('\\');
    // Tested after the '\' is added, so that the extra byte counts towards the length limit. A
    // refused folder leaves an earlier choice in force.
    if (!IsStorablePreferenceText(folder)) return nullptr;
    gChosenPlugInFolder.Assign(folder);
    gPlugInFolderChosen = true;
    RView* root = GetRootView();
    RequireView<RStaticText>(root != nullptr ? *root : *this, "PLGD").SetText(folder, true);
    return nullptr;
}

void TBatchProcessingCluster::FinishCreate(RDocument* document) {
    RGroupView::FinishCreate(document);
    if (!UsesExtensionNaming()) return;
    RView& titles = RequireView<RView>(*this, "VFUS");
    // The height has to be taken before the group is deleted, and the group has to leave its
    // superview before that too. A cluster 200 high with a group 60 high ends up 140 high.
    const int32_t height = titles.GetSize().v;
    titles.GetSuperview()->RemoveSubview(&titles);
    delete &titles;
    LongPoint size = GetSize();
    size.v -= height;
    SetSize(size, true);
}

void* TBatchProcessingCluster::DoEvent(int32_t number, RObject* source, void* data) {
    // The group handles the event first; 'SVWC' is read afterwards, and the group's answer is
    // returned whether or not the interval was dimmed.
    void* answer = RGroupView::DoEvent(number, source, data);
    if (number == kToggleHitEvent) {
        RView& interval = RequireView<RView>(*this, "SVWP");
        interval.SetDimmed(!IsOn(*this, "SVWC"), true, true);
    }
    return answer;
}

void TImageApplication::WritePreferences(RStream& stream) {
    RApplication::WritePreferences(stream);
    WriteImagePreferences(stream, preferences_);
}

void TImageApplication::ReadPreferences(RStream& stream) {
    // The framework's keys come first in the stream, as WritePreferences puts them there; the
    // image keys are read from where that call stops.
    RApplication::ReadPreferences(stream);
    // A file that fails half-way leaves the values as they were.
    ImagePreferences read = preferences_;
    ReadImagePreferences(stream, read, UsesExtensionNaming());
    // The path is checked on the copy, so the stored preferences and SetScratchFolder both get the
    // corrected one.
    ValidateScratchPath(read.scratchPath);
    preferences_ = read;
    SetScratchFolder(preferences_.scratchPath);
}

// Takes the defaults from the dialog's own views: the tree is built but never run, and the values
// its controls start with become the preferences. The plug-in path and the batch settings are not
// changed here.
void TImageApplication::ApplyDefaultFrame() {
    RApplication::ApplyDefaultFrame();
    DialogTree tree;
    if (tree.window == nullptr) return;
    RView& root = *tree.window;
    const bool dithering = IsOn(root, "DITH");
    const bool adaptivePalette = IsOn(root, "ADPL");
    const bool hierarchical = IsOn(root, "HRMN");
    // The answer can be ignored, since the scratch path is written only when a fixed drive is
    // found.
    GetFirstFixedDriveTempFolder(preferences_.scratchPath);
    // With extension naming TBatchProcessingCluster has already removed the title group from the
    // tree, so looking for 'PRFX' or 'SFFX' would raise.
    if (UsesExtensionNaming()) {
        preferences_.prefix.AssignNulTerminated("");
        preferences_.suffix.AssignNulTerminated("");
    } else {
        preferences_.prefix.Assign(TextOf(root, "PRFX"));
        preferences_.suffix.Assign(TextOf(root, "SFFX"));
    }
    preferences_.dithering = dithering ? 1 : 0;
    preferences_.adaptivePalette = adaptivePalette ? 1 : 0;
    preferences_.hierarchicalMenus = hierarchical ? 1 : 0;
}

// Fills the dialog from the preferences, runs it, and after "ok  " stores the answers, scans the
// plug-ins and rebuilds the menus they appear in.
void TImageApplication::EditPreferences() {
    const bool naming = UsesExtensionNaming();
    DialogTree tree;
    if (tree.window == nullptr) return;
    RView& root = *tree.window;
    // Both title fields are looked up before anything is changed, so a dialog without them raises
    // before FillDrive can move the scratch path.
    if (!naming) {
        RequireView<RStaticText>(root, "PRFX");
        RequireView<RStaticText>(root, "SFFX");
    }
    FillDrive(root, preferences_.scratchPath);
    SetTextOf(root, "PLGD", preferences_.plugInPath);
    SetOn(root, "DITH", preferences_.dithering != 0);
    // The control is hidden but still set here and read back after the dialog, so the stored
    // palette choice survives an edit.
    RequireView<RView>(root, "ADPL").Show(false, false);
    SetOn(root, "ADPL", preferences_.adaptivePalette != 0);
    SetOn(root, "HRMN", preferences_.hierarchicalMenus != 0);
    // 'DIDP' shows the opposite of 'HRMN'. Only 'HRMN' is read back.
    SetOn(root, "DIDP", preferences_.hierarchicalMenus == 0);
    SetOn(root, "SVWC", preferences_.saveBatchQueue != 0);
    RString255 interval;
    interval.SetLong(preferences_.batchSaveInterval);
    SetTextOf(root, "SVWP", interval);
    // This sets the state the dialog opens with; later changes of 'SVWC' reach the field through
    // TBatchProcessingCluster::DoEvent.
    RequireView<RView>(root, "SVWP").SetDimmed(preferences_.saveBatchQueue == 0, false, true);
    if (!naming) {
        SetTextOf(root, "PRFX", preferences_.prefix);
        SetTextOf(root, "SFFX", preferences_.suffix);
    }

    uint32_t item = RunDialog(*tree.window);
    // The same window runs again, with what was typed, until the titles are filled in, the alert
    // is accepted or the dialog ends with another item. The alert comes up only after an OK with
    // both titles empty.
    while (item == kOkItem && !naming && TitlesEmpty(root) &&
           AskAlert(kEmptyTitlesAlert) != kAcceptEmptyTitles)
        item = RunDialog(*tree.window);
    if (item != kOkItem) return;

    RString255 drive;
    // Choosing a drive always gives that drive's temporary folder, even when it is the drive the
    // path was already on.
    if (ChosenDrive(root, drive)) {
        GetTempFolderPath(drive.GetBuffer(), preferences_.scratchPath);
        SetScratchFolder(preferences_.scratchPath);
    }
    GetChosenPlugInFolder(preferences_.plugInPath);
    if (naming) {
        preferences_.prefix.AssignNulTerminated("");
        preferences_.suffix.AssignNulTerminated("");
    } else if (!TitlesEmpty(root) || AskAlert(kEmptyTitlesAlert) == kAcceptEmptyTitles) {
        preferences_.prefix.Assign(TextOf(root, "PRFX"));
        preferences_.suffix.Assign(TextOf(root, "SFFX"));
    }
    // Has to be noted before the flag is overwritten below, as the menu steps at the end depend on
    // the old value.
    const bool wasHierarchical = preferences_.hierarchicalMenus != 0;
    preferences_.dithering = IsOn(root, "DITH") ? 1 : 0;
    preferences_.adaptivePalette = IsOn(root, "ADPL") ? 1 : 0;
    preferences_.hierarchicalMenus = IsOn(root, "HRMN") ? 1 : 0;
    preferences_.saveBatchQueue = IsOn(root, "SVWC") ? 1 : 0;
    preferences_.batchSaveInterval =
        static_cast<int16_t>(static_cast<uint32_t>(TextOf(root, "SVWP").GetLong()));
    // The scan comes before the menus because BuildPlugInMenus fills its submenus from the plug-in
    // lists as they stand at that moment.
    ScanPlugIns(preferences_.plugInPath);
    // Going from hierarchical to flat runs only this step, and from flat to hierarchical only the
    // next. When the setting stays hierarchical both run, and the second clears what the first
    // added. Staying flat runs neither.
    if (wasHierarchical) BuildFlatPlugInMenus();
    if (preferences_.hierarchicalMenus != 0)
        if (RMenuBar* bar = GetMainMenuBar()) BuildPlugInMenus(*bar);
}
