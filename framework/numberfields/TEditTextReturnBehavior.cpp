/*
 * Makes Return check the field being edited before the key travels on. The owner's view tree is
 * searched for the target field, which is scrolled into view and validated; the outcome decides
 * whether the key stops here or reaches the base behaviour.
 */
#include "framework/numberfields/TEditTextReturnBehavior.h"

#include "foundation/events/REvent.h"
#include "framework/fields/REditNumber.h"
#include "framework/fields/REditText.h"
#include "framework/views/RView.h"

namespace {

constexpr uint16_t kReturn = 13;

// The first field of the tree, the view itself first, that is the target and enabled.
RView* FindTargetField(RView* view) {
    // Signatures are compared for equality, so a view reporting any other one is passed over,
    // though its subviews are still searched.
    const uint32_t signature = view->GetClassSignature();
    if ((signature == REditText::kClassSignature || signature == REditNumber::kClassSignature) &&
        view->IsTarget() && view->IsEnabled())
        return view;
    for (int32_t i = 1; i <= view->CountSubviews(); ++i)
        if (RView* found = FindTargetField(view->GetSubviewAt(i))) return found;
    return nullptr;
}

}  // namespace

bool TEditTextReturnBehavior::HandleKeyEvent(REvent* event) {
    auto* owner = dynamic_cast<RView*>(GetOwner());
    RView* field =
        event->character == kReturn && owner != nullptr ? FindTargetField(owner) : nullptr;
    // Other keys, an owner that is not a view and a tree without a matching field all take the
    // ordinary path.
    if (field == nullptr) return RBehavior::HandleKeyEvent(event);
    field->BringIntoView(true);
    if (const int32_t problem = field->CheckValue(); problem != kFieldValid) {
        field->ReportValidationProblem(problem);
        return false;
    }
    field->DoEvent(kFieldValueAcceptedEvent, field, nullptr);
    return RBehavior::HandleKeyEvent(event);
}
