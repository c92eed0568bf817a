/*
 * Keeps tool states as bits in words of 64 slots and takes them through the menu set-up.
 * SaveAndReset puts the current bits aside and leaves on only what is always enabled; mode tools
 * may then be enabled one by one, and FollowMenuCommands fills in the buttons and compares with
 * the saved bits. Each button slot keeps a hold on its menu command, which is let go when the slot
 * changes command or is cleared.
 */
#include "framework/toolbars/ToolStates.h"

#include "framework/toolbars/ButtonCommands.h"
#include "framework/toolbars/ToolRecord.h"

ToolStates::~ToolStates() {
    Clear();
}

uint32_t ToolStates::AddSlot() {
    const uint32_t slot = CountSlots();
    // Slots 0 to 63 share the first word; slot 64 has remainder 0 and opens the second, which must
    // exist before SetEnabled writes to it.
    if (slot % kBitsPerWord == 0) words_.emplace_back();
    buttonCommands_.push_back(0);
    SetEnabled(slot, true);
    return slot;
}

void ToolStates::Clear() {
    // The holds are let go first, since finding them needs both the button bits and the command
    // numbers cleared below.
    for (uint32_t slot = 0; slot < CountSlots(); ++slot)
        if (IsButton(slot)) commands_.LetGo(buttonCommands_[slot]);
    words_.clear();
    buttonCommands_.clear();
    answersKnown_ = false;
}

void ToolStates::SetMenuCommand(uint32_t slot, int16_t menuCommand) {
    const bool button = !IsModeMenuCommand(menuCommand);
    if (button) {
        // Held before the old one goes, so an answer both share is kept.
        const uint32_t held = commands_.Hold(menuCommand);
        if (IsButton(slot)) commands_.LetGo(buttonCommands_[slot]);
        buttonCommands_[slot] = held;
    } else if (IsButton(slot)) {
        commands_.LetGo(buttonCommands_[slot]);
    }
    Word& word = WordOf(slot);
    Assign(word.alwaysEnabled, slot, menuCommand == kModeToolAlways);
    Assign(word.buttons, slot, button);
    answersKnown_ = false;
}

void ToolStates::SaveAndReset() {
    for (Word& word : words_) {
        word.enabledBefore = word.enabled;
        word.onBefore = word.on;
        word.on = 0;
        word.enabled = word.alwaysEnabled;
    }
}

void ToolStates::AskAboutButtons() {
    for (size_t w = 0; w < words_.size(); ++w) {
        Word& word = words_[w];
        uint64_t enabled = 0;
        // Clearing the lowest set bit each time visits only the buttons: binary 1010 gives bit 1,
        // then 1000 gives bit 3.
        for (uint64_t rest = word.buttons; rest != 0; rest &= rest - 1) {
            const auto bit = static_cast<uint32_t>(std::countr_zero(rest));
            enabled |= uint64_t{commands_.IsEnabled(buttonCommands_[w * kBitsPerWord + bit])}
                       << bit;
        }
        word.buttonsEnabled = enabled;
    }
}

bool ToolStates::FollowMenuCommands() {
    // Outside the program's update the answers are asked afresh and kept for nobody.
    const bool updating = commands_.IsUpdating();
    if (!updating || !answersKnown_ || answersGeneration_ != commands_.GetGeneration()) {
        AskAboutButtons();
        answersKnown_ = updating;
        answersGeneration_ = commands_.GetGeneration();
    }
    uint64_t changed = 0;
    for (Word& word : words_) {
        // Mode tools keep what was set since the reset, while a button's bit is replaced by the
        // menus' answer whatever it was.
        word.enabled = (word.enabled & ~word.buttons) | word.buttonsEnabled;
        changed |= (word.enabled ^ word.enabledBefore) | (word.on ^ word.onBefore);
    }
    return changed != 0;
}
