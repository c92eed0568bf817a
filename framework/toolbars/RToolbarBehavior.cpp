/*
 * Turns key presses into tool choices and menu commands. A key down looks up its tool and selects
 * it, remembering the tool that was current unless the choice is for good. A key up then selects
 * the remembered tool again, except when the space bar toggles tools.
 */
#include "framework/toolbars/RToolbarBehavior.h"

#include "foundation/events/REvent.h"
#include "framework/application/RApplication.h"
#include "framework/toolbars/ToolRecord.h"
#include "framework/toolbars/ToolbarList.h"

namespace {

constexpr uint16_t kSpace = 32;

uint16_t KeyOf(const REvent& event) {
    // An event without a character falls back on its key code; capitals are lowered so that Shift
    // does not change the match.
    uint16_t key = event.character != 0 ? event.character : event.keyCode;
    if (key >= 'A' && key <= 'Z') key = static_cast<uint16_t>(key + ('a' - 'A'));
    return key;
}

}  // namespace

void RToolbarBehavior::Remember() {
    // The first tool remembered is kept: with tool 10 current, pressing the keys of 11 and then 12
    // still returns to 10.
    if (rememberedTool_ == 0) rememberedTool_ = GetCurrentToolCommand();
}

void RToolbarBehavior::ReturnToRememberedTool() {
    const int16_t remembered = rememberedTool_;
    // Both fields are cleared before the selection, so code run by it finds no temporary tool
    // pending.
    rememberedTool_ = 0;
    temporaryTool_ = 0;
    if (remembered != 0) SelectToolInToolbars(remembered, true);
}

void RToolbarBehavior::SwitchToolForKey(REvent* event, int16_t command) {
    // Repeated key downs for a held key end here and leave the remembered tool alone.
    if (command == GetCurrentToolCommand()) return;
    if (event->IsShiftKeyDown() || DoesSpaceBarToggleTools()) {
        rememberedTool_ = 0;
        temporaryTool_ = 0;
    } else {
        Remember();
        temporaryTool_ = command;
    }
    SelectToolInToolbars(command, true);
}

bool RToolbarBehavior::HandleKeyEvent(REvent* event) {
    if (event->kind != kKeyDownEvent || event->IsOptionKeyDown())
        return RBehavior::HandleKeyEvent(event);
    const uint16_t key = KeyOf(*event);
    if (DoesSpaceBarToggleTools() && key == kSpace) {
        // A second press of the space bar goes back; the key counts as handled even if no tool was
        // remembered.
        if (GetCurrentToolCommand() == GetSpaceTool()) {
            ReturnToRememberedTool();
        } else {
            Remember();
            temporaryTool_ = GetSpaceTool();
            SelectToolInToolbars(GetSpaceTool(), true);
        }
        return true;
    }
    int16_t command = 0;
    int16_t menuCommand = 0;
    if (!FindToolByKeyInToolbars(key, &command, &menuCommand))
        return RBehavior::HandleKeyEvent(event);
    // Mode commands select a tool; other commands go to the application's target as if chosen from
    // a menu.
    if (IsModeMenuCommand(menuCommand)) {
        SwitchToolForKey(event, command);
    } else if (RApplication* application = GetApplication()) {
        if (REventHandler* target = application->GetTarget())
            target->HandleMenuCommand(menuCommand);
    }
    return true;
}

void* RToolbarBehavior::HandleKeyUp(REvent* event) {
    // Going up, whichever key it is, brings the tool back, as long as its character is a space or
    // above; it need not be the key that chose the tool.
    if (event->character >= kSpace && !DoesSpaceBarToggleTools() && rememberedTool_ != 0)
        ReturnToRememberedTool();
    return RBehavior::HandleKeyUp(event);
}

bool RToolbarBehavior::HandleCommandKey(REvent* event) {
    // Without a command-space tool the key goes on to the inherited handling.
    if (event->kind == kKeyDownEvent && event->character == kSpace && GetCommandSpaceTool() != 0) {
        SwitchToolForKey(event, GetCommandSpaceTool());
        return true;
    }
    return RBehavior::HandleCommandKey(event);
}
