/*
 * Runs a modal window for looking through plug-ins and registered component families. Selection
 * flows one way: a row of the family list decides what the component list holds, the first row
 * there is then selected, and that selection fills the file, version and comment fields.
 * OpenExtensionsWindow builds the window, calls Fill and runs it; Fill has to come before the
 * events, because it finds the views that the handlers use. The window keeps pointers to plug-in
 * lists and families that belong to others, so these must outlive it.
 */
#include "images/components/ExtensionsWindow.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "components/ComponentRegistry.h"
#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/scrollviews/RScrollViewScrollBar.h"
#include "framework/views/ViewServer.h"
#include "images/components/CompListView.h"
#include "images/plugins/PlugInAbout.h"
#include "images/plugins/PlugInRecord.h"

REGISTER_CLASS(TCompFamilyListView)
REGISTER_CLASS(TAboutXWindow)

namespace {

constexpr uint32_t kVersionLabel = FourCharCode("VERL");
constexpr uint32_t kCommentLabel = FourCharCode("COML");

// The array length of 5 admits four characters and the closing null, so an identifier of another
// length does not compile. A subview of the wrong type counts as missing.
template <typename View>
View* RequireSubview(RView& root, const char (&identifier)[5]) {
    auto* view = dynamic_cast<View*>(root.FindSubview(FourCharCode(identifier)));
    if (view == nullptr) RaiseFailure(kFailNullObject, 0);
    return view;
}

void SetFieldText(RStaticText* field, const char* text) {
    field->SetText(RHeapString(text), true);
}

// The file's name without its folders.
const char* FileNameOf(const char* path) {
    // The result points into the given path and lives no longer than it does. "Filters\Blur.dll"
    // gives "Blur.dll"; a path without a backslash comes back whole.
    const char* slash = std::strrchr(path, '\\');
    return slash != nullptr ? slash + 1 : path;
}

// The scroll view clips its list, so that no row or selection paints past it, and steps by
// the list's rows.
RScrollView* RequireScroller(RView& root, const char (&identifier)[5], const RTableView& list) {
    auto* scroller = RequireSubview<RScrollView>(root, identifier);
    scroller->SetClipsToVisible(true);
    // A line height of 0 would make a scroll step that moves nothing, hence at least 1.
    const int32_t row = std::max<int32_t>(list.GetLineHeight(), 1);
    scroller->SetScrollUnits({row, row}, false, false);
    return scroller;
}

// The vertical bar shows only while the content is taller than the view.
void ShowBarWhenNeeded(RScrollView& scroller) {
    RScrollViewScrollBar* bar = scroller.GetScrollBar(RScrollBar::kVertical);
    if (bar == nullptr) return;
    LongPoint limit;
    // The limit is how far the content can still be moved, so 0 means that it fits.
    scroller.GetTranslationLimit(&limit);
    bar->Show(limit.v > 0, true);
}

bool IsListed(const ComponentFamily& family) {
    return family.name[0] != '\0' && family.name[0] != ' ';
}

}  // namespace

void TCompFamilyListView::Fill() {
    families_.clear();
    if (const TComponentRegistry* registry = GetComponentRegistry()) {
        for (int32_t i = 1; i <= registry->CountFamilies(); ++i) {
            const ComponentFamily* family = registry->GetFamilyAt(i);
            if (IsListed(*family)) families_.push_back(family);
        }
    }
    DeselectAll(false);
    DeleteFirstItems(GetRowCount());
    // The plug-in rows are there even without a registry. Ten listed families give 14 rows.
    const auto count = static_cast<int32_t>(families_.size()) + kPlugInRows;
    AppendRows(static_cast<int16_t>(std::min<int32_t>(count, kMaxCount)), GetLineHeight());
    Invalidate();
}

const ComponentFamily* TCompFamilyListView::FamilyAt(int16_t row) const {
    // Row 5 is the first family, index 0; rows 1 to 4 give a negative index and so null.
    const int32_t index = row - kPlugInRows - 1;
    if (index < 0 || static_cast<size_t>(index) >= families_.size()) return nullptr;
    return families_[static_cast<size_t>(index)];
}

void TCompFamilyListView::GetItemText(int16_t item, RString& text) {
    if (item >= 1 && item <= kPlugInRows) {
        // The row number is also the number of the text in the string list.
        ReadResourceString(text, kPlugInKindNames, item);
        return;
    }
    const ComponentFamily* family = FamilyAt(item);
    text.AssignNulTerminated(family != nullptr ? family->name : "");
}

void TAboutXWindow::Fill(const ExtensionPlugInLists& plugIns) {
    plugIns_ = plugIns;
    // The lookups come before any filling, so a missing view raises while the lists are still
    // untouched.
    families_ = RequireSubview<TCompFamilyListView>(*this, "FAMI");
    components_ = RequireSubview<TCompListView>(*this, "COMP");
    file_ = RequireSubview<RStaticText>(*this, "FILE");
    version_ = RequireSubview<RStaticText>(*this, "VERS");
    comment_ = RequireSubview<RStaticText>(*this, "COMT");
    about_ = RequireSubview<RView>(*this, "PSAB");
    familyScroller_ = RequireScroller(*this, "FAMS", *families_);
    componentScroller_ = RequireScroller(*this, "COMS", *components_);
    families_->Fill();
    ShowBarWhenNeeded(*familyScroller_);
    components_->SetPlugInList(nullptr);
    ShowBarWhenNeeded(*componentScroller_);
    // Row 0 finds neither a plug-in nor a record in the empty list, which blanks the fields and
    // hides the about button.
    ShowComponentRow(0);
}

// A row chosen by a click may lie partly out of sight; keys bring theirs in already.
void TAboutXWindow::SelectionChanged(RObject* source) {
    // Before Fill the list pointers are null, and without the null test a null source would match
    // them.
    if (source != nullptr && source == families_) {
        families_->ScrollIntoView(true);
        ShowFamilyRow(families_->GetFirstSelectedItem());
    } else if (source != nullptr && source == components_) {
        components_->ScrollIntoView(true);
        ShowComponentRow(components_->GetFirstSelectedItem());
    }
    RWindow::SelectionChanged(source);
}

void TAboutXWindow::ShowFamilyRow(int16_t row) {
    if (row >= 1 && row <= TCompFamilyListView::kPlugInRows)
        components_->SetPlugInList(plugIns_[static_cast<size_t>(row - 1)]);
    else if (const ComponentFamily* family = families_->FamilyAt(row))
        components_->SetFamily(family->familyCode);
    else
        components_->SetPlugInList(nullptr);
    ShowBarWhenNeeded(*componentScroller_);
    // This selection comes back through SelectionChanged, which shows the details of the first
    // entry.
    if (components_->GetRowCount() > 0) components_->SelectItem(1, false, true, true);
}

void TAboutXWindow::ShowComponentRow(int16_t row) {
    // The component list holds either plug-ins or component records, so both lookups are tried. A
    // plug-in shows just its file name here, and the version and comment fields are hidden with
    // their labels until a record is selected.
    if (const PlugInRecord* plugIn = components_->PlugInAt(row)) {
        SetFieldText(file_, FileNameOf(plugIn->GetPath().GetBuffer()));
        ShowField(version_, false);
        ShowField(comment_, false);
        ShowAboutButton(true);
        return;
    }
    if (const TComponentRecord* record = components_->RecordAt(row)) {
        RString255 file;
        record->GetFileName(file);
        file_->SetText(file, true);
        SetFieldText(version_, record->GetVersion());
        SetFieldText(comment_, record->GetComment());
        ShowField(version_, true);
        ShowField(comment_, true);
        ShowAboutButton(false);
        return;
    }
    // Without an entry the texts are blanked, but the version and comment fields stay shown or
    // hidden as they were.
    for (RStaticText* field : {file_, version_, comment_}) SetFieldText(field, " ");
    ShowAboutButton(false);
}

void TAboutXWindow::ShowField(RStaticText* field, bool shown) {
    field->Show(shown, true);
    // A field other than version_ is taken for the comment, so pass one of these two. A missing
    // label is tolerated.
    const uint32_t label = field == version_ ? kVersionLabel : kCommentLabel;
    if (RView* view = FindSubview(label)) view->Show(shown, true);
}

void TAboutXWindow::ShowAboutButton(bool shown) {
    about_->Show(shown, true);
    about_->SetDimmed(!shown, true, false);
}

void* TAboutXWindow::DoEvent(int32_t number, RObject* source, void* data) {
    // about_ is null until Fill, so a null source is ruled out first. The button's hit ends here
    // and is not passed on to RWindow.
    if (number != RButton::kHitEvent || source == nullptr || source != about_)
        return RWindow::DoEvent(number, source, data);
    if (const PlugInRecord* plugIn = components_->PlugInAt(components_->GetFirstSelectedItem()))
        ShowPlugInAbout(*plugIn);
    return nullptr;
}

void OpenExtensionsWindow(const ExtensionPlugInLists& plugIns) {
    RWindow* built = GetViewServer().CreateViewsByID(kExtensionsWindowView, nullptr);
    // The window must survive its own closing, because it is closed and then deleted below,
    // whether the modal run ended normally or failed.
    built->SetFreesOnClose(false);
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        auto* window = dynamic_cast<TAboutXWindow*>(built);
        if (window == nullptr) RaiseFailure(kFailNullObject, 0);
        window->Fill(plugIns);
        window->RunModal();
    });
    built->CloseWindow();
    delete built;
    if (failure) RaiseFailure(failure->code, failure->message);
}
