/*
 * Sets up the image window, its tool bar and its status view. The window's tool starts as the zoom
 * tool, changes when AskNext accepts another, and is selected in the tool bars when the window is
 * activated. The status text and the status index both come from the document's activity.
 */
#include "images/views/ImageWindow.h"

#include "foundation/menus/RMenuBar.h"
#include "foundation/resources/ResourceStrings.h"
#include "framework/toolbars/ToolbarList.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageDocument.h"
#include "images/views/TarnoView.h"

namespace {

constexpr int16_t kActivityTexts = 6501;
constexpr int32_t kVerticalLayout = 4;

// A null document, or one of another kind, counts as idle, because the cast then gives null.
int16_t ActivityOf(RDocument* document) {
    auto* image = dynamic_cast<TImageDocument*>(document);
    return image != nullptr ? image->GetActivity() : int16_t{TCommonDocument::kIdle};
}

// The selection tools count too: refusing them would leave them out of reach while an
// image window is the target.
bool IsWindowTool(int32_t command) {
    return command == TTarnoView::kRectTool || command == TTarnoView::kLassoTool ||
           command == TTarnoView::kZoomTool || command == TTarnoView::kHandTool ||
           command == TTarnoView::kZoomInTool || command == TTarnoView::kZoomOutTool;
}

}  // namespace

TTarnoWindow::TTarnoWindow() {
    // The top and left of the limits hold the smallest height and width.
    sizeLimits_.top = kMinimumHeight;
    sizeLimits_.left = kMinimumWidth;
    backgroundPatternID_ = kBackgroundPattern;
}

void TTarnoWindow::FinishCreate(RDocument* document) {
    TCommonWindow::FinishCreate(document);
    // The tool bar named the window after its tools on the way; the document's name wins.
    if (document != nullptr) {
        // Must follow the inherited call, which would otherwise overwrite this title. An empty
        // name leaves the title as it is.
        RString255 title;
        document->GetTitle(title);
        if (title.GetByteLength() > 0) SetTitle(title);
    }
    tool_ = TTarnoView::kZoomTool;
    UpdateWindowStatusArea(this, kStatusID);
}

void TTarnoWindow::SetTitleParameter(const RString& text) {
    SetTitle(text);
}

void TTarnoWindow::StatusBarToggled() {
    UpdateWindowStatusArea(this, kStatusID);
}

void TTarnoWindow::Activate(bool active) {
    // Activation brings back this window's own tool; deactivation leaves the tool bars alone and
    // only turns the filter commands off.
    if (active) SelectToolInToolbars(tool_, true);
    if (TImageApplication* application = GetImageApplication())
        application->EnableFilterCommands(active);
    TCommonWindow::Activate(active);
}

bool TTarnoWindow::AskNext(int32_t question, void* data) {
    // A tool change asks with the proposed tool; the question alone names it otherwise.
    const int32_t command = data != nullptr ? *static_cast<int16_t*>(data) : question;
    // Refusing leaves tool_ unchanged; accepting stores the tool for the next activation.
    if (!IsWindowTool(command)) return false;
    tool_ = static_cast<int16_t>(command);
    return true;
}

void TTarnoWindow::AdjustStatusText(RString* text) {
    ReadResourceString(*text, kActivityTexts, ActivityOf(GetDocument()));
}

bool TTarnoWindow::AddWindowMenus(void* menuBar) {
    // The pointer is used unchecked, so the caller must pass an RMenuBar.
    RMenuBar::AddMenusFromMenuBarResource(*static_cast<RMenuBar*>(menuBar), kMenuBar,
                                          kMenuBarFirstIndex);
    return true;
}

void TTarnoWindow::ExchangePalette(uint32_t* word1, uint32_t* word2) {
    *word1 = 0;
    *word2 = 0;
}

void TarnoToolView::FinishCreate(RDocument* document) {
    TToolbarView::FinishCreate(document);
    LoadTools(kToolbarID, nullptr);
    FitToOrientation(kVerticalLayout);
}

int16_t TTarnoStatusView::GetStatusIndex() {
    RWindow* window = GetWindow();
    // The window's document comes first; the view's own serves only when there is no window.
    return ActivityOf(window != nullptr ? window->GetDocument() : GetDocument());
}
