/*
 * Wraps a dialog's content and a separately built button row into one window. FinishCreate lets
 * the base class build the content, creates the row after it and then grows the frame;
 * SetContentSize later repeats the size calculation and shifts the row. Both take the total from
 * PlaceButtons, and both read the layout setting afresh, so it has to stay the same for the life
 * of a dialog.
 */
#include "framework/dialogs/RStdDialog.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/utilities/UISettings.h"
#include "framework/views/ViewServer.h"

namespace {

// Set while a button row is built: a row whose template is itself a standard dialog (or
// holds one) would build rows for ever.
bool gBuildingButtons = false;

class ButtonRowBuild {
public:
    ButtonRowBuild() {
        if (gBuildingButtons) {
            RaiseFailure(kFailGeneral);
            return;
        }
        gBuildingButtons = entered_ = true;
    }
    // Only the object that set the flag clears it; a refused inner one would otherwise unlock the
    // row still being built outside it.
    ~ButtonRowBuild() {
        if (entered_) gBuildingButtons = false;
    }
    ButtonRowBuild(const ButtonRowBuild&) = delete;
    ButtonRowBuild& operator=(const ButtonRowBuild&) = delete;

    // False inside another button row (the raise found no frame to take it).
    bool Entered() const { return entered_; }

private:
    bool entered_ = false;
};

bool ButtonsBeside() {
    return GetUISettings().dialogButtonLayout == RStdDialog::kButtonsBesideLayout;
}

}  // namespace

// Sizes add up along the stacking direction and the larger one counts across it. Content 200 wide
// and 100 high with a row 80 by 30 gives 200 by 130 with the row below, 280 by 100 beside.
void RStdDialog::PlaceButtons(RView* buttons, const LongPoint& contentSize, LongPoint* dialogSize) {
    const LongPoint& row = buttons->GetSize();
    if (ButtonsBeside())
        *dialogSize = {std::max(contentSize.v, row.v), WrapLong(int64_t{contentSize.h} + row.h)};
    else
        *dialogSize = {WrapLong(int64_t{contentSize.v} + row.v), std::max(contentSize.h, row.h)};
}

void RStdDialog::FinishCreate(RDocument* document) {
    RWindow::FinishCreate(document);
    // Copied before the frame grows, since the row's offset and the total both need the size of
    // the content alone.
    const LongPoint content = GetSize();
    const LongPoint offset = ButtonsBeside() ? LongPoint{0, content.h} : LongPoint{content.v, 0};
    const auto templateID =
        static_cast<int16_t>(GetUISettings().standardButtonsTemplate + GetTemplateValue());
    RView* buttons = nullptr;
    {
        ButtonRowBuild build;
        if (!build.Entered()) return;
        buttons = GetViewServer().CreateViews(document, this, templateID, offset, true);
    }
    LongPoint size;
    PlaceButtons(buttons, content, &size);
    const LongPoint& at = GetLocation();
    StoreFrame({at.v, at.h, WrapLong(int64_t{at.v} + size.v), WrapLong(int64_t{at.h} + size.h)});
    // The row was created at the left edge and its width is known only now: in a dialog 300 wide,
    // a row of 120 moves to 180.
    if (GetUISettings().dialogButtonLayout == kButtonsRightLayout)
        buttons->SetLocation(
            {buttons->GetLocation().v, WrapLong(int64_t{size.h} - buttons->GetSize().h)}, false);
    SetDefaultAndCancelItems(kOKItem, kCancelItem);
}

void RStdDialog::SetContentSize(const LongPoint& size, bool invalidate) {
    RView* buttons = FindSubview(kButtonsIdentifier);
    if (buttons == nullptr) {
        SetSize(size, invalidate);
        return;
    }
    LongPoint dialogSize;
    PlaceButtons(buttons, size, &dialogSize);
    const LongPoint& old = GetSize();
    // Worked out before SetSize changes the dialog. Beside the content the row stays at its height
    // and moves only sideways.
    const LongPoint change = {ButtonsBeside() ? 0 : dialogSize.v - old.v, dialogSize.h - old.h};
    const LongPoint& at = buttons->GetLocation();
    buttons->SetLocation({WrapLong(int64_t{at.v} + change.v), WrapLong(int64_t{at.h} + change.h)},
                         invalidate);
    SetSize(dialogSize, invalidate);
}
