#include "framework/sliders/SliderValueDialog.h"

namespace {

// The template dialog edits its value in a fixed-point number field, which the field
// classes bring; until a runner is installed the dialog counts as cancelled.
bool AnswerCancelled(FixedNumber*, const RString&, const RString&) {
    return false;
}

SliderValueDialogRunner gRunner = AnswerCancelled;

}  // namespace

bool RunSliderValueDialog(FixedNumber* value, const RString& minimum, const RString& maximum) {
    return gRunner(value, minimum, maximum);
}

void SetSliderValueDialogRunner(SliderValueDialogRunner runner) {
    gRunner = runner != nullptr ? runner : AnswerCancelled;
}
