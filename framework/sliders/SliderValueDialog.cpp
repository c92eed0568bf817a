/*
 * Runs the modal exchange that lets a number be typed, with the caller's FixedNumber as both input
 * and result. Calls pass through the gRunner pointer, which starts out as the template dialog and
 * can be swapped at run time. The number changes only on confirmation.
 */
#include "framework/sliders/SliderValueDialog.h"

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"

namespace {

constexpr int16_t kValueDialog = 1703;
constexpr uint32_t kConfirmItem = FourCharCode("ok  ");

template <typename View>
View* RequiredItem(RWindow* dialog, uint32_t identifier) {
    auto* view = dynamic_cast<View*>(dialog->FindSubview(identifier));
    if (view == nullptr) RaiseFailure(kFailNullObject, 0);
    return view;
}

bool RunTemplateDialog(FixedNumber* value, const RString& minimum, const RString& maximum) {
    RWindow* dialog = GetViewServer().CreateViewsByID(kValueDialog, nullptr);
    if (dialog == nullptr) return false;
    // The field is read after the modal loop, so the window must outlive its closing.
    dialog->SetFreesOnClose(false);
    bool confirmed = false;
    // A failure inside is held back until the window has been closed and deleted, then raised
    // again below with its code and message.
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        auto* field = RequiredItem<TFixedNumberText>(dialog, FourCharCode("VALU"));
        RequiredItem<RStaticText>(dialog, FourCharCode("MINV"))->SetText(minimum, false);
        RequiredItem<RStaticText>(dialog, FourCharCode("MAXV"))->SetText(maximum, false);
        // The field takes the whole 16.16 range, since the minimum and maximum arrive here only as
        // display texts. Holding the result to a slider's limits is left to the caller.
        field->SetRange(kFixedMin.raw, kFixedMax.raw);
        field->SetValue(value->raw, false);
        confirmed = dialog->RunModal() == kConfirmItem;
        if (confirmed) *value = field->GetValue();
    });
    dialog->CloseWindow();
    delete dialog;
    if (failure) RaiseFailure(failure->code, failure->message);
    return confirmed;
}

SliderValueDialogRunner gRunner = RunTemplateDialog;

}  // namespace

bool RunSliderValueDialog(FixedNumber* value, const RString& minimum, const RString& maximum) {
    return gRunner(value, minimum, maximum);
}

void SetSliderValueDialogRunner(SliderValueDialogRunner runner) {
    gRunner = runner != nullptr ? runner : RunTemplateDialog;
}
