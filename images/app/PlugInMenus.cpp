// The plug-in menus, the menu set-up and the commands of the image application.
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/threads/RThreadScheduler.h"
#include "foundation/utilities/UISettings.h"
#include "framework/documents/RDocument.h"
#include "images/app/ImageAlerts.h"
#include "images/app/ImageApplication.h"
#include "images/app/ImageLayerMakers.h"
#include "images/commands/ImageCommands.h"
#include "images/components/ExtensionsWindow.h"
#include "images/plugins/PlugInRecord.h"

namespace {

constexpr int16_t kPlugInMenuTexts = 6001;
constexpr int16_t kImageTexts = 6500;
constexpr int16_t kDefaultCategoryItem = 7;
constexpr int16_t kAppend = -1;
constexpr int32_t kQuitCommand = 36;
constexpr int32_t kNewImageCommand = 21;
constexpr int32_t kNewCommand = 10;
constexpr int16_t kBusyQuitAlert = 6304;
constexpr int16_t kKeepRunning = 2;
// How many turns of their threads busy documents get before a quit asks.
constexpr int kQuitWaitTurns = 8;
constexpr uint32_t kMovieDocumentSignature = 0x4D4F5644;  // 'MOVD'
constexpr uint32_t kImageDocumentSignature = 0x494D4443;  // 'IMDC'

RString255 ListItem(int16_t list, int16_t item) {
    RString255 text;
    ReadResourceString(text, list, item);
    return text;
}

PlugInRecord* RecordAt(const PointerList& list, int32_t i) {
    return static_cast<PlugInRecord*>(list.At(i));
}

void EmptyMenu(RMenuBar& bar, int16_t menuID) {
    // Counts down so that a deletion does not renumber the items still to be deleted.
    for (int16_t item = bar.CountMenuItems(menuID); item >= 1; --item)
        bar.DeleteMenuItem(menuID, item);
}

// Each record goes in front of the first one grouped before it with its category, so that
// categories stay together in the order they first came.
std::vector<PlugInRecord*> GroupedByCategory(const PointerList& filters) {
    std::vector<PlugInRecord*> grouped;
    for (int32_t i = 1; i <= filters.Count(); ++i) {
        PlugInRecord* record = RecordAt(filters, i);
        // Records A1, B1, A2 of categories A and B come out as A2, A1, B1: A2 finds A1 and goes in
        // front of it. Within a category the last record is therefore first, while a new category
        // goes to the end.
        auto at = grouped.begin();
        while (at != grouped.end() && !StringsEqual((*at)->GetCategory(), record->GetCategory()))
            ++at;
        grouped.insert(at, record);
    }
    return grouped;
}

// The image and movie documents that the quit asks, busy or not.
std::vector<TBusyDocument*> WorkingDocuments(const PointerList& documents, bool moviesOnly) {
    std::vector<TBusyDocument*> found;
    for (int32_t i = 1; i <= documents.Count(); ++i) {
        auto* document = static_cast<RDocument*>(documents.At(i));
        const uint32_t signature = document->GetClassSignature();
        // Movie documents are taken in both modes, image documents only when moviesOnly is false.
        const bool asked = signature == kMovieDocumentSignature ||
                           (!moviesOnly && signature == kImageDocumentSignature);
        if (!asked) continue;
        // A document that does not also derive from TBusyDocument gives null here and is left out.
        if (auto* busy = dynamic_cast<TBusyDocument*>(document)) found.push_back(busy);
    }
    return found;
}

bool AnyBusy(const std::vector<TBusyDocument*>& documents) {
    for (TBusyDocument* document : documents)
        if (document->IsBusy()) return true;
    return false;
}

// The quit again, after the work the documents have queued: their threads get a few
// turns to end it before the quit asks.
class TQuitAgainCommand final : public RCommand {
public:
    // The turns left travel with the command, and each new try queues a new command with one
    // fewer.
    TQuitAgainCommand(TImageApplication* application, int turns)
        : RCommand(0, application, false, false, nullptr),
          application_(application),
          turns_(turns) {}
    void DoIt() override { application_->QuitAfterAWait(turns_); }

private:
    TImageApplication* application_;
    int turns_;
};

void YieldToReadyThreads() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    // Without a scheduler or a thread ready to run there is nobody to yield to, and the call
    // returns at once.
    if (scheduler == nullptr || !scheduler->HasReadyThreads()) return;
    if (RWorkerThread* current = scheduler->GetCurrentThread()) current->Yield(0);
}

}  // namespace

int16_t TImageApplication::PlugInMenuIDForLayout() {
    // Only the bit of value 2 counts: layoutBits of 2, 3 or 6 pick the second layout, 1 or 4 the
    // first.
    return (GetUISettings().layoutBits & 2) != 0 ? kSecondLayoutPlugInMenuID : kPlugInMenuID;
}

void TImageApplication::UseMenuLayout() {
    // The menu bar follows from the menu just chosen, so the two identifiers cannot belong to
    // different layouts. ClearPlugInMenuItems counts the items of this menu once, so the layout
    // has to be chosen before its first call.
    plugInMenuID_ = PlugInMenuIDForLayout();
    secondMenuBarID_ = plugInMenuID_ == kSecondLayoutPlugInMenuID ? kSecondLayoutPlugInMenuBarID
                                                                  : kPlugInMenuBarID;
}

void TImageApplication::ClearPlugInMenuItems() {
    // The first call notes how many items the menu has of its own, so it has to come before
    // anything is appended. Later calls delete only what lies above that count: with 4 own items
    // and 3 added, items 7, 6 and 5 go.
    if (!plugInMenuBaseTaken_) {
        plugInMenuBaseCount_ = CountMenuItems(plugInMenuID_);
        plugInMenuBaseTaken_ = true;
    }
    for (int16_t item = CountMenuItems(plugInMenuID_); item > plugInMenuBaseCount_; --item)
        DeleteMenuItem(plugInMenuID_, item);
}

void TImageApplication::BuildFlatPlugInMenus() {
    ClearPlugInMenuItems();
    // The separator is item base + 1 and the first text base + 2, the place where PrepareMenus and
    // DoMenuCommand look for the acquire item. With 4 own items that is item 6.
    InsertMenuSeparator(plugInMenuID_, kAppend);
    InsertMenuItem(plugInMenuID_, ListItem(kPlugInMenuTexts, 1), kAppend, -1, false);
    InsertMenuItem(plugInMenuID_, ListItem(kPlugInMenuTexts, 2), kAppend, -1, false);
}

void TImageApplication::BuildPlugInMenus(RMenuBar& bar) {
    ClearPlugInMenuItems();
    InsertMenuSeparator(plugInMenuID_, kAppend);
    // The same order as in the flat menu keeps the acquire entry at base + 2, so PrepareMenus can
    // enable it without asking which form was built.
    InsertSubMenu(plugInMenuID_, ListItem(kPlugInMenuTexts, 1), kAcquireMenuID, kAppend);
    InsertSubMenu(plugInMenuID_, ListItem(kPlugInMenuTexts, 2), kExportMenuID, kAppend);
    FillPlugInSubmenu(bar, kAcquireMenuID, acquirePlugIns_);
    FillPlugInSubmenu(bar, kExportMenuID, exportPlugIns_);
    if (filterPlugIns_.Count() > 0) InsertMenuSeparator(plugInMenuID_, kAppend);
    BuildFilterSubmenus(bar);
}

void TImageApplication::FillPlugInSubmenu(RMenuBar& bar, int16_t menuID,
                                          const PointerList& plugIns) {
    // A rebuild would otherwise add the names a second time. Item n has to be plug-in n of the
    // list, because DoMenuCommand uses the item number as the index into acquirePlugIns_.
    EmptyMenu(bar, menuID);
    for (int32_t i = 1; i <= plugIns.Count(); ++i)
        InsertMenuItem(menuID, RString255(RecordAt(plugIns, i)->GetName()), kAppend, -1, false);
}

void TImageApplication::BuildFilterSubmenus(RMenuBar& bar) {
    const RString255 defaultCategory = ListItem(kImageTexts, kDefaultCategoryItem);
    RString255 previous;
    int16_t submenu = -1;
    for (PlugInRecord* record : GroupedByCategory(filterPlugIns_)) {
        RString255 category(record->GetCategory());
        // The default text is put in before the comparison, so neighbouring records without a
        // category share one submenu under that name.
        if (category.GetByteLength() == 0) category.Assign(defaultCategory);
        // A submenu opens whenever the category differs from the previous one. This gives one for
        // each category only because GroupedByCategory keeps equal ones together. The test for -1
        // makes the first record open one in any case.
        if (submenu == -1 || !StringsEqual(category, previous)) {
            submenu = bar.InsertSubMenu(plugInMenuID_, category, -1, kAppend);
            // When the bar cannot make a submenu, the build stops and the filters that remain get
            // no item.
            if (submenu == -1) return;
            EmptyMenu(bar, submenu);
            bar.SetMenuFlag(submenu, true);
            previous.Assign(category);
        }
        bar.InsertMenuItem(submenu, RString255(record->GetName()), kAppend, -1, true);
        int32_t command = 0;
        // The item was just appended, so its number equals the submenu's count. The command is
        // kept in the record, where EnableFilterCommands finds it.
        bar.GetItemCommand(submenu, bar.CountMenuItems(submenu), &command);
        record->SetMenuCommand(command);
        // A filter starts disabled and becomes available through EnableFilterCommands.
        bar.EnableCommand(command, false);
    }
}

void TImageApplication::EnableFilterCommands(bool enable) {
    RMenuBar* bar = GetMainMenuBar();
    if (bar == nullptr) return;
    for (int32_t i = 1; i <= filterPlugIns_.Count(); ++i) {
        const int32_t command = RecordAt(filterPlugIns_, i)->GetMenuCommand();
        // Command 0 stands for no menu item, so such a record is passed over.
        if (command != 0) bar->EnableCommand(command, enable);
    }
}

void TImageApplication::InstallWindowMenus(RMenuBar& bar) {
    RApplication::InstallWindowMenus(bar);
    if (preferences_.hierarchicalMenus == 0) {
        // The new bar reads the plug-in menu from its resource: flat items built before
        // would be lost with the old bar.
        if (plugInMenuBaseTaken_) BuildFlatPlugInMenus();
        return;
    }
    BuildPlugInMenus(bar);
    // The submenus were just built for this bar; clearing the mark keeps PrepareMenus from
    // building them again.
    plugInMenusStale_ = 0;
}

void TImageApplication::PrepareMenus() {
    RApplication::PrepareMenus();
    const bool hierarchical = preferences_.hierarchicalMenus != 0;
    // With flat menus the mark is left standing, so the submenus are built at the first call after
    // the preference turns hierarchical.
    if (plugInMenusStale_ != 0 && hierarchical) {
        if (RMenuBar* bar = GetMainMenuBar()) BuildPlugInMenus(*bar);
        plugInMenusStale_ = 0;
    }
    const bool acquires = acquirePlugIns_.Count() > 0;
    // Until the base count has been taken, nothing was appended to the menu and there is no
    // acquire item to enable.
    if (plugInMenuBaseTaken_) {
        const auto acquireItem = static_cast<int16_t>(plugInMenuBaseCount_ + 2);
        EnableCommand(MenuItemToCommand(plugInMenuID_, acquireItem), acquires);
    }
    EnableCommand(kCommandAcquire, acquires);
    if (hierarchical && plugInMenusStale_ == 0) {
        // The items of the acquire submenu are enabled one by one, apart from the entry that opens
        // it.
        for (int16_t item = 1; item <= CountMenuItems(kAcquireMenuID); ++item)
            EnableCommand(MenuItemToCommand(kAcquireMenuID, item), true);
    }
    EnableCommand(kNewImageCommand, true);
    if (!makesNewDocuments_) EnableCommand(kNewCommand, false);
}

bool TImageApplication::DoMenuCommand(int32_t number) {
    int16_t menuID = 0;
    int16_t item = 0;
    CommandToMenuItem(number, &menuID, &item);
    const ImageLayerMakers& makers = GetImageLayerMakers();
    // The item number is checked against the list before it is used as an index; both count from
    // 1. The command counts as handled even when no document was made or no maker is installed.
    if (menuID == kAcquireMenuID && item >= 1 && item <= acquirePlugIns_.Count()) {
        RDocument* document = NewDocument(6000, nullptr, kAnyType);
        if (document != nullptr && makers.acquireImage != nullptr)
            makers.acquireImage(document, *RecordAt(acquirePlugIns_, item));
        return true;
    }
    // The Image menu's Acquire... does what the plug-in menu's flat item does.
    const bool flatAcquire =
        plugInMenuBaseTaken_ && menuID == plugInMenuID_ && item == plugInMenuBaseCount_ + 2;
    if (flatAcquire || number == kCommandAcquire) {
        if (makers.newAcquireCommand != nullptr) QueueCommand(makers.newAcquireCommand(*this));
        return true;
    }
    // The shell manager's command, until the shell exists.
    if (number == kExtensionsCommand) {
        OpenExtensionsWindow({&formatPlugIns_, &acquirePlugIns_, &exportPlugIns_, &filterPlugIns_});
        return true;
    }
    if (number == kQuitCommand) {
        // Input may come ahead of work the documents have queued (a reader's window still
        // to show): a quit that finds them busy waits one turn of the loop before it asks,
        // and quits while it waits add nothing.
        if (quitDeferred_) return true;
        // Image and movie documents both count here. When none is busy, the command goes on to the
        // framework's own quit at the end of the method.
        if (AnyBusy(WorkingDocuments(documents_, false))) {
            quitDeferred_ = true;
            QueueCommand(new TQuitAgainCommand(this, kQuitWaitTurns));
            return true;
        }
    }
    return RApplication::DoMenuCommand(number);
}

void TImageApplication::QuitAfterAWait(int turns) {
    YieldToReadyThreads();
    // Starting from 8, a document that stays busy brings this method up eight times, with 8 down
    // to 1 turns, before the quit goes on to ask. It goes on earlier as soon as no document is
    // busy.
    if (turns > 1 && AnyBusy(WorkingDocuments(documents_, false)))
        return QueueCommand(new TQuitAgainCommand(this, turns - 1));
    // Cleared before the question, so that a quit chosen after the user decided to keep running is
    // taken up again.
    quitDeferred_ = false;
    // Calls the framework's method directly: going through this class's DoMenuCommand could find
    // the documents busy and put the quit off once more.
    if (QuitWaitsForDocuments()) RApplication::DoMenuCommand(kQuitCommand);
}

bool TImageApplication::QuitWaitsForDocuments() {
    const std::vector<TBusyDocument*> documents = WorkingDocuments(documents_, false);
    if (!AnyBusy(documents)) return true;
    // Only the answer kKeepRunning stops the quit; any other goes on to cancel the work.
    if (AskAlert(kBusyQuitAlert) == kKeepRunning) return false;
    // The request goes to all the documents found, including those that are not busy.
    for (TBusyDocument* document : documents) document->RequestCancel();
    for (;;) {
        RThreadScheduler* scheduler = GetThreadScheduler();
        if (scheduler == nullptr || !scheduler->HasReadyThreads()) break;
        RWorkerThread* current = scheduler->GetCurrentThread();
        // Only movie documents are waited for; image documents got the request but do not hold up
        // the quit. The list is gathered again on each pass, since a yield lets other threads run
        // and the open documents may change. The wait also ends when no thread is ready, so the
        // quit can go on with a movie still busy.
        if (current == nullptr || !AnyBusy(WorkingDocuments(documents_, true))) break;
        current->Yield(0);
    }
    return true;
}
