/*
 * Builds toolbar windows from a view template and swaps toolbars of one tool set in and out of a
 * shown window. A new toolbar whose set is already listed loses its window but stays in the list,
 * and ActivateToolbarByID can later put it in the place of its shown sibling.
 */
#include <memory>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "framework/toolbars/TToolbarView.h"
#include "framework/toolbars/ToolCommandList.h"
#include "framework/toolbars/ToolbarList.h"
#include "framework/views/ViewServer.h"

namespace {

constexpr int16_t kToolbarWindowTemplate = 10000;
constexpr uint32_t kToolbarIdentifier = 0x746F6F6C;  // 'tool'

// Also rejects the case where the toolbar is returned as its own window view.
bool IsInShownWindow(TToolbarView* toolbar) {
    RWindow* window = toolbar->GetWindowView();
    return window != nullptr && window != static_cast<RView*>(toolbar) && window->IsShown();
}

}  // namespace

void ActivateToolbarByID(int16_t id) {
    TToolbarView* wanted = FindToolbarByID(id);
    if (wanted == nullptr || IsInShownWindow(wanted)) return;
    TToolbarView* shown = nullptr;
    PointerList& list = GetToolbarList();
    for (int32_t i = 1; i <= list.Count() && shown == nullptr; ++i) {
        auto* toolbar = static_cast<TToolbarView*>(list.At(i));
        if (IsInShownWindow(toolbar) &&
            SameToolSet(toolbar->GetToolSetName(), wanted->GetToolSetName()))
            shown = toolbar;
    }
    if (shown == nullptr || shown == wanted) return;
    // Location and superview are read before the removal, which takes the toolbar out of that
    // view.
    const LongPoint location = shown->GetLocation();
    RView* place = shown->GetSuperview();
    place->RemoveSubview(shown);
    // The wanted toolbar may still sit in a window that is not shown, so it leaves that view
    // before it joins the new one.
    if (RView* own = wanted->GetSuperview()) own->RemoveSubview(wanted);
    wanted->SetLocation(location, false);
    place->AddSubview(wanted);
    RWindow* window = place->GetWindowView();
    // The signature check guards the static cast below. Another kind of window keeps its title and
    // size.
    if (window != nullptr && window->GetClassSignature() == RDockableWindow::kClassSignature) {
        window->SetTitle(wanted->GetToolSetName());
        static_cast<RDockableWindow*>(window)->Refit();
    }
}

ToolCommandList* OpenToolbarWindow(int16_t tbarID) {
    RWindow* window = FailIfNull(GetViewServer().CreateViewsByID(kToolbarWindowTemplate, nullptr));
    if (window == nullptr) return nullptr;
    auto list = std::make_unique<ToolCommandList>();
    TToolbarView* toolbar = nullptr;
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            // A missing subview or one of the wrong class becomes a failure here, which the
            // handler below answers by deleting the window.
            toolbar =
                FailIfNull(dynamic_cast<TToolbarView*>(window->FindSubview(kToolbarIdentifier)));
            toolbar->RemoveAllTools();
            toolbar->LoadTools(tbarID, list.get());
            toolbar->FitToOrientation(kLayoutVertical);
        })) {
        delete window;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    // Null when the template's window cannot dock; without a sibling toolbar the window is then
    // deleted.
    auto* dockable = dynamic_cast<RDockableWindow*>(window);
    if (HasSiblingToolbar(toolbar)) {
        // The toolbar stays listed, to be swapped into its tool set's window later.
        window->RemoveSubview(toolbar);
        delete window;
    } else if (toolbar->CountCommands() > 0 && dockable != nullptr) {
        DockWindowAt(dockable, kDockTop, false);
        // Otherwise shown later by the Toolbars dialog, the dock menu or saved palettes.
        OpenOrLayOutPalette(window);
    } else {
        // A toolbar without commands gets no window, yet the caller still receives the command
        // list.
        delete window;
    }
    return list.release();
}
