/*
 * Lets the user pick a component of one family from a popup menu and hosts the view that edits it.
 * SetFamily comes first: it fills the menu and installs a given instance, the empty choice or the
 * first component. Later picks arrive through DoEvent and end in SetComponentByID, which creates
 * the instance, stores it and swaps the view. The instance lives in a slot, either the chooser's
 * own or an entry of a caller's list, and GetInstance and PutInstance hide which one is in use.
 */
#include "images/components/ComponentChooserView.h"

#include <memory>
#include <optional>

#include "components/ComponentInstance.h"
#include "components/ComponentRegistry.h"
#include "components/ComponentView.h"
#include "components/ParamComponentInstance.h"
#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/strings/RHeapString.h"
#include "framework/dialogitems/ItemTexts.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"

void TComponentChooserView::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    menu_ = dynamic_cast<RPopupView*>(FindSubview(kMenuIdentifier));
}

void* TComponentChooserView::DoEvent(int32_t number, RObject* source, void* data) {
    // The null test matters when the template has no menu: a null source would then equal menu_.
    if (number == RPopupView::kHitEvent && source == menu_ && menu_ != nullptr) {
        const uint32_t picked = IdentifierAt(menu_->GetCurrentItem());
        // Picking the current component again does nothing, so its instance and the parameters set
        // in it survive.
        if (picked != 0 && picked != current_) SetComponentByID(picked, nullptr, true, true);
    }
    return RView::DoEvent(number, source, data);
}

void TComponentChooserView::SetFamily(uint32_t family, TComponentInstance* instance,
                                      bool offerEmpty) {
    if (menu_ == nullptr) RaiseFailure(kFailNullObject, 0);
    family_ = family;
    offersEmpty_ = offerEmpty;
    const TComponentRegistry* registry = GetComponentRegistry();
    const ComponentFamily* record = registry != nullptr ? registry->FindFamily(family) : nullptr;
    if (auto* name = dynamic_cast<RStaticText*>(FindSubview(kNameIdentifier)))
        name->SetText(RHeapString(record != nullptr ? record->name : ""), true);
    if (menu_->GetItemCount() == 0) FillMenu();
    const int16_t item = instance != nullptr ? ItemOf(instance->GetComponentID()) : 0;
    // An instance whose identifier is not in the menu gives item 0; the menu then shows item 1,
    // though the instance itself is still installed below.
    menu_->SetShortValue(item > 0 ? item : 1, true);
    // A given instance, or the empty choice, is the starting state and counts as unchanged.
    // Without either, the first component in the menu is created through SetComponentByID, which
    // marks the choice as changed.
    if (instance != nullptr || offerEmpty) {
        PutInstance(instance);
        changed_ = false;
        current_ = instance != nullptr ? instance->GetComponentID() : kEmptyChoice;
        ShowComponentView(instance != nullptr ? ViewOf(instance) : GetNoneViewID());
        return;
    }
    const uint32_t first = FirstComponentInMenu();
    if (first == 0) RaiseFailure(kFailNullObject, 0);
    SetComponentByID(first, nullptr, true, false);
}

// Menu items and menuIdentifiers_ must grow together, because entry i of the vector stands for
// menu item i + 1. The empty choice, when offered, is item 1.
void TComponentChooserView::FillMenu() {
    menuIdentifiers_.clear();
    if (offersEmpty_) {
        RHeapString none;
        GetNoneText(none);
        menu_->AppendItem(none, false);
        menuIdentifiers_.push_back(kEmptyChoice);
    }
    TComponentIterator records(family_, true);
    while (TComponentRecord* record = records.Next())
        if (record->GetName()[0] != '\0') AppendMenuItem(record);
    menu_->RebuildNativeMenu();
}

void TComponentChooserView::AppendMenuItem(TComponentRecord* record) {
    menu_->AppendItem(RHeapString(record->GetName()), false);
    menuIdentifiers_.push_back(record->GetComponentID());
}

// The menu lookup comes before the change, so an identifier that is not in the menu fails with the
// present component still in place. The current identifier is ignored unless an instance comes
// with it, which then replaces the one in the slot.
void TComponentChooserView::SelectComponentByID(uint32_t identifier, TComponentInstance* instance,
                                                bool deleteOld, bool updateMenu) {
    if (identifier == current_ && instance == nullptr) return;
    const int16_t item = ItemOf(identifier);
    if (updateMenu && item == 0) RaiseFailure(kFailNotInMenu, 0);
    SetComponentByID(identifier, instance, deleteOld, false);
    if (updateMenu) menu_->SetShortValue(item, true);
}

bool TComponentChooserView::GetComponent(TComponentInstance** out) {
    *out = GetInstance();
    return changed_;
}

// Null means that there is no registry or that it made no instance; SetComponentByID turns that
// into a failure.
TComponentInstance* TComponentChooserView::CreateComponent(uint32_t family, uint32_t identifier) {
    TComponentRegistry* registry = GetComponentRegistry();
    if (registry == nullptr) return nullptr;
    TComponentInstance* instance = registry->CreateInstance(family, identifier);
    if (instance == nullptr) return nullptr;
    // The family's wrapper answers the instance itself or one that wraps it.
    return static_cast<TComponentInstance*>(registry->MakeWrapper(family, instance));
}

// The new instance is made before anything is changed, so a failure to create it leaves the old
// one in the slot. The old instance is deleted at the end of the function, after ShowComponentView
// has removed the view that worked on it. Setting the instance that is already in the slot does
// not delete it. With deleteOld false the old instance stays alive, and someone else has to own
// it.
void TComponentChooserView::SetComponentByID(uint32_t identifier, TComponentInstance* instance,
                                             bool deleteOld, bool show) {
    TComponentInstance* old = GetInstance();
    TComponentInstance* next = nullptr;
    if (identifier != kEmptyChoice) {
        next = instance != nullptr ? instance : CreateComponent(family_, identifier);
        if (next == nullptr) RaiseFailure(kFailNullObject, 0);
    }
    // What replaces the old instance is in the slot before the old one goes, on every way
    // out.
    std::unique_ptr<TComponentInstance> replaced(deleteOld && old != next ? old : nullptr);
    current_ = identifier;
    changed_ = true;
    // Must precede ShowComponentView, which takes the instance from the slot.
    PutInstance(next);
    ShowComponentView(next != nullptr ? ViewOf(next) : GetNoneViewID());
    if (auto* view = dynamic_cast<TComponentView*>(hosted_); show && view) view->ComponentShown();
}

void TComponentChooserView::ShowComponentView(int16_t viewID) {
    RView* area = FindSubview(kAreaIdentifier);
    if (area == nullptr) RaiseFailure(kFailNullObject, 0);
    if (hosted_ != nullptr) {
        hosted_->Invalidate();
        delete hosted_;
        // Cleared at once, so a failure while the next view is being created leaves no pointer to
        // the deleted one.
        hosted_ = nullptr;
    }
    if (viewID != kNoView) {
        // A component's templates come from its own resources first.
        TComponentInstance* instance = GetInstance();
        std::optional<ResourceContextGuard> guard;
        // The guard lasts to the end of this block, so it covers both the creation of the views
        // and the filling of their controls.
        if (instance != nullptr) guard.emplace(instance);
        hosted_ = GetViewServer().CreateViews(GetDocument(), area, viewID, {0, 0}, false);
        auto* parameterised = dynamic_cast<TParamComponentInstance*>(instance);
        if (auto* view = dynamic_cast<TComponentView*>(hosted_); view && parameterised) {
            // The view gets its component first, because the controls are then set from that
            // component's parameters.
            view->SetComponent(parameterised);
            view->SetControlsFromParams();
        }
        if (RWindow* window = GetWindowView(); window && hosted_)
            window->SetHelpID(hosted_->FindHelpID());
    }
    area->Invalidate();
}

void TComponentChooserView::GetNoneText(RString& text) {
    LoadListText(kNoneTextList, 1, &text);
}

TComponentInstance* TComponentChooserView::GetInstance() const {
    return slotList_ != nullptr ? static_cast<TComponentInstance*>(slotList_->At(slotIndex_))
                                : ownSlot_;
}

// Redirects the slot without moving an instance: what the chooser's own slot held stays there, and
// GetInstance now answers the list's entry.
void TComponentChooserView::UseListSlot(PointerList* list, int32_t index) {
    slotList_ = list;
    slotIndex_ = index;
}

void TComponentChooserView::UseOwnSlot() {
    slotList_ = nullptr;
    slotIndex_ = 0;
}

void TComponentChooserView::PutInstance(TComponentInstance* instance) {
    if (slotList_ != nullptr)
        slotList_->SetAt(slotIndex_, instance);
    else
        ownSlot_ = instance;
}

uint32_t TComponentChooserView::IdentifierAt(int16_t item) const {
    if (item < 1 || static_cast<size_t>(item) > menuIdentifiers_.size()) return 0;
    return menuIdentifiers_[static_cast<size_t>(item - 1)];
}

// The reverse of IdentifierAt. With the empty choice first and two components after it, the second
// component is item 3; 0 means that the identifier is not in the menu.
int16_t TComponentChooserView::ItemOf(uint32_t identifier) const {
    for (size_t i = 0; i < menuIdentifiers_.size(); ++i)
        if (menuIdentifiers_[i] == identifier) return static_cast<int16_t>(i + 1);
    return 0;
}

// Skips the empty choice, which is no component; 0 tells SetFamily that the family has nothing to
// show.
uint32_t TComponentChooserView::FirstComponentInMenu() const {
    for (const uint32_t identifier : menuIdentifiers_)
        if (identifier != kEmptyChoice) return identifier;
    return 0;
}

// An instance without parameters has no view to edit it; kNoView makes ShowComponentView leave the
// area empty.
int16_t TComponentChooserView::ViewOf(TComponentInstance* instance) {
    auto* parameterised = dynamic_cast<TParamComponentInstance*>(instance);
    return parameterised != nullptr ? parameterised->GetResID() : kNoView;
}
