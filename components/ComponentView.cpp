/*
 * Carries values between a component's parameter block and the controls that show them, and runs
 * the modal dialog for editing them. An event passes through PassEvent, which informs the instance
 * or reads the controls into the block before RView handles it; TComponentView then writes the
 * block back to the controls. TPlatformComponentView works on the numbered items of a native pane
 * instead and walks the parameter map itself. The views keep a bare pointer to the instance, so it
 * must stay alive until it is replaced or the view is gone.
 */
#include "components/ComponentView.h"

#include <algorithm>
#include <optional>

#include "components/ComponentCodes.h"
#include "components/ComponentRecord.h"
#include "components/ParamComponentInstance.h"
#include "components/ParamMap.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/panes/RPlatformDlogView.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "platform/panes/RPlatformDlog.h"

REGISTER_CLASS(TComponentView)
REGISTER_CLASS(TPlatformComponentView)

void InitComponentViewUnit() {
    // The registrations above come with this unit; linking it in is what counts.
}

namespace {

constexpr uint32_t kConfirmItem = FourCharCode("ok  ");
constexpr uint32_t kButtonRow = FourCharCode("BTNS");

// The dialog keeps its margins around the area, which takes the view's size; the row of
// buttons keeps its place below the area and at the right edge. The dialog never gets
// narrower than its template, so the buttons stay in sight.
void FitDialogToView(RWindow* dialog, RView* area, const LongPoint& viewSize) {
    // Both sizes are taken before anything is resized, since the growth is measured against the
    // old layout.
    const LongPoint dialogSize = dialog->GetSize();
    const LongPoint areaSize = area->GetSize();
    // Height may shrink but width may not: an area 100 high and 200 wide with a view 180 high and
    // 150 wide gives a growth of 80 down and 0 across.
    const LongPoint grow = {viewSize.v - areaSize.v, std::max<int32_t>(0, viewSize.h - areaSize.h)};
    // When the dialog itself serves as the area, it is resized once, at the end.
    if (area != dialog) area->SetSize(viewSize, false);
    if (RView* buttons = dialog->FindSubview(kButtonRow)) {
        const LongPoint at = buttons->GetLocation();
        buttons->SetLocation({at.v + grow.v, at.h + grow.h}, false);
    }
    dialog->SetSize({dialogSize.v + grow.v, dialogSize.h + grow.h}, false);
}

// Each parameter of the block with its pane item (the tag's low 16 bits) and its place in
// the buffer; nothing without map or buffer.
template <typename Visit>
void ForEachPaneItem(TParamBlock& block, Visit&& visit) {
    uint8_t* buffer = block.Buffer();
    const TParamMap* map = block.Map();
    if (map == nullptr || buffer == nullptr) return;
    ParamIterator it(map);
    for (it.Start(); it.HasMore(); it.Next()) {
        // Tags that differ only in their high 16 bits address the same item: 0x00010007 and
        // 0x00020007 both give 7.
        const auto item = static_cast<int16_t>(it.GetTag() & 0xFFFF);
        // A visitor that answers false ends the walk with a failure; the items before it have
        // already been handled.
        if (!visit(item, it, buffer + it.GetOffset())) RaiseFailure(kFailParamType, 0);
    }
}

}  // namespace

bool TComponentView::IsParameterEvent(int32_t number) {
    switch (number) {
        case 4:
        case 11:
        case 12:
        case 27:
        case 1500:
        case 1600:
        case 1601:
            return true;
        default:
            return false;
    }
}

void* TComponentView::PassEvent(int32_t number, RObject* source, void* data) {
    if (number == kComponentEvent && instance_ != nullptr) {
        auto* sender = dynamic_cast<RView*>(source);
        // A source that is not a view, or is null, is reported to the component as identifier 0.
        instance_->HandleEvent(sender != nullptr ? sender->GetViewIdentifier() : 0);
    }
    // ParamsChanged is virtual, so a native pane's items are read here through the override. It
    // has to run before RView::DoEvent, so that later handlers of the event find the new values in
    // the block.
    if (IsParameterEvent(number) && instance_ != nullptr) ParamsChanged();
    return RView::DoEvent(number, source, data);
}

void* TComponentView::DoEvent(int32_t number, RObject* source, void* data) {
    void* result = PassEvent(number, source, data);
    // The instance is tested again because handling the event may have changed it.
    if (IsParameterEvent(number) && instance_ != nullptr) SetControlsFromParams();
    return result;
}

void TComponentView::ParamsChanged() {
    if (instance_ == nullptr || IsDimmed()) return;
    // The block is filled first, so that the component already has the new values when Invalidate
    // reaches it.
    instance_->GetBlock().GetControls(this);
    instance_->Invalidate();
}

void TComponentView::SetControlsFromParams() {
    if (instance_ != nullptr) instance_->GetBlock().SetControls(this);
}

void TPlatformComponentView::FinishCreate(RDocument* document) {
    TComponentView::FinishCreate(document);
    // The cast gives null for a missing subview and for one of another class, so both raise below.
    paneView_ = dynamic_cast<RPlatformDlogView*>(FindSubview(kPaneIdentifier));
    if (paneView_ == nullptr) RaiseFailure(kFailNullObject, 0);
}

void TPlatformComponentView::SubviewFrameChanged(RView* subview, const LongRect& oldRect,
                                                 const LongRect& newRect, bool invalidate) {
    TComponentView::SubviewFrameChanged(subview, oldRect, newRect, invalidate);
    // The pane's own size is what counts here, not newRect. Before SetComponent has made a pane
    // there is nothing to follow.
    if (subview == paneView_ && paneView_->GetPane() != nullptr) {
        ShortPoint size;
        paneView_->GetPane()->GetSize(&size);
        SetSize({size.v, size.h}, invalidate);
    }
}

// Stops after PassEvent: unlike in the base class, the block is not written back to the controls
// after a parameter event.
void* TPlatformComponentView::DoEvent(int32_t number, RObject* source, void* data) {
    return PassEvent(number, source, data);
}

void TPlatformComponentView::SetComponent(TParamComponentInstance* instance) {
    // Stored before the test, so that null detaches the view from its former instance.
    instance_ = instance;
    if (instance == nullptr || paneView_ == nullptr) return;
    // The dialog resource is the library's: its module is current while the pane is made.
    ResourceContextGuard guard(instance);
    paneView_->CreateNativeDialog(instance->CallGetResID());
    RPlatformDlog* pane = paneView_->GetPane();
    if (pane == nullptr) return;
    // Only the ranges are set here. The values come from SetControlsFromParams, which does nothing
    // without a pane and so must run after this.
    ForEachPaneItem(instance->GetBlock(), [&](int16_t item, const ParamIterator& it, uint8_t*) {
        return pane->SetItemRange(item, it.GetType(), it.GetMinimum(), it.GetMaximum());
    });
}

void TPlatformComponentView::SetControlsFromParams() {
    RPlatformDlog* pane = paneView_ != nullptr ? paneView_->GetPane() : nullptr;
    if (instance_ == nullptr || pane == nullptr) return;
    ForEachPaneItem(instance_->GetBlock(),
                    [&](int16_t item, const ParamIterator& it, uint8_t* value) {
                        return pane->SetItemValue(item, it.GetType(), value);
                    });
}

void TPlatformComponentView::ParamsChanged() {
    if (instance_ == nullptr) return;
    if (RPlatformDlog* pane = paneView_ != nullptr ? paneView_->GetPane() : nullptr) {
        ForEachPaneItem(instance_->GetBlock(),
                        [&](int16_t item, const ParamIterator& it, uint8_t* value) {
                            return pane->GetItemValue(item, it.GetType(), value);
                        });
    }
    // Runs even without a pane, in which case the block is unchanged.
    instance_->Invalidate();
}

bool EditComponentParameters(TParamComponentInstance* instance) {
    const int16_t viewID = instance->GetResID();
    if (viewID == -1) return true;
    RWindow* dialog = GetViewServer().CreateViewsByID(kParamDialogView, nullptr);
    if (dialog == nullptr) RaiseFailure(kFailNullObject, 0);
    // The component view is read after the modal loop, so the window must outlive its
    // closing; it is freed here on every way out.
    dialog->SetFreesOnClose(false);
    bool confirmed = true;
    // Failures are held back here so that the window is closed and freed first; they are raised
    // again at the end.
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        RView* area = dialog->FindSubview(kParamDialogArea);
        // A dialog without the parameter area takes the component's view directly.
        if (area == nullptr) area = dialog;
        RView* built = nullptr;
        {
            // The guard lasts only while the views are built. A native view sets up its own guard
            // in SetComponent.
            ResourceContextGuard guard(instance);
            built = GetViewServer().CreateViews(nullptr, area, viewID, {0, 0}, false);
        }
        // Without a view the dialog is not run, and confirmed is still true, as when there is
        // nothing to edit.
        if (built == nullptr) return;
        auto* view = dynamic_cast<TComponentView*>(built);
        if (view == nullptr) RaiseFailure(kFailNullObject, 0);
        // A native pane gives its view its size only once it is made.
        view->SetComponent(instance);
        // Values need the pane that SetComponent makes, and the fitting below needs the view's
        // final size, so these steps keep their order.
        view->SetControlsFromParams();
        FitDialogToView(dialog, area, view->GetSize());
        dialog->CenterOnScreen(true, true, true);
        if (TComponentRecord* record = instance->GetRecord())
            dialog->SetTitle(RHeapString(record->GetName()));
        confirmed = dialog->RunModal() == kConfirmItem;
        // Parameter events already update the block while the dialog runs; this last read takes
        // what the controls hold at the moment of confirming.
        if (confirmed) view->ParamsChanged();
    });
    dialog->CloseWindow();
    delete dialog;
    if (failure) RaiseFailure(failure->code, failure->message);
    return confirmed;
}
