/*
 * Fills a text list from one of two sources, the named records of a component family or a list of
 * plug-ins. Choosing one source clears the other, so a row never resolves to both. Rows count from
 * 1, and GetItemText looks up a row's text when it is asked for.
 */
#include "images/components/CompListView.h"

#include <algorithm>
#include <string>

#include "components/ComponentRegistry.h"
#include "foundation/containers/PointerList.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/objects/ClassRegistry.h"
#include "images/plugins/PlugInRecord.h"

REGISTER_CLASS(TCompListView)

void TCompListView::SetFamily(uint32_t familyCode) {
    plugIns_ = nullptr;
    records_.clear();
    TComponentIterator records(familyCode, false);
    // Nameless records are skipped, so row numbers count named records and not registry positions.
    while (TComponentRecord* record = records.Next())
        if (record->GetName()[0] != '\0') records_.push_back(record);
    const std::string padding =
        GetFoundationHooks().alerts.getIndexedString(kComponentNamePaddingList, 1);
    padding_ = padding.empty() ? '\0' : padding[0];
    ShowRows(static_cast<int32_t>(records_.size()));
}

TComponentRecord* TCompListView::RecordAt(int16_t row) const {
    if (row < 1 || static_cast<size_t>(row) > records_.size()) return nullptr;
    return records_[static_cast<size_t>(row - 1)];
}

void TCompListView::SetPlugInList(const PointerList* plugIns) {
    records_.clear();
    plugIns_ = plugIns;
    ShowRows(plugIns != nullptr ? plugIns->Count() : 0);
}

const PlugInRecord* TCompListView::PlugInAt(int16_t row) const {
    return plugIns_ != nullptr ? static_cast<const PlugInRecord*>(plugIns_->At(row)) : nullptr;
}

void TCompListView::GetItemText(int16_t item, RString& text) {
    if (const PlugInRecord* plugIn = PlugInAt(item)) {
        text.Assign(plugIn->GetName());
        return;
    }
    const TComponentRecord* record = RecordAt(item);
    std::string name = record != nullptr ? record->GetName() : "";
    if (padding_ != '\0') {
        // Just the trailing run is blanked, and the length stays the same. With '*' as padding,
        // "A*B**" has its last other character at index 2, so indexes 3 and 4 become blanks and
        // the inner '*' stays. A name of nothing but padding becomes all blanks.
        const size_t kept = name.find_last_not_of(padding_);
        const size_t first = kept == std::string::npos ? 0 : kept + 1;
        std::fill(name.begin() + static_cast<std::ptrdiff_t>(first), name.end(), ' ');
    }
    text.AssignBytes(name.data(), static_cast<int32_t>(name.size()));
}

// Runs after the source has been replaced; the old selection goes first, since its row numbers
// mean nothing in the new list.
void TCompListView::ShowRows(int32_t count) {
    DeselectAll(false);
    DeleteFirstItems(GetRowCount());
    if (count > 0)
        AppendRows(static_cast<int16_t>(std::min<int32_t>(count, kMaxCount)), GetLineHeight());
    Invalidate();
}
