#pragma once
#include "framework/windows/RWindow.h"

// A dialog window with the standard button row (the view 'StBt' holding 'ok  ' and
// 'cncl'), built from the standard-button template the dialog's template value selects and
// placed after the content: beside it in button layout 1, below it otherwise, aligned to
// the right in layout 2 and to the left in any other. OK is the default item and Cancel
// the cancel item.
class RStdDialog : public RWindow {
public:
    static constexpr uint32_t kButtonsIdentifier = 0x53744274;  // 'StBt'
    static constexpr uint32_t kOKItem = 0x6F6B2020;             // 'ok  '
    static constexpr uint32_t kCancelItem = 0x636E636C;         // 'cncl'
    static constexpr int32_t kButtonsBesideLayout = 1;
    static constexpr int32_t kButtonsRightLayout = 2;

    // Raises -5 when the standard-button template is missing, -1 when it holds a standard
    // dialog itself.
    void FinishCreate(RDocument* document) override;
    // The dialog's size for content of the size with the buttons placed after it.
    virtual void PlaceButtons(RView* buttons, const LongPoint& contentSize, LongPoint* dialogSize);
    // Resizes the dialog for new content, the buttons moving with its far edge.
    virtual void SetContentSize(const LongPoint& size, bool invalidate);
};
