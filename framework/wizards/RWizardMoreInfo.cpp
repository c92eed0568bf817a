/*
 * Holds a text until a press of its button asks for it, then lends it to a modal window. DoEvent
 * picks out the button's hit event, and ShowInfoWindow builds the window from file_, copies the
 * text into its panel, runs it and disposes of it. SetResourceFile must therefore have been called
 * before the button can be used.
 */
#include "framework/wizards/RWizardMoreInfo.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/Memory.h"
#include "foundation/objects/ClassRegistry.h"
#include "framework/dialogitems/RButton.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "framework/wizards/RTextPanel.h"

REGISTER_CLASS(RWizardMoreInfo)

RWizardMoreInfo::~RWizardMoreInfo() {
    ClearText();
}

void RWizardMoreInfo::SetText(const char* data, int32_t length) {
    // Frees the old block first, so data must not point into the text held here. Without memory
    // the view is left with no text.
    ClearText();
    length = std::max(length, 0);
    auto* block = static_cast<char*>(AllocateMemory(static_cast<size_t>(length) + 1));
    if (block == nullptr) return;
    if (length > 0) std::memcpy(block, data, static_cast<size_t>(length));
    block[length] = 0;
    text_ = block;
    textLength_ = length;
}

void RWizardMoreInfo::ClearText() {
    if (text_ != nullptr) FreeMemory(text_);
    text_ = nullptr;
    textLength_ = 0;
}

void* RWizardMoreInfo::DoEvent(int32_t number, RObject* source, void* data) {
    auto* view = dynamic_cast<RView*>(source);
    // Both the event and the sender's identifier must match. A handled press ends here, and
    // everything else goes on to RView.
    if (number == RButton::kHitEvent && view != nullptr &&
        view->GetViewIdentifier() == kMoreButton) {
        ShowInfoWindow();
        return nullptr;
    }
    return RView::DoEvent(number, source, data);
}

void RWizardMoreInfo::ShowInfoWindow() {
    RWindow* window = GetViewServer().CreateViewsByIDFromFile(file_, kWindowTemplateID, nullptr);
    if (window == nullptr) return;
    // The panel makes its own copy. A template without such a panel still shows its window, only
    // without the text.
    if (auto* panel = dynamic_cast<RTextPanel*>(window->FindSubview(kTextPanel)))
        panel->SetText(text_, textLength_);
    // A failure of the modal run closes the window on its way out.
    window->RunModal();
    // Asked before closing, because a window that frees itself must not be touched afterwards; one
    // that does not is deleted here.
    const bool frees = window->FreesOnClose();
    window->CloseWindow();
    if (!frees) delete window;
}
