/*
 * Holds one current clipboard item and exchanges data with the system clipboard as late as
 * possible. SetClipboardItem takes over an item, shows it and deletes the one before. On
 * deactivation ApplicationActivated clears the system clipboard and prepares the program's own
 * item, and ExportClipboard writes its data on request. On activation foreign content becomes an
 * external item, which GetClipboardItem imports when first asked. The flags prepared_, exported_,
 * external_ and imported_ record how far this has gone, so that finished steps are not repeated.
 */
#include "foundation/clipboard/RClipboardBehavior.h"

#include "foundation/clipboard/RClipboardItem.h"
#include "foundation/clipboard/RClipboardWindow.h"
#include "foundation/clipboard/RPlatformClipboard.h"
#include "foundation/events/RCommandContext.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"

namespace {

constexpr int32_t kLeavingForeground = 29;
constexpr int32_t kForeignContent = 30;
constexpr int32_t kExportFailedMessage = 0x82000B;
constexpr int32_t kImportFailedMessage = 0x82000A;
constexpr int16_t kClipboardStrings = 250;
constexpr int16_t kShowClipboardText = 3;
constexpr int16_t kHideClipboardText = 4;

RClipboardBehavior* gClipboardBehavior = nullptr;

ClipboardHooks& Hooks() {
    return GetFoundationHooks().clipboard;
}

}  // namespace

RClipboardBehavior::RClipboardBehavior()
    : emptyItem_(new RClipboardItem), platformClipboard_(Hooks().newPlatformClipboard()) {
    SetIdentifier(kIdentifier);
}

RClipboardBehavior::~RClipboardBehavior() {
    delete platformClipboard_;
    // The window gives the items their views back; the empty item's view is its own.
    delete clipboardWindow_;
    // Without this the empty item's destructor would delete its view a second time, after the
    // window that owns it.
    emptyItem_->ReleaseView();
    delete emptyItem_;
    delete currentItem_;
    // Another behaviour may have been installed since; its pointer must stay.
    if (gClipboardBehavior == this) gClipboardBehavior = nullptr;
}

void RClipboardBehavior::CreateClipboardWindow() {
    clipboardWindow_ = Hooks().createClipboardWindow();
    if (clipboardWindow_) emptyItem_->SetView(clipboardWindow_->GetEmptyView());
    // Joins the application even when no window could be made, so Paste and the exchange with
    // other programs do not depend on the window.
    if (RCommandContext* application = GetFoundationHooks().application.getApplication())
        application->AddBehavior(this);
}

void RClipboardBehavior::SetClipboardItem(RClipboardItem* item, int32_t kind, bool external) {
    // Setting the same item again must stop here, or the item would be deleted below while still
    // current. Its kind and flags stay as they were.
    if (item == currentItem_) return;
    RClipboardItem* previous = currentItem_;
    currentItem_ = item;
    // The window must switch to the new view before the previous item is deleted, because that
    // item deletes its own view.
    ShowItem();
    kind_ = kind;
    // The empty item belongs to the behaviour for its whole life and is deleted only in the
    // destructor.
    if (previous != emptyItem_) delete previous;
    external_ = external;
    if (!external) prepared_ = exported_ = false;
}

void RClipboardBehavior::ShowItem() {
    if (!clipboardWindow_) return;
    clipboardWindow_->ShowItemView(currentItem_ ? currentItem_->GetView() : nullptr);
}

void RClipboardBehavior::ApplicationActivated(bool active, bool flag) {
    if (!flag) return;
    if (!active) {
        Hooks().announceChange(kLeavingForeground);
        // Nothing to offer, content that came from outside, or an item already prepared: the
        // system clipboard must be left as it is.
        if (!currentItem_ || external_ || prepared_) return;
        if (platformClipboard_) platformClipboard_->Clear();
        currentItem_->PrepareExport();
        prepared_ = true;
        // Preparing is not exporting, so a later ExportClipboard still has to write the data.
        exported_ = false;
        return;
    }
    if (!platformClipboard_ || !platformClipboard_->IsAvailable()) return;
    if (currentItem_ && !imported_) return;
    RClipboardItem* item = Hooks().itemForPlatformContent();
    if (!item || item == emptyItem_) return;
    Hooks().announceChange(kForeignContent);
    SetClipboardItem(item, 0, true);
    // Only the item is made now; its data are fetched at the first GetClipboardItem.
    imported_ = false;
}

// Prepared and exported are set only once the export worked, so a failed one is tried
// again at the next request.
void RClipboardBehavior::ExportClipboard(bool renderNow) {
    if (!currentItem_ || external_ || exported_) return;
    // Clearing is inside the guarded part too, so its failure is reported in the same way as one
    // from the export.
    auto failure = CatchFailure([&] {
        if (platformClipboard_) platformClipboard_->Clear();
        currentItem_->Export(renderNow);
    });
    if (failure) return ReportFailure(failure->code, failure->message, kExportFailedMessage);
    // Marking the item prepared as well keeps the next deactivation from clearing what was just
    // exported.
    prepared_ = exported_ = true;
}

RClipboardItem* RClipboardBehavior::GetClipboardItem() {
    if (currentItem_ && external_ && !imported_) {
        auto failure = CatchFailure([&] {
            currentItem_->Import();
            // Reached only if Import did not fail. After a failure the flag stays false, so the
            // next call tries again, and the item is returned all the same.
            imported_ = true;
        });
        if (failure) ReportFailure(failure->code, failure->message, kImportFailedMessage);
    }
    return currentItem_;
}

void RClipboardBehavior::ReportFailure(int16_t code, int32_t message, int32_t fallback) {
    GetFoundationHooks().application.reportFailure(code, message ? message : fallback);
}

// With "onlyEnable" a missing type leaves the command as it is, so several handlers can offer
// types in turn. The paste type changes only on a match.
void RClipboardBehavior::EnablePasteForType(uint32_t type, bool onlyEnable) {
    pasteAvailable_ = currentItem_ && currentItem_->HasType(type);
    if (pasteAvailable_) pasteType_ = type;
    if (pasteAvailable_ || !onlyEnable) EnableCommand(kPasteCommand, pasteAvailable_);
}

void RClipboardBehavior::HandlePrepareMenus() {
    pasteAvailable_ = false;
    RBehavior::HandlePrepareMenus();
    bool shown = clipboardWindow_ && clipboardWindow_->IsShown();
    SetCommandTextFromStrings(kShowClipboardCommand, kClipboardStrings, kShowClipboardText,
                              kHideClipboardText, shown);
}

// The command counts as handled even without a window.
bool RClipboardBehavior::HandleMenuCommand(int32_t number) {
    if (number != kShowClipboardCommand) return RBehavior::HandleMenuCommand(number);
    if (clipboardWindow_) {
        if (clipboardWindow_->IsShown())
            clipboardWindow_->Close();
        else
            clipboardWindow_->Open();
    }
    return true;
}

RClipboardBehavior* GetClipboardBehavior() {
    return gClipboardBehavior;
}

void InstallClipboardManager() {
    // The global is set before the window is built, so code that runs during the building can
    // already find the behaviour.
    gClipboardBehavior = new RClipboardBehavior;
    gClipboardBehavior->CreateClipboardWindow();
}
