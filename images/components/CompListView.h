#pragma once
#include <cstdint>
#include <vector>

#include "framework/tables/TextTableViews.h"

class PlugInRecord;
class PointerList;
class TComponentRecord;

// A list of the components of one family: one row per record with a name, in
// registration order. The records stay the registry's; the list only points at them, so
// it must be filled again when the family changes.
//
// A component's name may end in a run of padding characters (the first character of
// 'STR#' 9922, item 1); the row shows blanks in their place.
//
// The list shows the image module's plug-ins instead once it is given a list of plug-in
// records: one row per record, showing its name. The list stays the caller's.
class TCompListView : public RTextListView {
public:
    // The family's records; an unknown family empties the list. The selection is dropped.
    void SetFamily(uint32_t familyCode);
    // The record of the row; null outside the list and while plug-ins show.
    TComponentRecord* RecordAt(int16_t row) const;
    // The plug-ins of the list; null empties it. The selection is dropped.
    void SetPlugInList(const PointerList* plugIns);
    // The plug-in of the row; null outside the list and while components show.
    const PlugInRecord* PlugInAt(int16_t row) const;

    void GetItemText(int16_t item, RString& text) override;

private:
    void ShowRows(int32_t count);

    std::vector<TComponentRecord*> records_;
    const PointerList* plugIns_ = nullptr;
    char padding_ = 0;
};

inline constexpr int16_t kComponentNamePaddingList = 9922;
