/*
 * Keeps what documents have in common: a title, a change count, and the lists of windows and
 * views. Edits reach Changed, which moves the count; a count other than zero enables Save and
 * Revert and makes CloseDocument ask. Closing asks, announces the close, saves or discards, then
 * closes the windows, and a cancellation raises the silent failure that stops the remaining steps.
 * Content and file work is left to virtual methods. List positions start at 1, and an IndexOf of 0
 * means absent.
 */
#include "framework/documents/RDocument.h"

#include <algorithm>
#include <limits>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/utilities/UISettings.h"
#include "framework/application/RApplication.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/DocumentWindows.h"
#include "framework/documents/RDocumentCommands.h"
#include "framework/windows/RWindow.h"

namespace {

// The number in the next untitled title; it only rises during a run.
int16_t gNextUntitledNumber = 1;

std::string_view TextOf(const RString& text) {
    return {text.GetBuffer(), static_cast<size_t>(text.GetByteLength())};
}

// Replaces the part from "<<<" to ">>>" by the number; false when the text has no such part.
bool InsertNumber(RString& text, int32_t number) {
    const std::string_view view = TextOf(text);
    // With "Doc <<<0>>>" and 3, open is 4 and close is 8, the rest after position 11 is empty, and
    // the text becomes "Doc 3".
    const size_t open = view.find("<<<");
    if (open == std::string_view::npos) return false;
    const size_t close = view.find(">>>", open + 3);
    if (close == std::string_view::npos) return false;
    RString255 digits;
    digits.SetLong(number);
    RString255 result;
    result.AssignBytes(view.data(), static_cast<int32_t>(open));
    result.Append(digits);
    RString255 rest;
    rest.AssignBytes(view.data() + close + 3, static_cast<int32_t>(view.size() - close - 3));
    result.Append(rest);
    // The view still points into text, so text is overwritten only after both outer parts have
    // been copied.
    text.Assign(result);
    return true;
}

}  // namespace

void RaiseSilentCancel() {
    RaiseFailure(0, kSilentCancelMessage);
}

int16_t ShowDocumentAlert(int16_t alertID, std::string_view text0, std::string_view text1,
                          std::string_view text2) {
    return GetFoundationHooks().alerts.showAlertWithParams(alertID, text0, text1, text2, true);
}

RDocument::RDocument() {
    RApplication* application = GetApplication();
    if (application == nullptr) return;
    SetNextHandler(application);
    application->AddDocument(this);
}

RDocument::~RDocument() {
    if (RApplication* application = GetApplication()) application->RemoveDocument(this);
}

void RDocument::Changed(int32_t change, RObject* changedBy) {
    if (change == kChangeUndo) {
        // An undo may take the count below zero: undoing past a save leaves -1, which still counts
        // as changed.
        if (changeCount_ > std::numeric_limits<int32_t>::min()) --changeCount_;
    } else {
        const int32_t raised =
            changeCount_ < std::numeric_limits<int32_t>::max() ? changeCount_ + 1 : changeCount_;
        // The floor of 1 matters after such an undo. From -1 a new edit would give 0 and the
        // document would pass for unchanged; here it gives 1.
        SetChangeCount(std::max(raised, 1));
    }
    RViewDocumentBase::Changed(change, changedBy);
}

void RDocument::SetChangeCount(int32_t count) {
    const bool wasChanged = changeCount_ != 0;
    changeCount_ = count;
    // Menus depend on whether the count is zero, not on its size: going from 0 to 1 invalidates
    // them, from 3 to 4 does not.
    if (wasChanged == (count != 0)) return;
    if (RApplication* application = GetApplication()) application->InvalidateMenus();
}

bool RDocument::DoMenuCommand(int32_t number) {
    switch (number) {
        case kCommandSave:
        case kCommandSaveAs:
        case kCommandSaveCopy:
        case kCommandSaveAgain:
            PostCommand(new RSaveDocumentCommand(number, this));
            return true;
        case kCommandRevert:
            PostCommand(new RRevertDocumentCommand(this));
            return true;
        default:
            return RViewDocumentBase::DoMenuCommand(number);
    }
}

void RDocument::PrepareMenus() {
    RViewDocumentBase::PrepareMenus();
    EnableCommand(kCommandSaveAs, true);
    EnableCommand(kCommandSaveCopy, true);
    // A negative count passes this test too, so Save and Revert are also offered after undoing
    // past a save.
    if (changeCount_ == 0) return;
    EnableCommand(kCommandSave, true);
    EnableCommand(kCommandRevert, true);
}

int16_t RDocument::AskSaveChanges() {
    // An unchanged document answers as if the user chose to discard, without an alert. Otherwise
    // the alert's item number is returned as it is, so its items must be numbered like the three
    // answer constants.
    if (changeCount_ == 0) return kDiscardChanges;
    RApplication* application = FailIfNull(GetApplication());
    RString255 text;
    ReadResourceString(text, kDocumentStrings,
                       application->IsQuitting() ? kSaveChangesQuittingItem : kSaveChangesItem);
    RString255 name;
    application->GetApplicationName(name);
    return ShowDocumentAlert(GetUISettings().saveChangesAlert, TextOf(title_), TextOf(text),
                             TextOf(name));
}

void RDocument::CheckSameType(int32_t, RDocument* other) {
    // RFileHandler::AskSaveFile calls this on the document that holds the chosen file. Saving over
    // the document's own file passes; saving over a file that another open document holds fails.
    if (other != this) RaiseFailure(kFailOtherDocumentHoldsFile, 0);
}

void RDocument::CloseDocument() {
    int16_t answer = 0;
    if (changeCount_ != 0) {
        answer = AskSaveChanges();
        // Cancelling comes before the announcement, so nothing has been told of a close that does
        // not happen.
        if (answer == kCancelClose) return RaiseSilentCancel();
    }
    // Changed counts this announcement as a change as well, so the steps below go by the answer
    // taken before it and not by a fresh look at the count.
    Changed(kChangeClosing, this);
    if (answer == kSaveChanges) {
        Save(kCommandSaveBeforeClose);
        // Save can return with changes left, for instance when the file was written as a copy. The
        // windows then stay open.
        if (changeCount_ != 0) return RaiseSilentCancel();
    } else if (answer == kDiscardChanges) {
        DiscardChanges();
    }
    // A window that closes leaves the list, so the walk goes over a copy.
    PointerList windows = windows_.Clone();
    for (int32_t i = 1; i <= windows.Count(); ++i) {
        auto* window = static_cast<RWindow*>(windows.At(i));
        // Closing one window may take others off the list. An entry of the copy is therefore
        // looked up by its pointer before anything is called on it.
        if (windows_.IndexOf(window) == 0) continue;
        if (RDocumentWindows* service = GetDocumentWindows())
            service->CloseWindow(window);
        else
            RemoveWindow(window);
    }
}

void RDocument::Close() {
    // A cancellation leaves through the raised failure, so the deletion is reached only after a
    // completed close. Callers must not touch the document once this returns.
    CloseDocument();
    delete this;
}

void RDocument::CloseWindowOf(RWindow* window) {
    if (window == nullptr || windows_.IndexOf(window) == 0) return;
    int32_t shown = 0;
    for (int32_t i = 1; i <= windows_.Count(); ++i)
        shown += static_cast<RWindow*>(windows_.At(i))->IsShown() ? 1 : 0;
    // Hidden windows do not keep a document open: with three windows of which two are hidden,
    // shown is 1 and the whole document closes. Close deletes this object, hence the immediate
    // return.
    if (shown <= 1) return Close();
    if (RDocumentWindows* service = GetDocumentWindows())
        service->CloseWindow(window);
    else
        RemoveWindow(window);
}

void RDocument::Open(bool keepClosed) {
    if (!keepClosed) OpenWindows();
    if (fileSpec_ != nullptr) ShowForFile(fileSpec_);
}

void RDocument::ShowWindows() {
    if (warnOnShow_) ShowDocumentAlert(kWarnOnShowAlert, TextOf(title_));
    RDocumentWindows* service = GetDocumentWindows();
    if (service == nullptr) return;
    for (int32_t i = 1; i <= windows_.Count(); ++i)
        service->BringToFront(static_cast<RWindow*>(windows_.At(i)));
}

void RDocument::OpenWindows() {
    RDocumentWindows* service = GetDocumentWindows();
    if (service == nullptr) return;
    // Opening a window may change the list, so the walk uses a copy.
    PointerList windows = windows_.Clone();
    for (int32_t i = 1; i <= windows.Count(); ++i) {
        auto* window = static_cast<RWindow*>(windows.At(i));
        if (service->OpensAtStart(window)) window->Open();
    }
}

void RDocument::MakeUntitledTitle(RString& title) {
    ReadResourceString(title, kDocumentStrings, kUntitledTitleItem);
    // The number is used up only when the title had a place for it; otherwise the next untitled
    // document gets the same one.
    if (InsertNumber(title, gNextUntitledNumber)) ++gNextUntitledNumber;
}

void RDocument::RelayoutWindows() {
    for (int32_t i = 1; i <= windows_.Count(); ++i) {
        auto* window = static_cast<RWindow*>(windows_.At(i));
        window->RelayoutTree();
        window->Redraw();
    }
}

void RDocument::SetFileSpec(RFileSpec* file) {
    if (file != fileSpec_) fileSpec_ = file;
}

void RDocument::ShowForFile(RFileSpec*) {
    auto* first = static_cast<RWindow*>(windows_.First());
    RDocumentWindows* service = GetDocumentWindows();
    if (first != nullptr && service != nullptr && !first->IsActive()) service->BringToFront(first);
}

void RDocument::GetTitle(RString& title) {
    title.Assign(title_);
}

void RDocument::SetTitle(const RString& title) {
    title_.Assign(title);
    RDocumentWindows* service = GetDocumentWindows();
    if (service == nullptr) return;
    for (int32_t i = 1; i <= windows_.Count(); ++i)
        service->SetTitleParameter(static_cast<RWindow*>(windows_.At(i)), title_);
}

void RDocument::AddView(RView* view) {
    // Adding a view twice keeps one entry, so a single removal is enough.
    if (views_.IndexOf(view) == 0) views_.Append(view);
}

void RDocument::AddWindow(RWindow* window) {
    if (windows_.IndexOf(window) == 0) windows_.Append(window);
}

void RDocument::RemoveView(RView* view) {
    windows_.Remove(view);
    views_.Remove(view);
}

void RDocument::RemoveWindow(RWindow* window) {
    windows_.Remove(window);
    views_.Remove(window);
    if (RApplication* application = GetApplication()) application->RemoveWindow(window);
}

void RDocument::SetWindowMenuItem(int16_t menuID) {
    InsertMenuItem(menuID, title_, -1, -1, false);
    auto* first = static_cast<RWindow*>(windows_.First());
    RDocumentWindows* service = GetDocumentWindows();
    // The item count serves as the new item's number. This relies on the item having gone in last,
    // so nothing may be inserted between the two calls.
    if (first != nullptr && service != nullptr)
        service->SetWindowMenuItemNumber(first, CountMenuItems(menuID));
}
