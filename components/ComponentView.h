#pragma once
#include <cstdint>

#include "framework/views/RView.h"

class RPlatformDlogView;
class TParamComponentInstance;

// A view tree that shows a component's parameters in the program's own controls, each
// found by the tag of the parameter it shows (TParamBlock::SetControls). The view shows
// its instance but does not own it; another instance may be set at any time.
//
// The controls' changes (events 4, 11, 12, 27, 1500, 1600, 1601) go into the block before
// the event goes on, and the block is shown again afterwards, since the component may have
// adjusted it; event 2600 goes to the component's HandleEvent with the sender's
// identifier first.
class TComponentView : public RView {
public:
    void* DoEvent(int32_t number, RObject* source, void* data) override;

    // Reads the controls into the block and tells the component; nothing while dimmed.
    virtual void ParamsChanged();
    virtual void SetControlsFromParams();
    virtual void SetComponent(TParamComponentInstance* instance) { instance_ = instance; }
    // A chooser calls it once the view shows a component the user picked; nothing here.
    virtual void ComponentShown() {}

    TParamComponentInstance* GetComponent() const { return instance_; }

    static constexpr int32_t kComponentEvent = 2600;

protected:
    static bool IsParameterEvent(int32_t number);
    // Hands the component its event and the event on; false when that was all.
    void* PassEvent(int32_t number, RObject* source, void* data);

    TParamComponentInstance* instance_ = nullptr;
};

// A component view around a native dialog pane from the component's library ('PFDG'),
// whose items are the parameters by number: the low 16 bits of each tag. The pane's
// changes are read whether or not the view is dimmed.
class TPlatformComponentView : public TComponentView {
public:
    static constexpr uint32_t kPaneIdentifier = 0x50464447;  // 'PFDG'

    // Raises -5 without the pane subview.
    void FinishCreate(RDocument* document) override;
    void SubviewFrameChanged(RView* subview, const LongRect& oldRect, const LongRect& newRect,
                             bool invalidate) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void ParamsChanged() override;
    void SetControlsFromParams() override;
    // Makes the pane from the dialog resource the component names and sets the items'
    // ranges, with the component's resources current.
    void SetComponent(TParamComponentInstance* instance) override;

    RPlatformDlogView* GetPaneView() const { return paneView_; }

private:
    RPlatformDlogView* paneView_ = nullptr;
};

// Shows the component's view in the parameter dialog (view 2622) and runs it; answers
// true when the user confirmed with 'ok  ', or when the component has nothing to edit.
// Raises -5 when the dialog cannot be built, and passes on a failure while building the
// component's view after closing the dialog.
bool EditComponentParameters(TParamComponentInstance* instance);

inline constexpr int16_t kParamDialogView = 2622;
inline constexpr uint32_t kParamDialogArea = 0x50524D53;  // 'PRMS'

// Files "TComponentView" and "TPlatformComponentView" with the class registry; the
// application runs it while it starts.
void InitComponentViewUnit();
