/*
 * Lets interrupted code find its way back to a view that may have died meanwhile. A map holds one
 * reference for each living view that was asked for; saving raises its count, restoring refocuses
 * and releases it.
 */
#include "platform/toolbox/FocusSaving.h"

#include <unordered_map>

#include "foundation/events/ViewInterface.h"
#include "platform/toolbox/ToolboxClient.h"

namespace {

// The references of the living views.
std::unordered_map<RViewInterface*, FocusRef*>& References() {
    static std::unordered_map<RViewInterface*, FocusRef*> references;
    return references;
}

}  // namespace

FocusRef* FocusRef::ForView(RViewInterface* view) {
    if (view == nullptr) return nullptr;
    FocusRef*& reference = References()[view];
    // Indexing the map has already inserted a null entry. The new reference starts at count 0, so
    // a caller that keeps it must call AddRef.
    if (reference == nullptr) reference = new FocusRef(view);
    return reference;
}

void FocusRef::ViewDestroyed(RViewInterface* view) {
    auto found = References().find(view);
    if (found == References().end()) return;
    FocusRef* reference = found->second;
    References().erase(found);
    reference->view_ = nullptr;
    if (reference->count_ == 0) delete reference;
}

void FocusRef::Release() {
    if (count_ > 0) --count_;
    // At count 0 the reference still stays while its view lives, because the map points to it.
    if (count_ == 0 && view_ == nullptr) delete this;
}

void FocusRef::Refocus() {
    if (view_ != nullptr)
        view_->Focus(true);
    else
        GetToolboxClient().ClearFocus();
}

FocusRef* SaveFocusedView() {
    FocusRef* reference = FocusRef::ForView(GetFocusedView());
    if (reference != nullptr) reference->AddRef();
    return reference;
}

void RestoreFocusedView(FocusRef** holder) {
    FocusRef* reference = *holder;
    if (reference == nullptr) return;
    *holder = nullptr;
    // Refocusing comes first, since Release may delete the reference.
    reference->Refocus();
    reference->Release();
}
