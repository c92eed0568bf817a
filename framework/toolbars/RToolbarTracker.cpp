/*
 * Follows a mouse press on a toolbar from the first point to the release. TrackMouse moves the
 * pressed look from tool to tool, opens the variants after a hold and may hand the drag to another
 * tracker, while DoIt carries out the choice. The tool records are held by pointer throughout, so
 * the toolbar's tools must not be added to or removed during the press. DrawToolState with a
 * tool's own on state gives its resting look, and with the opposite state its pressed look.
 */
#include "framework/toolbars/RToolbarTracker.h"

#include "framework/application/RApplication.h"
#include "framework/toolbars/TToolbarView.h"
#include "platform/toolbox/ToolboxTime.h"

RToolbarTracker::RToolbarTracker(TToolbarView* toolbar, const LongPoint& point)
    : RMouseAction(0, toolbar, false, false, toolbar, toolbar, nullptr, point),
      pressTime_(ReadTickCount()),
      toolbar_(toolbar) {
    SetPinToView(false);
    SetTrackBeforeMove(true);
    pressedTool_ = toolbar->FindToolAt(point);
    selectedTool_ = toolbar->FindSelectedTool();
    commandButton_ = pressedTool_ != nullptr && pressedTool_->IsCommandButton();
    // A mode toolbar already shows its selected tool pressed, so that tool is the first to be
    // released; a command button starts with nothing shown.
    shownTool_ = commandButton_ ? nullptr : selectedTool_;
}

RMouseAction* RToolbarTracker::TrackMouse(int32_t phase, LongPoint*, LongPoint*, LongPoint* current,
                                          bool moved) {
    ToolRecord* tool = toolbar_->FindToolAt(*current);
    // A disabled tool never takes the pressed look, and the tool shown before keeps it.
    if (tool != nullptr && moved && tool != shownTool_ && tool->IsEnabled()) {
        if (shownTool_ != nullptr) toolbar_->DrawToolState(*shownTool_, shownTool_->IsOn());
        toolbar_->DrawToolState(*tool, !tool->IsOn());
        shownTool_ = tool;
        // The hold is timed afresh for each tool the pointer enters.
        pressTime_ = ReadTickCount();
    }
    // Opens once per press, when more than 30 ticks have passed, so 31 is the first count that
    // does. A disabled tool still opens its variants.
    if (tool != nullptr && (tool->IsEnabled() || tool->HasVariants()) &&
        ReadTickCount() - pressTime_ > kHoldTicks && !menuShown_ && phase != kTrackRelease) {
        toolbar_->ShowVariantsMenu(*tool);
        menuShown_ = true;
    }
    // Clicking the tool that was already selected steps to its next variant, unless the menu was
    // opened during this press.
    if (phase == kTrackRelease && tool != nullptr && tool == selectedTool_ && !menuShown_ &&
        tool->HasVariants()) {
        tool->NextVariant();
        toolbar_->InvalidateTool(*tool);
    }
    // Off every tool, which includes the gaps between groups, the application may supply a tracker
    // for the pressed tool.
    if (tool == nullptr && pressedTool_ != nullptr) {
        RApplication* application = GetApplication();
        RMouseAction* next = nullptr;
        if (application != nullptr) {
            const ShortRect& f = pressedTool_->frame;
            next = application->NewTracker(*current, {f.top, f.left, f.bottom, f.right},
                                           pressedTool_->data.command);
        }
        if (next != nullptr) {
            // Before the other tracker takes over, the toolbar goes back to its look before the
            // press.
            if (selectedTool_ != nullptr)
                toolbar_->DrawToolState(*selectedTool_, !selectedTool_->IsOn());
            if (shownTool_ != nullptr && shownTool_ != selectedTool_)
                toolbar_->DrawToolState(*shownTool_, shownTool_->IsOn());
            shownTool_ = nullptr;
            return next;
        }
        if (shownTool_ != nullptr) toolbar_->DrawToolState(*shownTool_, shownTool_->IsOn());
        shownTool_ = nullptr;
    }
    return this;
}

void RToolbarTracker::DoIt() {
    if (commandButton_) {
        if (shownTool_ == nullptr) return;
        RApplication* application = GetApplication();
        if (application != nullptr) {
            if (REventHandler* target = application->GetTarget())
                target->HandleMenuCommand(shownTool_->data.menuCommand);
            // The menus are brought up to date before the redraw below, so the button's on state
            // is read after the command has run.
            application->InvalidateMenus();
            application->FlushMenuSetup();
        }
        toolbar_->DrawToolState(*shownTool_, shownTool_->IsOn());
        return;
    }
    // Released off the tools: the selected tool lost its pressed look on the way out and gets it
    // back.
    if (shownTool_ == nullptr) {
        if (selectedTool_ != nullptr)
            toolbar_->DrawToolState(*selectedTool_, !selectedTool_->IsOn());
        return;
    }
    if (toolbar_->SelectTool(shownTool_->data.command)) return;
    toolbar_->Focus(true);
    toolbar_->DrawToolState(*shownTool_, shownTool_->IsOn());
    // Drawn last, so that when the refused tool and the selected one are the same, the pressed
    // look wins.
    if (selectedTool_ != nullptr) toolbar_->DrawToolState(*selectedTool_, !selectedTool_->IsOn());
}
