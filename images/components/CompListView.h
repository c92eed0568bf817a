#pragma once
#include <cstdint>
#include <vector>

#include "framework/tables/TextTableViews.h"

class TComponentRecord;

// A list of the components of one family: one row per record with a name, in
// registration order. The records stay the registry's; the list only points at them, so
// it must be filled again when the family changes.
//
// A component's name may end in a run of padding characters (the first character of
// 'STR#' 9922, item 1); the row shows blanks in their place.
class TCompListView : public RTextListView {
public:
    // The family's records; an unknown family empties the list. The selection is dropped.
    void SetFamily(uint32_t familyCode);
    // The record of the row; null outside the list.
    TComponentRecord* RecordAt(int16_t row) const;

    void GetItemText(int16_t item, RString& text) override;

private:
    void ShowRows(int32_t count);

    std::vector<TComponentRecord*> records_;
    char padding_ = 0;
};

inline constexpr int16_t kComponentNamePaddingList = 9922;
